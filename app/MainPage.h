// The main page: where the source comes in (editor, clipboard, file), the
// Convert button, the two views of the result, and the buttons that take the
// result away. Its components are made from its rows (MainPageRows.cpp); a
// button says it was pressed through its signal, and the window decides what
// that does.
#pragma once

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

    // What the note beside Convert says about convert while typing.
    void ShowLiveNote(LiveNote note, const QString& detail = {});
    LiveNote CurrentLiveNote() const { return liveNote_; }

    // Places the anchored components for a window growth larger than designed.
    void FollowGrowth(const QSize& growth);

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

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void CreateComponents();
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

    LiveNote liveNote_ = LiveNote::None;
    QString liveNoteDetail_;
};

}  // namespace kestrin
