/*
 * Sets the variable only when it is absent; one set to empty counts as set.
 */
#include "WebAccessibility.h"

#include <QByteArray>
#include <QtGlobal>

namespace kestrin {

void LetScreenReadersReadPages() {
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", QByteArray("1"));
}

}  // namespace kestrin
