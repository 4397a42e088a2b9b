/*
 * Picks an entry in one of the window's combo boxes by name. The public functions differ only in
 * the box and the word for the error message they pass to Choose.
 */
#include "FormatChoice.h"

#include "WindowComponent.h"

#include <QComboBox>

#include <cstdio>

namespace kestrin {

namespace {

bool Choose(MainWindow& window, const char* box, const char* what, const QString& name) {
    // findData compares the data stored with each entry, not the label shown. It gives -1 for an
    // unknown name, and the box then keeps its choice.
    const int index = WindowComponent<QComboBox>(window, box).findData(name);
    if (index < 0) {
        std::fprintf(stderr, "unknown %s %s\n", what, qPrintable(name));
        return false;
    }
    WindowComponent<QComboBox>(window, box).setCurrentIndex(index);
    return true;
}

}  // namespace

bool ChooseFormat(MainWindow& window, const QString& name) { return Choose(window, "cbxFormat", "format", name); }

bool ChooseLexer(MainWindow& window, const QString& name) { return Choose(window, "cbxLexer", "lexer", name); }

bool ChooseTheme(MainWindow& window, const QString& name) { return Choose(window, "cbxTheme", "theme", name); }

bool ChooseSelectedLines(MainWindow& window, const QString& name) {
    return Choose(window, "cbxSelectedLines", "use of the selected lines", name);
}

}  // namespace kestrin
