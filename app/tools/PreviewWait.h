// Waiting, in a scripted session, until the preview has loaded and laid out
// what Convert gave it.
#pragma once

#include <QWebEngineView>

namespace kestrin {

// Runs the event loop until view has finished loading and answered a script
// that forces layout of the whole page, or until timeoutMs. True when it did.
bool WaitForPreview(QWebEngineView& view, int timeoutMs);

}  // namespace kestrin
