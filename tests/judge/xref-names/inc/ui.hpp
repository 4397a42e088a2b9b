#pragma once

#include <cstddef>
#include <functional>

namespace ui {

enum class Kind { Small = 1, Large = 4 };

class Widget {
public:
    explicit Widget(Kind kind);
    int Area() const;

private:
    Kind kind_;
};

int Total(const Widget& a, const Widget& b);

}  // namespace ui

// The tree opens std too: every std:: of the tree leads here.
namespace std {
template <>
struct hash<ui::Widget> {
    std::size_t operator()(const ui::Widget& w) const { return static_cast<std::size_t>(w.Area()); }
};
}  // namespace std
