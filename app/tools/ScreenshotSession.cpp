// A scripted session for the README's picture: starts the window, drops a
// sample file on it, presses Convert and saves a screenshot once the preview
// shows the result.
//
//   kestrin-screenshot SAMPLE OUTPUT.png
#include "ConsoleShell.h"
#include "DropFilesEvent.h"
#include "PreviewWait.h"
#include "TfrmKestrin.h"

#include <QApplication>
#include <QDateTime>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SAMPLE OUTPUT.png\n", argv[0]);
        return 2;
    }
    kestrin::ConsoleShell shell;
    kestrin::TfrmKestrin frmKestrin(shell);
    frmKestrin.show();
    if (!QTest::qWaitForWindowExposed(&frmKestrin)) {
        std::fprintf(stderr, "the window was never shown\n");
        return 1;
    }

    QCoreApplication::postEvent(&frmKestrin, new kestrin::DropFilesEvent({QString::fromLocal8Bit(argv[1])}));
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    const qint64 started = QDateTime::currentMSecsSinceEpoch();
    clock.start();
    frmKestrin.btnConvert->click();
    if (shell.Messages() != 0 || !kestrin::WaitForPreview(*frmKestrin.CppWebBrowser1, clock, started, 60000).laidOut) {
        std::fprintf(stderr, "the conversion did not reach the preview\n");
        return 1;
    }
    QTest::qWait(1000);  // the preview's first frame reaches the screen after its layout

    const QPixmap shot = frmKestrin.screen()->grabWindow(frmKestrin.winId());
    if (!shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write the screenshot\n", argv[2]);
        return 1;
    }
    return 0;
}
