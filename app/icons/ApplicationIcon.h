// The window's icon, from the PNGs compiled into the program.
#pragma once

#include <QIcon>

namespace kestrin {

// Every size rendered at build time, so each place the desktop shows the icon
// gets a drawn size, not a scaled one.
QIcon ApplicationIcon();

}  // namespace kestrin
