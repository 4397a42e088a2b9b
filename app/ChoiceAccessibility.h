// What assistive technology reads of a list of choices (a QComboBox): its
// name is what it is for (the name given it, its label's text), and its value
// the item chosen. On Linux Qt names such a list by the item chosen, so that
// two lists both showing "Classic" sound alike and none says what it sets.
#pragma once

namespace kestrin {

// Installs the window's reading of lists for every one made after it; needs
// the QApplication, and is done once however often it is called.
void NameChoicesByWhatTheySet();

}  // namespace kestrin
