#include "PreviewWait.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>

namespace kestrin {

bool WaitForPreview(QWebEngineView& view, int timeoutMs) {
    QEventLoop loop;
    bool laidOut = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Reading the page's height makes the browser finish layout before it answers.
    const auto askForLayout = [&view, &loop, &laidOut](bool ok) {
        if (!ok) return loop.quit();
        view.page()->runJavaScript(QStringLiteral("document.documentElement.scrollHeight"),
                                   [&loop, &laidOut](const QVariant&) {
                                       laidOut = true;
                                       loop.quit();
                                   });
    };
    const QMetaObject::Connection loaded = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, askForLayout);
    timeout.start(timeoutMs);
    loop.exec();
    QObject::disconnect(loaded);
    return laidOut;
}

}  // namespace kestrin
