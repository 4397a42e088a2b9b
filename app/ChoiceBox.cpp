/*
 * Shortens titles for display and links a box's current item to the name held as its data.
 */
#include "ChoiceBox.h"

#include <algorithm>

namespace kestrin {

QString ShortTitle(std::string_view title) {
    // Without " (" find gives npos, which min turns into the full length.
    return FromView(title.substr(0, std::min(title.find(" ("), title.size())));
}

QString ChosenName(const QComboBox& box) { return box.currentData().toString(); }

// findData gives -1 for an unknown name, which max turns into 0.
void Choose(QComboBox& box, const QString& name) { box.setCurrentIndex(std::max(0, box.findData(name))); }

}  // namespace kestrin
