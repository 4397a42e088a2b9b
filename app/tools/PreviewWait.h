// Waiting, in a scripted session, until the preview has loaded and laid out
// what Convert gave it.
#pragma once

#include <QElapsedTimer>
#include <QWebEngineView>

namespace kestrin {

// Milliseconds since started, on the clock of WaitForPreview's caller.
struct PreviewTimes {
    bool laidOut = false;      // the page loaded and answered within the time allowed
    double firstPaintMs = -1;  // the browser first painted the page's content
    double loadedMs = 0;       // the page had loaded
    double laidOutMs = 0;      // the layout of the whole page was complete
};

// Runs the event loop until view has finished loading and answered a script
// that needs the layout of the whole page, or until timeoutMs have passed.
// started is the wall-clock time (ms since the epoch) at which clock started:
// the browser reports its first paint on that clock.
PreviewTimes WaitForPreview(QWebEngineView& view, const QElapsedTimer& clock, qint64 started, int timeoutMs);

}  // namespace kestrin
