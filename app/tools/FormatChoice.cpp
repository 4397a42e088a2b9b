#include "FormatChoice.h"

#include "WindowComponent.h"

#include <QComboBox>

#include <cstdio>

namespace kestrin {

bool ChooseFormat(TfrmKestrin& window, const QString& name) {
    const int format = WindowComponent<QComboBox>(window, "cbxFormat").findData(name);
    if (format < 0) {
        std::fprintf(stderr, "unknown format %s\n", qPrintable(name));
        return false;
    }
    WindowComponent<QComboBox>(window, "cbxFormat").setCurrentIndex(format);
    return true;
}

}  // namespace kestrin
