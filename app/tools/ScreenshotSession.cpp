// A scripted session for the pictures in docs/: starts the window, brings a
// sample source in, converts it and saves a screenshot once the preview
// shows the result.
//
//   kestrin-screenshot [--lang ko|en] [--format NAME] [--lexer NAME] [--theme NAME] [--clang-options TEXT]
//                      [--select N-M mark|alone] [--read-diffs]
//                      [--one-click] [--scroll-end] [--page main|settings] [--maximized] SAMPLE OUTPUT.png
//
// --one-click puts the sample on the clipboard and presses the one-click
// conversion; otherwise the sample is dropped on the window and Convert is
// pressed. --scroll-end shows the end of the preview. --clang-options fills
// the settings field of that name, which the settings page then shows.
// --maximized asks the window manager to maximize the window (one must run).
// --select selects lines N to M of the source and has them marked or
// converted alone; --read-diffs shows a diff as one.
#include "ConsoleShell.h"
#include "DesktopScheme.h"
#include "DropFilesEvent.h"
#include "FormatChoice.h"
#include "Language.h"
#include "MainWindow.h"
#include "PreviewWait.h"
#include "SourceFile.h"
#include "WindowComponent.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <optional>

namespace {

struct Session {
    std::optional<kestrin::Language> language;
    QString format;
    QString lexer;
    QString theme;
    int selectFirst = 0;  // 0: nothing selected
    int selectLast = 0;
    QString selectedLines;
    bool readDiffs = false;
    std::optional<QString> clangOptions;
    bool oneClick = false;
    bool scrollEnd = false;
    bool settingsPage = false;
    bool maximized = false;
    QString sample;
    QString output;
};

std::optional<Session> ParseArguments(const QStringList& arguments) {
    Session session;
    QStringList files;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--lang") && hasValue) {
            session.language = kestrin::FindLanguage(arguments[++i]);
            if (!session.language) return std::nullopt;
        } else if (argument == QLatin1String("--format") && hasValue) {
            session.format = arguments[++i];
        } else if (argument == QLatin1String("--lexer") && hasValue) {
            session.lexer = arguments[++i];
        } else if (argument == QLatin1String("--theme") && hasValue) {
            session.theme = arguments[++i];
        } else if (argument == QLatin1String("--select") && i + 2 < arguments.size()) {
            const QStringList span = arguments[++i].split(QLatin1Char('-'));
            session.selectFirst = span.value(0).toInt();
            session.selectLast = span.value(1).toInt();
            session.selectedLines = arguments[++i];
            if (session.selectFirst < 1 || session.selectLast < session.selectFirst) return std::nullopt;
        } else if (argument == QLatin1String("--read-diffs")) {
            session.readDiffs = true;
        } else if (argument == QLatin1String("--clang-options") && hasValue) {
            session.clangOptions = arguments[++i];
        } else if (argument == QLatin1String("--page") && hasValue) {
            session.settingsPage = arguments[++i] == QLatin1String("settings");
        } else if (argument == QLatin1String("--one-click")) {
            session.oneClick = true;
        } else if (argument == QLatin1String("--scroll-end")) {
            session.scrollEnd = true;
        } else if (argument == QLatin1String("--maximized")) {
            session.maximized = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return std::nullopt;
        } else {
            files << argument;
        }
    }
    if (files.size() != 2) return std::nullopt;
    session.sample = files[0];
    session.output = files[1];
    return session;
}

