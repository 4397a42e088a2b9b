// The real main window, shown with its temporary files in a fresh directory
// and its settings in a fresh file, in the language the test run asks for
// (KESTRIN_TEST_LANGUAGE=en|ko, Korean when unset), and the few steps the
// GUI tests share.
#pragma once

#include "Language.h"
#include "MainWindow.h"
#include "RecordingShell.h"
#include "WindowComponents.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;

namespace kestrin::test {

class WindowFixture {
public:
    // Shows a window whose TMPDIR is a fresh directory, or tempDir when
    // given, whose settings file is settingsPath, or a fresh path, and which
    // speaks language, or the test run's language, and which was started
    // with files on its command line.
    explicit WindowFixture(const QString& tempDir = {}, const QString& settingsPath = {},
                           std::optional<Language> language = {}, const QStringList& files = {});
    ~WindowFixture();

    MainWindow& Window() { return *window_; }
    const WindowComponents& Components() const { return *components_; }
    RecordingShell& Shell() { return shell_; }
    QString ScratchPath(const QString& name) const { return scratch_.filePath(name); }
    QString TempDir() const { return tempDir_; }
    QString SettingsPath() const { return settingsPath_; }

    // Puts source into the editor, clicks Convert and waits until the result
    // is in both views (the preview may still be loading it).
    void Convert(const QString& source);
    // Puts source into the editor and clicks Convert, which returns at once.
    void StartConverting(const QString& source);
    // Clicks Convert and waits until the preview has loaded the result.
    bool ConvertAndWaitForPreview(const QString& source);
    // Waits until the preview has loaded a page after action.
    bool WaitForPreview(const std::function<void()>& action);
    // The preview page's value of a JavaScript expression.
    QVariant PreviewValue(const QString& expression);
    // Closes the window as the user would, which saves its settings.
    void Close();

private:
    QTemporaryDir scratch_;
    QString tempDir_;
    QString settingsPath_;
    QByteArray savedTmpDir_;
    RecordingShell shell_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<WindowComponents> components_;
};

// The language of this test run.
Language TestLanguage();

// A window text as the window shows it in the language in use: the designed
// Korean text itself, or its translation by whichever part of the window
// shows it.
QString Ui(const char* korean);

// Chooses the item whose name is name in one of the settings page's lists.
void ChooseByName(QComboBox& box, const QString& name);

QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

}  // namespace kestrin::test
