// The main page as rows: each component's member, name, caption, place,
// edges, place in the tab order, signal and shortcut. The page places,
// connects and orders its components from these rows alone, so a new button
// is one new row, its member and its signal; the window connects the signal
// to its handler.
#pragma once

#include "MainPage.h"
#include "PageGrowth.h"

#include <QRect>

#include <variant>

namespace kestrin {

struct ComponentRow {
    // Which member holds the component; its type says what kind it is.
    // (clang-format 14 would space these pointers to members out as products.)
    // clang-format off
    using Member = std::variant<QLabel* MainPage::*, QPushButton* MainPage::*, QPlainTextEdit* MainPage::*,
                                QFrame* MainPage::*, QWebEngineView* MainPage::*>;
    // clang-format on
    using Signal = void (MainPage::*)();

    Member member;
    const char* name;               // the objectName
    const char* caption = nullptr;  // the Korean source text of tr(); none for editors and panels
    // What assistive technology calls it, where there is no caption to call it by.
    const char* accessibleName = nullptr;
    const char* description = nullptr;   // what it does, for assistive technology
    QRect place{};                       // on the page, as designed
    QFrame* MainPage::*fills = nullptr;  // the panel this component fills instead of having a place
    Edges edges = kFixed;                // where it goes when the page is larger than designed
    int tabOrder = -1;                   // its turn when Tab moves on; -1 when it takes no turn
    Signal clicked = nullptr;            // the page's signal a click emits
    const char* shortcut = nullptr;      // in QKeySequence's portable form
};

}  // namespace kestrin
