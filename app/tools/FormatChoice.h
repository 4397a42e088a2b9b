// The scripted tools choose the format, the lexer, the theme and the use of
// the selected lines as the user does, on the settings page.
#pragma once

#include "MainWindow.h"

namespace kestrin {

// Chooses the format called name; false, after saying so on standard error,
// when there is none.
bool ChooseFormat(MainWindow& window, const QString& name);
// The same for the lexer.
bool ChooseLexer(MainWindow& window, const QString& name);
// The same for the theme.
bool ChooseTheme(MainWindow& window, const QString& name);
// The same for what a conversion does with the lines selected (mark, alone).
bool ChooseSelectedLines(MainWindow& window, const QString& name);

}  // namespace kestrin
