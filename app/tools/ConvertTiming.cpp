// How long Convert takes on a large source: from the click until the window
// takes input again, until the HTML source view holds the whole result
// (it fills a piece per turn of the event loop) and until the preview has
// loaded and laid it out.
// Each run starts from the file as loaded, tabs and all. Prints one line per
// run and the median.
//
//   kestrin-convert-timing SOURCE [RUNS] [FORMAT]
#include "ConsoleShell.h"
#include "FormatChoice.h"
#include "MainWindow.h"
#include "PreviewWait.h"
#include "SourceFile.h"
#include "WindowComponent.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Sorts its own copy, so the caller's vectors keep run order. With an even count it takes the
// upper of the two middle values: four runs give index 2, the third smallest. The vector must not
// be empty, which main ensures by doing at least one run.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s SOURCE [RUNS] [FORMAT]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number, and max turns that, or a negative count, into one
    // run.
    const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 5;
    const QString source = kestrin::ReadSourceFile(QString::fromLocal8Bit(argv[1]));

    kestrin::ConsoleShell shell;
    kestrin::MainWindow frmKestrin(shell);
    auto& redtSource = kestrin::WindowComponent<QPlainTextEdit>(frmKestrin, "redtSource");
    auto& btnConvert = kestrin::WindowComponent<QPushButton>(frmKestrin, "btnConvert");
    auto& CppWebBrowser1 = kestrin::WindowComponent<QWebEngineView>(frmKestrin, "CppWebBrowser1");
    auto& cbxFormat = kestrin::WindowComponent<QComboBox>(frmKestrin, "cbxFormat");
    if (argc == 4 && !kestrin::ChooseFormat(frmKestrin, QString::fromLocal8Bit(argv[3]))) return 2;
    frmKestrin.show();
    if (!QTest::qWaitForWindowExposed(&frmKestrin)) return 1;

    std::printf("source: %s, %lld characters, %lld lines; format %s\n", argv[1], static_cast<long long>(source.size()),
                static_cast<long long>(source.count(QLatin1Char('\n'))),
                qPrintable(cbxFormat.currentData().toString()));
    // One entry per completed run in each vector; a failed run ends the program before the
    // medians.
    std::vector<double> handler;
    std::vector<double> filled;
    std::vector<double> painted;
    std::vector<double> loaded;
    std::vector<double> total;
    for (int run = 1; run <= runs; ++run) {
        redtSource.setPlainText(source);
        // Handles what the new text has queued before the clock starts, so that this work is not
        // counted as part of the conversion.
        QCoreApplication::processEvents();

        QElapsedTimer clock;
        // Two clocks start together: the monotonic one times everything seen here, the wall-clock
        // one is needed because the browser reports its first paint in time since the epoch.
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        clock.start();
        // -1 means not filled yet; the first tick that finds the conversion over sets it, and
        // later ticks leave it alone.
        double filledMs = -1;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (filledMs < 0 && !frmKestrin.IsConverting()) filledMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        });
        // Started before the click, yet it cannot tick until events are processed, so the idle
        // state before the click is not taken for a finished conversion.
        ticker.start();
        btnConvert.click();
        // click() returns once the handler has run, so this is the time the window was blocked.
        handler.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        // The event loop run in here also drives the ticker and the filling of the source view, so
        // both results are timed side by side.
        const kestrin::PreviewTimes preview = kestrin::WaitForPreview(CppWebBrowser1, clock, started, 120000);
        // The preview may be ready before the source view is full, hence the further wait. The
        // shell's message count is never reset, so a single message fails the run.
        if (!QTest::qWaitFor([&] { return filledMs >= 0; }, 120000) || shell.Messages() != 0 || !preview.laidOut) {
            std::fprintf(stderr, "run %d: the conversion did not reach the preview\n", run);
            return 1;
        }
        filled.push_back(filledMs);
        painted.push_back(preview.firstPaintMs);
        loaded.push_back(preview.loadedMs);
        total.push_back(preview.laidOutMs);
        std::printf(
            "run %d: window free %.0f ms, HTML source view filled %.0f ms; preview first painted %.0f ms, "
            "loaded %.0f ms, laid out %.0f ms\n",
            run, handler.back(), filled.back(), painted.back(), loaded.back(), total.back());
    }
    // Each median is taken by itself, so the figures on this line may come from different runs.
    std::printf(
        "median of %d runs: window free %.0f ms, HTML source view filled %.0f ms; preview first painted "
        "%.0f ms, loaded %.0f ms, laid out %.0f ms\n",
        runs, Median(handler), Median(filled), Median(painted), Median(loaded), Median(total));
    return 0;
}
