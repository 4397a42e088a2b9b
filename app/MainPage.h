// The main page: where the source comes in (editor, clipboard, file), the
// Convert button, the two views of the result, and the buttons that take the
// result away. Its components are made from its rows (MainPageRows.cpp); a
// button says it was pressed through its signal, and the window decides what
// that does.
#pragma once

#include "PageGrowth.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

#include <span>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWebEngineView;

namespace kestrin {

class SplitHandle;
struct ComponentRow;

class MainPage : public QWidget {
    Q_OBJECT

public:
    enum class LiveNote { None, TooLarge, Failed, Unresolved, Reading };

    explicit MainPage(QWidget* parent = nullptr);

    // The page's components, in the order the rows give them.
    static std::span<const ComponentRow> Rows();

    QPlainTextEdit& SourceEditor() const { return *sourceEditor_; }
    QPlainTextEdit& HtmlView() const { return *htmlView_; }
    QWebEngineView& Preview() const { return *preview_; }

    // What the note beside Convert says; ConversionRunner alone says it.
    void ShowLiveNote(LiveNote note, const QString& detail = {});

    // Places the components for a page room larger than designed (none at
    // the designed size): the source editor takes a share of the height
    // (SourceShare), the result's views the rest, and the preview a share of
    // their width (PreviewShare). The user moves both splits with the
    // handles in the gaps, which show only where there is room to share.
    void FollowGrowth(const QSize& room);
    // The shares of the room, in thousandths.
    int SourceShare() const;
    int PreviewShare() const;
    void SetShares(int sourceShare, int previewShare);

signals:
    void getFromClipboardClicked();
    void clipboardConvertClicked();
    void openSourceClicked();
    void convertClicked();
    void sendToClipboardClicked();
    void openInBrowserClicked();
    void saveResultClicked();
    void savePictureClicked();
    void printClicked();
    void savePdfClicked();
    // The user moved a split.
    void sharesChanged();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateComponents();
    void CreateSplitHandles();
    void NamePreviewDocuments(const QString& name);
    void PlaceComponents();
    void DragSplit(bool down, int position);
    void RetranslateUi();
    QWidget* ComponentOf(const ComponentRow& row) const;
    QList<QWidget*> TabOrder() const;
    bool IsTabKeyOnPreview(QObject* watched, QEvent* event) const;

    QLabel* sourceStepLabel_ = nullptr;
    QPushButton* getFromClipboardButton_ = nullptr;
    QPushButton* clipboardConvertButton_ = nullptr;
    QPushButton* openSourceButton_ = nullptr;
    QPlainTextEdit* sourceEditor_ = nullptr;
    QLabel* convertStepLabel_ = nullptr;
    QPushButton* convertButton_ = nullptr;
    QLabel* liveNoteLabel_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QLabel* htmlLabel_ = nullptr;
    QFrame* previewPanel_ = nullptr;
    QWebEngineView* preview_ = nullptr;
    QFrame* htmlPanel_ = nullptr;
    QPushButton* savePictureButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* savePdfButton_ = nullptr;
    QPlainTextEdit* htmlView_ = nullptr;
    QLabel* resultStepLabel_ = nullptr;
    QPushButton* sendToClipboardButton_ = nullptr;
    QPushButton* openInBrowserButton_ = nullptr;
    QPushButton* saveResultButton_ = nullptr;

    SplitHandle* sourceSplit_ = nullptr;   // between the source and the result
    SplitHandle* previewSplit_ = nullptr;  // between the preview and the HTML view
    Growth growth_;

    LiveNote liveNote_ = LiveNote::None;
    QString liveNoteDetail_;
};

}  // namespace kestrin
