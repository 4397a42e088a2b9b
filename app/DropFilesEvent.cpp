/*
 * Registers the event's type during static initialisation and picks the local paths out of a
 * drag's URLs.
 */
#include "DropFilesEvent.h"

#include <QMimeData>
#include <QUrl>

namespace kestrin {

const QEvent::Type DropFilesEvent::kType = static_cast<QEvent::Type>(QEvent::registerEventType());

QStringList DroppedFilePaths(const QMimeData* data) {
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    // Web links are skipped, so the result can be empty even here.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace kestrin
