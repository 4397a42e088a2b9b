/*
 * Makes the loading of a page a blocking call by running a local event loop. The end of the load
 * triggers a script that needs the layout, its answer triggers one for the first paint, and that
 * answer ends the loop. A failed load or the timeout ends it sooner, with the times reached so
 * far.
 */
#include "PreviewWait.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

namespace kestrin {

namespace {

double Milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace

// The first contentful paint, in milliseconds since the epoch; -1 before it.
const QString kFirstPaintScript = QStringLiteral(
    "(() => { const paint = performance.getEntriesByName('first-contentful-paint')[0];"
    " return paint ? performance.timeOrigin + paint.startTime : -1; })()");

PreviewTimes WaitForPreview(QWebEngineView& view, const QElapsedTimer& clock, qint64 started, int timeoutMs) {
    PreviewTimes times;
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    QWebEnginePage& page = *view.page();
    const auto readFirstPaint = [&](const QVariant& paintedAt) {
        // Started at 1000000 and painted at 1000250, this gives 250 ms. The script's -1 leaves
        // firstPaintMs at its own -1.
        if (paintedAt.toDouble() >= 0) times.firstPaintMs = paintedAt.toDouble() - static_cast<double>(started);
        loop.quit();
    };
    // Reading the page's height makes the browser finish its layout before it answers.
    const auto askForLayout = [&](bool ok) {
        times.loadedMs = Milliseconds(clock);
        if (!ok) return loop.quit();
        page.runJavaScript(QStringLiteral("document.documentElement.scrollHeight"), [&](const QVariant&) {
            times.laidOutMs = Milliseconds(clock);
            // Set before the paint is asked for, so a timeout during that last question still
            // counts as laid out.
            times.laidOut = true;
            page.runJavaScript(kFirstPaintScript, readFirstPaint);
        });
    };
    // Only a load that finishes from here on is noticed, so call this right after starting the
    // conversion.
    const QMetaObject::Connection loaded = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, askForLayout);
    loop.exec();
    QObject::disconnect(loaded);
    return times;
}

}  // namespace kestrin
