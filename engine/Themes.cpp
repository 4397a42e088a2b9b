#include "Theme.h"

#include "NamedRows.h"

#include <array>

namespace kestrin {

namespace {

// Rows in TokenKind order: space, ident, keyword, (3), number, char, string,
// symbol, preproc, comment, broken. Identifiers and symbols are always the
// foreground colour: the class-based format writes them as plain text.
constexpr std::array<Theme, 3> kThemes = {{
    {"classic", "Classic (the original colours)", 0xF5F5F5, 0x000000, 0x808080,
     {{{kKeepColor, false},
       {0x000000, false},
       {0x0000FF, false},
       {0x000000, false},
       {0xFF00FF, false},
       {0xFF0000, false},
       {0xFF8040, true},
       {0x000000, false},
       {0x008000, false},
       {0x008000, false},
       {0x000000, false}}}},
    // Light and dark: every colour at least 4.5:1 against the background.
    {"light", "Light", 0xFFFFFF, 0x1F2328, 0x6E7781,
     {{{kKeepColor, false},
       {0x1F2328, false},
       {0x0550AE, false},
       {0x1F2328, false},
       {0x8A2BB0, false},
       {0xB31D28, false},
       {0xA3480A, true},
       {0x1F2328, false},
       {0x6639BA, false},
       {0x2E7D32, false},
       {0xB31D28, false}}}},
    {"dark", "Dark", 0x1E1E1E, 0xD4D4D4, 0x858585,
     {{{kKeepColor, false},
       {0xD4D4D4, false},
       {0x569CD6, false},
       {0xD4D4D4, false},
       {0xC39BE0, false},
       {0xF47067, false},
       {0xE5A068, true},
       {0xD4D4D4, false},
       {0xC586C0, false},
       {0x6A9955, false},
       {0xF47067, false}}}},
}};

}  // namespace

std::span<const Theme> Themes() { return kThemes; }

const Theme& DefaultTheme() { return kThemes[0]; }

const Theme* FindTheme(std::string_view name) { return FindByName(Themes(), name); }

std::string ThemeNames() { return JoinNames(Themes()); }

}  // namespace kestrin
