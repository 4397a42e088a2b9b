#pragma once

namespace kestrin {

// Lets a screen reader read the preview's page. Qt WebEngine leaves web pages
// out of the accessibility tree on Linux unless its environment asks for
// them; call before the QApplication is made. A setting the user made
// in the environment is kept.
void LetScreenReadersReadPages();

}  // namespace kestrin
