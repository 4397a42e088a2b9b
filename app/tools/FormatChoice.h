// The scripted tools choose the format and the lexer as the user does, on the
// settings page.
#pragma once

#include "MainWindow.h"

namespace kestrin {

// Chooses the format called name; false, after saying so on standard error,
// when there is none.
bool ChooseFormat(MainWindow& window, const QString& name);
// The same for the lexer.
bool ChooseLexer(MainWindow& window, const QString& name);

}  // namespace kestrin
