#include "DesktopScheme.h"

#include <QGuiApplication>
#include <QPalette>

namespace kestrin {

bool DesktopIsDark() {
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void WebPagesFollowDesktopScheme() {
    // The web engine takes its pages' scheme from this switch alone: it does
    // not read the desktop's.
    if (!DesktopIsDark()) return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--force-dark-mode")) return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.isEmpty() ? "--force-dark-mode" : flags + " --force-dark-mode");
}

}  // namespace kestrin
