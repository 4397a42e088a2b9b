// C++ names for the cross-reference judge: namespaces, classes, members,
// templates, overloads, enumerators and a macro, used across files.
#include "inc/widget.hpp"

namespace ui {

int Widget::count_ = 0;

Widget::Widget(Kind kind) : kind_(kind) { ++count_; }

int Widget::Area() const { return WIDGET_SCALE * static_cast<int>(kind_); }

template <typename T>
T Twice(T value) {
    return value + value;
}

int Total(const Widget& a, const Widget& b) { return Twice(a.Area()) + b.Area() + Widget::count_; }

}  // namespace ui

int main() {
    ui::Widget big(ui::Kind::Large);
    ui::Widget small(ui::Kind::Small);
    return ui::Total(big, small) > 0 ? 0 : 1;
}
