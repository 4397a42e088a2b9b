// Closes the window while it is busy, the way its close button does (the
// window system's close request), and says when the request came and when
// the window had gone (its event loop ended and it was destroyed), on the
// monotonic clock. measure-close.py adds when
// the process had ended.
//
//   kestrin-close-timing [--lexer NAME] SOURCE MODE [DELAY_MS]
//
// MODE says what is busy when the close comes:
//   convert  Convert was pressed on SOURCE; the close comes DELAY_MS later
//            (default 200), while the conversion or the filling of the
//            views may still run;
//   live     convert while typing is on and SOURCE has just been put in;
//            the close comes DELAY_MS later (default 350, just past the
//            pause), while the conversion runs or the HTML view fills;
//   preview  Convert has shown SOURCE's result and the preview has just
//            started loading it; the close comes then.
#include "ConsoleShell.h"
#include "FormatChoice.h"
#include "MainWindow.h"
#include "SourceFile.h"
#include "WindowComponent.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// The close request as the window system sends it, from another thread, so
// that it waits in the queue as a click on the close button would while the
// window's thread is busy.
void RequestCloseAfter(QWindow* window, int delayMs) {
    std::thread([window, delayMs] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        std::printf("close requested %.6f\n", Now());
        std::fflush(stdout);
        QMetaObject::invokeMethod(
            window, [window] { window->close(); }, Qt::QueuedConnection);
    }).detach();
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    const char* lexer = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--lexer") == 0) {
        lexer = argv[2];
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s [--lexer NAME] SOURCE convert|live|preview [DELAY_MS]\n", argv[0]);
        return 2;
    }
    const QString source = kestrin::ReadSourceFile(QString::fromLocal8Bit(argv[1]));
    const char* mode = argv[2];
    kestrin::ConsoleShell shell;
    // As in main.cpp: the window lives until the event loop ends.
    auto* frmKestrin = new kestrin::MainWindow(shell);
    auto& redtSource = kestrin::WindowComponent<QPlainTextEdit>(*frmKestrin, "redtSource");
    auto& btnConvert = kestrin::WindowComponent<QPushButton>(*frmKestrin, "btnConvert");
    auto& preview = kestrin::WindowComponent<QWebEngineView>(*frmKestrin, "CppWebBrowser1");
    if (lexer != nullptr && !kestrin::ChooseLexer(*frmKestrin, QString::fromLocal8Bit(lexer))) return 2;
    frmKestrin->show();
    if (!QTest::qWaitForWindowExposed(frmKestrin)) return 1;

    QWindow* window = frmKestrin->windowHandle();
    if (std::strcmp(mode, "convert") == 0) {
        redtSource.setPlainText(source);
        RequestCloseAfter(window, argc == 4 ? std::atoi(argv[3]) : 200);
        QTimer::singleShot(0, &btnConvert, &QPushButton::click);
    } else if (std::strcmp(mode, "live") == 0) {
        kestrin::WindowComponent<QCheckBox>(*frmKestrin, "chkConvertWhileTyping").setChecked(true);
        frmKestrin->SetLiveSourceLimit(source.size() + 1);
        redtSource.setPlainText(source);
        RequestCloseAfter(window, argc == 4 ? std::atoi(argv[3]) : 350);
    } else if (std::strcmp(mode, "preview") == 0) {
        QObject::connect(
            &preview, &QWebEngineView::loadStarted, window, [window] { RequestCloseAfter(window, 0); },
            Qt::SingleShotConnection);
        redtSource.setPlainText(source);
        btnConvert.click();
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    const int status = QApplication::exec();
    delete frmKestrin;
    std::printf("window gone %.6f\n", Now());
    std::fflush(stdout);
    return status;
}
