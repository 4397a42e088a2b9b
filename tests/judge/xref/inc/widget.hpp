/*
 * Declares widgets sized by their kind; constructing one from a Kind raises the shared count_,
 * which Total adds in.
 */
#pragma once

#define WIDGET_SCALE 3

namespace ui {

enum class Kind { Small = 1, Large = 4 };

class Widget {
public:
    explicit Widget(Kind kind);
    int Area() const;
    static int count_;

private:
    Kind kind_;
};

int Total(const Widget& a, const Widget& b);

}  // namespace ui
