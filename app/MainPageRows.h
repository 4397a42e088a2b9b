// The main page as rows: each component's member, name, caption, place,
// anchors, place in the tab order, click handler and shortcut. The window
// places, connects and orders its components from these rows alone, so a
// new button is one new row (and its member and handler).
#pragma once

#include "Anchors.h"
#include "TfrmKestrin.h"

#include <QRect>

#include <span>
#include <variant>

namespace kestrin {

struct ComponentRow {
    // Which member holds the component; its type says what kind it is.
    using Member = std::variant<QLabel* TfrmKestrin::*, QPushButton* TfrmKestrin::*, QPlainTextEdit* TfrmKestrin::*,
                                QFrame* TfrmKestrin::*, QWebEngineView* TfrmKestrin::*>;
    using Handler = void (TfrmKestrin::*)();

    Member member;
    const char* name;              // the objectName
    const char* caption = nullptr;  // the Korean source text of tr(); none for editors and panels
    QRect place{};                  // on the page, as designed
    QFrame* TfrmKestrin::*fills = nullptr;  // the panel this component fills instead of having a place
    Anchors anchors = kAnchorTopLeft;
    int tabOrder = -1;              // its turn when Tab moves on; -1 when it takes no turn
    Handler clicked = nullptr;
    const char* shortcut = nullptr;  // in QKeySequence's portable form
};

std::span<const ComponentRow> MainPageRows();

// The rows' components in the order Tab visits them.
QList<QWidget*> TabOrderOf(const TfrmKestrin& window, std::span<const ComponentRow> rows);

// The component a row describes.
QWidget* ComponentOf(const TfrmKestrin& window, const ComponentRow& row);

}  // namespace kestrin
