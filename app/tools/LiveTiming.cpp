// Where a source becomes too large to convert while typing. For each size,
// the window holds a source of that size with convert while typing on, and
// one key is typed at its end; the tool reports when the HTML source view
// and the preview show the result, and the longest time the window's event
// loop was held up meanwhile (what a key typed then would wait).
//
//   kestrin-live-timing SOURCE SIZES_KIB [FORMAT]
//
// SOURCE is cut at the last line end within each size; SIZES_KIB is a
// comma-separated list of sizes in KiB.
#include "ConsoleShell.h"
#include "ConvertWhileTyping.h"
#include "FormatChoice.h"
#include "MainWindow.h"
#include "PreviewWait.h"
#include "SourceFile.h"
#include "WindowComponent.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

// The longest gap between two turns of the event loop while it runs.
class StallMeter {
public:
    explicit StallMeter(std::function<void(double)> eachTurn) : eachTurn_(std::move(eachTurn)) {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
            longest_ = std::max(longest_, now - last_);
            last_ = now;
            eachTurn_(now);
        });
        clock_.start();
        ticker_.start();
    }
    double LongestMs() const { return longest_; }

private:
    std::function<void(double)> eachTurn_;
    QTimer ticker_;
    QElapsedTimer clock_;
    double last_ = 0;
    double longest_ = 0;
};

QString Prefix(const QString& source, qsizetype characters) {
    if (source.size() <= characters) return source;
    const qsizetype lineEnd = source.lastIndexOf(QLatin1Char('\n'), characters - 1);
    return source.left(lineEnd + 1);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QApplication application(argc, argv);
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s SOURCE SIZES_KIB [FORMAT]\n", argv[0]);
        return 2;
    }
    const QString source = kestrin::ReadSourceFile(QString::fromLocal8Bit(argv[1]));
    kestrin::ConsoleShell shell;
    kestrin::MainWindow frmKestrin(shell);
    auto& redtSource = kestrin::WindowComponent<QPlainTextEdit>(frmKestrin, "redtSource");
    auto& CppWebBrowser1 = kestrin::WindowComponent<QWebEngineView>(frmKestrin, "CppWebBrowser1");
    auto& cbxFormat = kestrin::WindowComponent<QComboBox>(frmKestrin, "cbxFormat");
    auto& chkConvertWhileTyping = kestrin::WindowComponent<QCheckBox>(frmKestrin, "chkConvertWhileTyping");
    if (argc == 4 && !kestrin::ChooseFormat(frmKestrin, QString::fromLocal8Bit(argv[3]))) return 2;
    frmKestrin.SetLiveSourceLimit(source.size() + 1);
    chkConvertWhileTyping.setChecked(true);
    frmKestrin.show();
    if (!QTest::qWaitForWindowExposed(&frmKestrin)) return 1;
    std::printf("format %s; the pause before a conversion is %d ms\n", qPrintable(cbxFormat.currentData().toString()),
                kestrin::ConvertWhileTyping::kPauseMs);
    std::printf("%10s %12s %14s %16s %18s\n", "size KiB", "characters", "view filled ms", "preview laid out ms",
                "longest stall ms");

    for (const QString& size : QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','))) {
        const QString text = Prefix(source, size.toLongLong() * 1024);
        // The source arrives and is converted once; then the user types.
        redtSource.setPlainText(text);
        QElapsedTimer settle;
        settle.start();
        kestrin::WaitForPreview(CppWebBrowser1, settle, QDateTime::currentMSecsSinceEpoch(), 120000);
        if (!QTest::qWaitFor([&] { return !frmKestrin.IsLiveConversionBusy(); }, 120000)) return 1;
        redtSource.moveCursor(QTextCursor::End);
        redtSource.setFocus();
        QTest::qWait(500);

        double filledMs = -1;
        const StallMeter meter([&](double now) {
            if (filledMs < 0 && !frmKestrin.IsLiveConversionBusy()) filledMs = now;
        });
        QElapsedTimer clock;
        const qint64 started = QDateTime::currentMSecsSinceEpoch();
        clock.start();
        QTest::keyClick(&redtSource, Qt::Key_Semicolon);
        const kestrin::PreviewTimes preview = kestrin::WaitForPreview(CppWebBrowser1, clock, started, 120000);
        if (!QTest::qWaitFor([&] { return filledMs >= 0; }, 120000) || !preview.laidOut || shell.Messages() != 0) {
            std::fprintf(stderr, "%s KiB: the result did not reach the window\n", qPrintable(size));
            return 1;
        }
        std::printf("%10s %12lld %14.0f %16.0f %18.0f\n", qPrintable(size), static_cast<long long>(text.size()),
                    filledMs, preview.laidOutMs, meter.LongestMs());
        std::fflush(stdout);
    }
    return 0;
}