bool ScrollPreviewToEnd(QWebEngineView& view) {
    bool done = false;
    view.page()->runJavaScript(QStringLiteral("window.scrollTo(0, document.documentElement.scrollHeight)"),
                               [&done](const QVariant&) { done = true; });
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// Selects lines first to last (from 1), whole, as dragging over them does.
void SelectLines(QPlainTextEdit& editor, int first, int last) {
    QTextCursor cursor(editor.document()->findBlockByNumber(first - 1));
    const QTextBlock end = editor.document()->findBlockByNumber(last - 1);
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    // As the window starts: its preview follows the desktop's light or dark setting.
    kestrin::WebPagesFollowDesktopScheme();
    const std::optional<Session> session = ParseArguments(QApplication::arguments());
    if (!session) {
        std::fprintf(stderr,
                     "usage: %s [--lang ko|en] [--format NAME] [--lexer NAME] [--theme NAME] [--clang-options TEXT] "
                     "[--select N-M mark|alone] [--read-diffs] [--one-click] [--scroll-end] [--page main|settings] "
                     "[--maximized] SAMPLE OUTPUT.png\n",
                     argv[0]);
        return 2;
    }
    kestrin::ConsoleShell shell;
    kestrin::MainWindow frmKestrin(shell, {.settingsPath = {}, .language = session->language, .files = {}});
    auto& btnConvert = kestrin::WindowComponent<QPushButton>(frmKestrin, "btnConvert");
    auto& btnClipboardConvert = kestrin::WindowComponent<QPushButton>(frmKestrin, "btnClipboardConvert");
    auto& CppWebBrowser1 = kestrin::WindowComponent<QWebEngineView>(frmKestrin, "CppWebBrowser1");
    auto& PageControl1 = kestrin::WindowComponent<QTabWidget>(frmKestrin, "PageControl1");
    auto& TabSheet2 = kestrin::WindowComponent<QWidget>(frmKestrin, "TabSheet2");
    if (!session->format.isEmpty() && !kestrin::ChooseFormat(frmKestrin, session->format)) return 2;
    if (!session->lexer.isEmpty() && !kestrin::ChooseLexer(frmKestrin, session->lexer)) return 2;
    if (!session->theme.isEmpty() && !kestrin::ChooseTheme(frmKestrin, session->theme)) return 2;
    if (session->selectFirst > 0 && !kestrin::ChooseSelectedLines(frmKestrin, session->selectedLines)) return 2;
    kestrin::WindowComponent<QCheckBox>(frmKestrin, "chkReadDiffs").setChecked(session->readDiffs);
    if (session->clangOptions)
        kestrin::WindowComponent<QLineEdit>(frmKestrin, "edtClangOptions").setText(*session->clangOptions);
    frmKestrin.show();
    if (!QTest::qWaitForWindowExposed(&frmKestrin)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }
    // Asked of the mapped window, as its maximize button asks the window manager.
    if (session->maximized) frmKestrin.setWindowState(Qt::WindowMaximized);
    if (session->maximized && !QTest::qWaitFor([&] { return frmKestrin.isMaximized(); }, 3000)) {
        // A window without a maximize button: as large as a user can drag it.
        std::fprintf(stderr, "the window manager did not maximize the window: it is resized to fill the screen\n");
        const QRect screen = frmKestrin.screen()->availableGeometry();
        const QRect frame = frmKestrin.frameGeometry();
        frmKestrin.move(screen.topLeft());
        frmKestrin.resize(screen.size() - (frame.size() - frmKestrin.size()));
        QTest::qWait(500);
    }

    QElapsedTimer clock;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    if (session->oneClick) {
        QGuiApplication::clipboard()->setText(kestrin::ReadSourceFile(session->sample));
        clock.start();
        btnClipboardConvert.click();
    } else {
        QCoreApplication::postEvent(&frmKestrin, new kestrin::DropFilesEvent({session->sample}));
        QCoreApplication::processEvents();
        if (session->selectFirst > 0)
            SelectLines(kestrin::WindowComponent<QPlainTextEdit>(frmKestrin, "redtSource"), session->selectFirst,
                        session->selectLast);
        clock.start();
        btnConvert.click();
    }
    if (shell.Messages() != 0 || !kestrin::WaitForPreview(CppWebBrowser1, clock, started, 60000).laidOut) {
        std::fprintf(stderr, "the conversion did not reach the preview\n");
        return 1;
    }
    if (session->scrollEnd && !ScrollPreviewToEnd(CppWebBrowser1)) {
        std::fprintf(stderr, "the preview did not scroll\n");
        return 1;
    }
    if (session->settingsPage) PageControl1.setCurrentWidget(&TabSheet2);
    if (session->settingsPage && session->clangOptions)
        static_cast<QScrollArea&>(TabSheet2).ensureWidgetVisible(
            &kestrin::WindowComponent<QLineEdit>(frmKestrin, "edtClangOptions"));
    QTest::qWait(1000);  // the preview's first frame reaches the screen after its layout

    const QPixmap shot = frmKestrin.screen()->grabWindow(frmKestrin.winId());
    if (!shot.save(session->output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write the screenshot\n", qPrintable(session->output));
        return 1;
    }
    return 0;
}
