/*
 * Computes areas as ten times the kind's value: Small 10, Large 40.
 */
#include "inc/ui.hpp"

namespace ui {

Widget::Widget(Kind kind) : kind_(kind) {}

int Widget::Area() const { return static_cast<int>(kind_) * 10; }

int Total(const Widget& a, const Widget& b) { return a.Area() + b.Area(); }

}  // namespace ui
