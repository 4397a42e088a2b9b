// A list of named choices from one of the engine's tables: each item shows
// the choice's title (or, in a narrow box, its first words, with the whole
// title as its tip) and holds its name, which is what the settings keep.
#pragma once

#include "DesignedComponents.h"

#include <QComboBox>

#include <span>

namespace kestrin {

enum class Titles { Whole, Short };

// A title's first words, before what it says in parentheses.
QString ShortTitle(std::string_view title);

template <class Row>
QComboBox* CreateChoiceBox(std::span<const Row> rows, Titles titles, QWidget* parent) {
    auto* box = new QComboBox(parent);
    for (const Row& row : rows) {
        box->addItem(titles == Titles::Short ? ShortTitle(row.title) : FromView(row.title), FromView(row.name));
        box->setItemData(box->count() - 1, FromView(row.title), Qt::ToolTipRole);
    }
    return box;
}

// The name of the chosen item.
QString ChosenName(const QComboBox& box);
// Chooses the item named name; the first when there is none.
void Choose(QComboBox& box, const QString& name);

}  // namespace kestrin
