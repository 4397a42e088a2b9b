// The main window: the source editor, Convert, the two result views and the
// header and footer settings, on three pages.
#pragma once

#include "Anchors.h"
#include "TempFile.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWebEngineView;

namespace kestrin {

class DesktopShell;

class TfrmKestrin : public QWidget {
    Q_OBJECT

public:
    // Position and size as designed; the size is also the smallest the window takes.
    static constexpr QRect kDesignedGeometry{464, 225, 580, 640};

    // shell shows the message boxes and starts the web browser; it must outlive the window.
    explicit TfrmKestrin(DesktopShell& shell, QWidget* parent = nullptr);

    QString SourceTempPath() const;
    QString OutputTempPath() const;

    // Event handlers.
    void FormCreate();
    void FormShow();
    void WMDropFiles(const QStringList& paths);
    void btnGetFromClipboardClick();
    void btnConvertClick();
    void btnSendToClipboardClick();
    void btnOpenWithExplorerClick();

    // Components; the window owns them through Qt's parent chain.
    QFrame* Panel2;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* Label1;
    QPushButton* btnGetFromClipboard;
    QPlainTextEdit* redtSource;
    QLabel* Label5;
    QPushButton* btnConvert;
    QLabel* Label2;
    QLabel* Label6;
    QFrame* Panel1;
    QWebEngineView* CppWebBrowser1;
    QFrame* Panel3;
    QPlainTextEdit* redtOutput;
    QLabel* Label7;
    QPushButton* btnSendToClipboard;
    QPushButton* btnOpenWithExplorer;
    QWidget* TabSheet2;
    QLabel* Label3;
    QPlainTextEdit* redtTop;
    QLabel* Label4;
    QPlainTextEdit* redtBottom;
    QWidget* TabSheet3;
    QPlainTextEdit* RichEdit1;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct AnchoredComponent {
        QWidget* widget;
        QRect designed;
        Anchors anchors;
    };

    void CreateComponents();
    void CreateMainPage();
    void CreateSettingsPage();
    void CreateAboutPage();
    QList<QWidget*> MainPageTabOrder() const;
    using Handler = void (TfrmKestrin::*)();
    void ConnectHandlers();
    void ConnectClick(QPushButton* button, Handler handler);
    template <typename Component>
    Component* Place(Component* component, const char* name, const QRect& designed, Anchors anchors = kAnchorTopLeft);

    // Runs one handler: an exception it lets out is shown in a message box
    // and the window carries on.
    void RunHandler(const std::function<void()>& handler);
    void ShowError(const QString& text);

    static TempFile MakeTempFileName(std::string_view prefix, std::string_view extension);
    void MakeTempFiles();
    void WriteSourceTempFile(const QString& source);
    void WriteResultFile(const QString& header, const QString& footer);
    void ShowResult();
    bool IsFileDragOnThisWindow(QObject* watched, QEvent* event) const;
    bool IsTabKeyOnPreview(QObject* watched, QEvent* event) const;

    DesktopShell& FShell;
    TempFile FSourceTemp;
    TempFile FOutputTemp;
    bool FResultWritten = false;  // a conversion has filled FOutputTemp
    std::vector<AnchoredComponent> FAnchored;
};

}  // namespace kestrin
