// The main window: the source editor, Convert, the two result views, and the
// settings (header and footer, the conversion's choices, language), on three
// pages.
#pragma once

#include "Anchors.h"
#include "ConversionOptions.h"
#include "Language.h"
#include "SettingsFile.h"
#include "TempFile.h"

#include <QList>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWebEngineView;

namespace kestrin {

class ChunkedTextFill;
class DesktopShell;
class LiveConversion;
struct LiveRequest;
struct LiveResult;

// How a window starts.
struct WindowStart {
    QString settingsPath;               // the settings file; empty: nothing is remembered
    std::optional<Language> language;   // for this run, over the remembered one
};

class TfrmKestrin : public QWidget {
    Q_OBJECT

public:
    // Position and size as designed; the size is also the smallest the window takes.
    static constexpr QRect kDesignedGeometry{464, 225, 580, 640};
    // The largest source converted while typing, in characters; above it
    // the window says so and waits for Convert. Measured with
    // app/tools/measure-live.sh: up to 2 MiB the preview shows a typed key
    // within about 2.5 s in every format and no key waits more than about
    // 60 ms; at 3 MiB the preview takes 4 to 6 s, at 4 MiB 8 to 17 s.
    static constexpr qsizetype kLiveSourceLimit = 2 * 1024 * 1024;

    // shell shows the message boxes and file dialogs and starts the web
    // browser; it must outlive the window.
    explicit TfrmKestrin(DesktopShell& shell, const WindowStart& start = {}, QWidget* parent = nullptr);
    ~TfrmKestrin() override;

    QString SourceTempPath() const;
    QString OutputTempPath() const;
    // What Convert would use now, from the settings page.
    ConversionOptions ChosenOptions() const;
    // The settings as the window holds them now.
    WindowSettings CurrentSettings() const;
    // A live conversion is waiting for its pause, running, or filling the HTML view.
    bool IsLiveConversionBusy() const;
    // Moves the size limit of convert while typing (kLiveSourceLimit), for
    // the tool that measures where it should be.
    void SetLiveSourceLimit(qsizetype characters) { FLiveSourceLimit = characters; }

    // Event handlers.
    void FormCreate();
    void FormShow();
    void WMDropFiles(const QStringList& paths);
    void btnGetFromClipboardClick();
    void btnClipboardConvertClick();
    void btnOpenSourceClick();
    void btnConvertClick();
    void btnSendToClipboardClick();
    void btnOpenWithExplorerClick();
    void btnSaveResultClick();
    void btnRestoreDefaultsClick();

    // Components; the window owns them through Qt's parent chain.
    QFrame* Panel2;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QLabel* Label1;
    QPushButton* btnGetFromClipboard;
    QPushButton* btnClipboardConvert;
    QPushButton* btnOpenSource;
    QPlainTextEdit* redtSource;
    QLabel* Label5;
    QPushButton* btnConvert;
    QLabel* lblLiveNote;
    QLabel* Label2;
    QLabel* Label6;
    QFrame* Panel1;
    QWebEngineView* CppWebBrowser1;
    QFrame* Panel3;
    QPlainTextEdit* redtOutput;
    QLabel* Label7;
    QPushButton* btnSendToClipboard;
    QPushButton* btnOpenWithExplorer;
    QPushButton* btnSaveResult;
    QWidget* TabSheet2;
    QLabel* Label3;
    QPlainTextEdit* redtTop;
    QLabel* lblHeaderNote;
    QLabel* lblFormat;
    QComboBox* cbxFormat;
    QCheckBox* chkLineNumbers;
    QLabel* lblTheme;
    QComboBox* cbxTheme;
    QLabel* lblLexer;
    QComboBox* cbxLexer;
    QLabel* lblTabWidth;
    QSpinBox* spnTabWidth;
    QLabel* Label4;
    QPlainTextEdit* redtBottom;
    QLabel* lblFooterNote;
    QCheckBox* chkConvertWhileTyping;
    QLabel* lblLanguage;
    QComboBox* cbxLanguage;
    QPushButton* btnRestoreDefaults;
    QWidget* TabSheet3;
    QPlainTextEdit* RichEdit1;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct AnchoredComponent {
        QWidget* widget;
        QRect designed;
        Anchors anchors;
    };
    enum class LiveNote { None, TooLarge, Failed };

    void CreateComponents();
    void CreateMainPage();
    void CreateSettingsPage();
    void CreateChoices();
    void CreateAboutPage();
    void RetranslateUi();
    QList<QWidget*> MainPageTabOrder() const;
    using Handler = void (TfrmKestrin::*)();
    void ConnectClick(QPushButton* button, Handler handler);
    void ConnectSettings();
    template <typename Component>
    Component* Place(Component* component, const char* name, const QRect& designed, Anchors anchors = kAnchorTopLeft);

    // Runs one handler: an exception it lets out is shown in a message box
    // and the window carries on.
    void RunHandler(const std::function<void()>& handler);
    void ShowError(const QString& text);

    // Settings.
    void ApplySettings(const WindowSettings& values, bool undoable);
    void ReportSettingsProblems(const LoadedSettings& loaded, bool geometryRestored);
    void SettingChanged();
    // whileOpen: the window can still show a failure.
    void SaveSettings(bool whileOpen = true);
    void FormatChanged();
    void LexerChanged();
    void ThemeChanged();
    void LanguageChanged();
    void ConvertWhileTypingClicked();

    // Convert while typing.
    void SourceChanged();
    LiveRequest MakeLiveRequest() const;
    void ShowLiveResult(const LiveResult& result);
    void SetLiveNote(LiveNote note, const QString& detail = {});

    static TempFile MakeTempFileName(std::string_view prefix, std::string_view extension);
    void MakeTempFiles();
    void WriteSourceTempFile(const QString& source);
    void WriteResultFile(const ConversionOptions& options);
    void LoadSourceFile(const QString& path);
    void ShowResult();
    QString ResultText();
    bool IsFileDragOnThisWindow(QObject* watched, QEvent* event) const;
    bool IsTabKeyOnPreview(QObject* watched, QEvent* event) const;

    DesktopShell& FShell;
    SettingsFile FSettings;
    Language FRememberedLanguage = Language::Korean;  // what the settings keep; --lang does not change it
    bool FSettingsHeld = false;  // the file had problems and the user has changed nothing yet
    bool FSaveFailureShown = false;
    QString FSettingsProblem;    // shown once, when the window is first shown
    QTimer FSaveTimer;
    bool FApplying = false;      // settings are being put into the widgets, not changed by the user
    QString FPreviousTheme;      // whose default header the theme change compares the header with
    QString FSourceTitle;        // the page title: the name of the file loaded last
    QString FLastFolder;         // where the file dialogs open
    qsizetype FLiveSourceLimit = kLiveSourceLimit;
    LiveNote FLiveNote = LiveNote::None;
    QString FLiveNoteDetail;
    TempFile FSourceTemp;
    TempFile FOutputTemp;
    bool FResultWritten = false;  // a conversion has filled FOutputTemp
    std::vector<AnchoredComponent> FAnchored;
    std::unique_ptr<ChunkedTextFill> FOutputFill;
    std::unique_ptr<LiveConversion> FLive;
};

}  // namespace kestrin
