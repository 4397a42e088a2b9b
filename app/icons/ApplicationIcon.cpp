/*
 * Gathers the files directly inside one resource folder into an icon, null if there are none.
 */
#include "icons/ApplicationIcon.h"

#include <QDir>
#include <QFileInfo>

namespace kestrin {

QIcon ApplicationIcon() {
    QIcon icon;
    for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files))
        icon.addFile(file.filePath());
    return icon;
}

}  // namespace kestrin
