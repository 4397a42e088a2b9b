// Names the C API shows only in part: structured bindings, a variable
// template, a namespace alias of a namespace outside the tree, and functions
// brought in by a using-declaration, called directly and from a template.
// Line 9 ends in blanks, which pages leave out: the links after it stay put.
#include <cstddef>

#include "inc/ui.hpp"

namespace sd = std;   
namespace gui = ui;

template <typename T>
constexpr sd::size_t kWidth = sizeof(T) * 2;

struct Size {
    int width;
    int height;
};

using ui::Total;

template <typename T>
int Both(const T& a, const T& b) {
    return Total(a, b);
}

int Sum() {
    auto [width, height] = Size{3, 4};
    const gui::Widget one(gui::Kind::Small);
    return width + height + static_cast<int>(kWidth<char>) + Total(one, one) + Both(one, one);
}

// Declared first by the system's header and again here: the link leads to
// the tree's own declaration.
#include <unistd.h>
extern char** environ;

int Variables() {
    int count = 0;
    for (char** entry = environ; *entry != nullptr; ++entry) ++count;
    return count;
}
