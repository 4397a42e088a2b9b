/*
 * Runs the real main window for a test, with a RecordingShell in place of the desktop and with its
 * own temporary folder and settings path. The constructor sets up TMPDIR, then the window, then
 * the component pointers, and the destructor undoes this in reverse. The other methods act through
 * the widgets and run the event loop until the window or preview answers or a time limit passes.
 * TMPDIR belongs to the whole process, so two fixtures should not overlap.
 */
#include "WindowFixture.h"

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace kestrin::test {

// Both default paths come from scratch_, which must stay declared before them. The old TMPDIR is
// read here, before the body replaces it.
WindowFixture::WindowFixture(const QString& tempDir, const QString& settingsPath, std::optional<Language> language,
                             const QStringList& files)
    : tempDir_(tempDir.isEmpty() ? scratch_.filePath(QStringLiteral("tmp")) : tempDir),
      settingsPath_(settingsPath.isEmpty() ? scratch_.filePath(QStringLiteral("config/kestrin/kestrin.conf"))
                                           : settingsPath),
      savedTmpDir_(qgetenv("TMPDIR")) {
    if (tempDir.isEmpty()) QDir().mkdir(tempDir_);
    qputenv("TMPDIR", QFile::encodeName(tempDir_));
    window_ =
        std::make_unique<MainWindow>(shell_, WindowStart{settingsPath_, language.value_or(TestLanguage()), files});
    components_ = std::make_unique<WindowComponents>(*window_);
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get())) qFatal("the main window was never exposed");
}

WindowFixture::~WindowFixture() {
    // The components point into the window, so they go first; TMPDIR is put back only once the
    // window is gone.
    components_.reset();
    window_.reset();
    qputenv("TMPDIR", savedTmpDir_);
}

void WindowFixture::StartConverting(const QString& source) {
    components_->redtSource->setPlainText(source);
    QTest::mouseClick(components_->btnConvert, Qt::LeftButton);
}

void WindowFixture::Convert(const QString& source) {
    StartConverting(source);
    // Converted off the window's thread: shown once the result is in both views.
    if (!QTest::qWaitFor([this] { return !window_->IsConverting(); }, 60000)) qWarning("Convert did not finish");
}

bool WindowFixture::WaitForPreview(const std::function<void()>& action) {
    // The spy must exist before action runs, or a load that finishes during it would go
    // unrecorded.
    QSignalSpy loaded(components_->CppWebBrowser1, &QWebEngineView::loadFinished);
    action();
    return loaded.wait(30000) && loaded.last().first().toBool();
}

bool WindowFixture::ConvertAndWaitForPreview(const QString& source) {
    return WaitForPreview([&] { Convert(source); });
}

QVariant WindowFixture::PreviewValue(const QString& expression) {
    QVariant value;
    bool answered = false;
    // The answer arrives later through the event loop. A separate flag marks it, because an
    // undefined result leaves value as invalid as no answer would.
    components_->CppWebBrowser1->page()->runJavaScript(expression, [&](const QVariant& result) {
        value = result;
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 30000))
        qWarning("the preview did not answer %s", qPrintable(expression));
    return value;
}

void WindowFixture::Close() { window_->close(); }

Language TestLanguage() {
    const std::optional<Language> language = FindLanguage(qEnvironmentVariable("KESTRIN_TEST_LANGUAGE"));
    return language.value_or(Language::Korean);
}

QString Ui(const char* korean) {
    // The window and each of its rooms translate their own texts.
    static const char* const kContexts[] = {"kestrin::MainWindow", "kestrin::MainPage", "kestrin::SettingsPage",
                                            "kestrin::SettingsKeeper", "kestrin::AboutPage"};
    // translate gives back the source text when a context has no translation, so a different text
    // means a hit. In Korean none differs and the designed text is returned.
    for (const char* context : kContexts)
        if (QString shown = QCoreApplication::translate(context, korean); shown != QString::fromUtf8(korean))
            return shown;
    return QString::fromUtf8(korean);
}

void ChooseByName(QComboBox& box, const QString& name) {
    // Searches the items' data, not their shown texts, so the same name works in either language.
    const int index = box.findData(name);
    if (index < 0) qFatal("no choice named %s", qPrintable(name));
    box.setCurrentIndex(index);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

}  // namespace kestrin::test
