// The main window: three pages (main, settings, About) and the routing
// between them. The pages own their components; the window's handlers say
// what each button does, with the settings page's options, the result files
// and the settings keeper.
#pragma once

#include "ConversionOptions.h"
#include "Language.h"
#include "SettingsFile.h"
#include "StoppableConversion.h"

#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTabWidget;

namespace kestrin {

class AboutPage;
class ConversionRunner;
class ConvertWhileTyping;
class DesktopShell;
class MainPage;
class ResultFiles;
class ResultPrinter;
struct PaperColours;
class SettingsKeeper;
class SettingsPage;

// How a window starts.
struct WindowStart {
    QString settingsPath;              // the settings file; empty: nothing is remembered
    std::optional<Language> language;  // for this run, over the remembered one
    // Given on the command line: the first is opened once the window shows,
    // and the others named (the window holds one source).
    QStringList files;
};

class MainWindow : public QWidget {
    Q_OBJECT

public:
    // Position and size as designed; the size is also the smallest the window takes.
    static constexpr QRect kDesignedGeometry{464, 225, 580, 640};

    // shell shows the message boxes and file dialogs and starts the web
    // browser; it must outlive the window.
    explicit MainWindow(DesktopShell& shell, const WindowStart& start = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    QString SourceTempPath() const;
    QString OutputTempPath() const;
    // What Convert would use now, from the settings page.
    ConversionOptions ChosenOptions() const;
    // The settings as the window holds them now.
    WindowSettings CurrentSettings() const;
    // A live conversion is waiting for its pause, running, or filling the HTML view.
    bool IsLiveConversionBusy() const;
    // Convert is waiting for clang's reading of the source.
    bool IsReadingWithClang() const;
    // A conversion is on its way, or its result still filling the HTML view.
    bool IsConverting() const;
    // Moves the size limit of convert while typing, for the tool that
    // measures where it should be.
    void SetLiveSourceLimit(qsizetype characters);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What each button does.
    void TakeSourceFromClipboard();
    void ConvertClipboard();
    void OpenSourceFile();
    void Convert();
    void CopyResult();
    void OpenResultInBrowser();
    void SaveResult();
    void SaveResultAsPicture();
    void PrintResult();
    void SaveResultAsPdf();
    // Each file replaces the one before.
    void LoadDroppedFiles(const QStringList& paths);
    // The settings file's problem, said once before anything else can go wrong.
    void ReportSettingsProblem();
    void OpenStartFiles();

    void CreatePages();
    void ConnectPages();
    void RetranslateUi();
    void ReadSettings(const WindowSettings& values);
    void WriteSettings();

    // Runs one handler: an exception it lets out is shown in a message box
    // and the window carries on.
    void RunHandler(const std::function<void()>& handler);
    void ShowError(const QString& text);

    void SettingsChanged();
    // The editor's text with what the settings choose.
    ConversionRequest ChosenRequest() const;
    // Converts the editor's text; shown runs once the result is shown.
    void ConvertThen(std::function<void()> shown);
    void LoadSourceFile(const QString& path);
    QString SuggestedPath(const QString& extension) const;
    QString AskSavePath(const QString& caption, const QString& type, const QString& extension);
    static void SaveFile(const QString& path, const QByteArray& bytes);
    void Refuse(const QString& text);
    bool CanPrint();
    PaperColours ChosenPaper() const;

    DesktopShell& shell_;
    std::unique_ptr<SettingsKeeper> keeper_;
    QTabWidget* pages_ = nullptr;
    MainPage* mainPage_ = nullptr;
    SettingsPage* settingsPage_ = nullptr;
    AboutPage* aboutPage_ = nullptr;
    std::unique_ptr<ResultFiles> results_;
    std::unique_ptr<ConversionRunner> runner_;
    std::unique_ptr<ConvertWhileTyping> typing_;
    std::unique_ptr<ResultPrinter> printer_;
    QString sourceTitle_;     // the page title: the name of the file loaded last
    QString sourcePath_;      // that file, for clang's compile options; empty for text typed or pasted
    QString lastFolder_;      // where the file dialogs open
    QStringList startFiles_;  // the command line's, until the window shows
};

}  // namespace kestrin
