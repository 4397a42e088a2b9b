// Included by no source: its page still links its names, read with the
// options of the source most like it.
#pragma once
#include "ui.hpp"

inline int Perimeter(const ui::Widget& w) {
    return 4 * w.Area();
}
