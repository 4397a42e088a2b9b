#pragma once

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
