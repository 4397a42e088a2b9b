#include "Theme.h"

#include "NamedRows.h"
#include "TokenKinds.h"

namespace kestrin {

namespace {

// Identifiers, symbols and blanks take no field: they are plain text (see
// TokenKinds.h).
constexpr Theme kThemes[] = {
    {.name = "classic",
     .title = "Classic (the original colours)",
     .background = 0xF5F5F5,
     .foreground = 0x000000,
     .lineNumber = 0x808080,
     .keyword = {0x0000FF},
     .number = {0xFF00FF},
     .character = {0xFF0000},
     .string = {0xFF8040, true},
     .preprocessor = {0x008000},
     .comment = {0x008000},
     .broken = {0x000000}},
    // Light and dark: every colour at least 4.5:1 against the background.
    {.name = "light",
     .title = "Light",
     .background = 0xFFFFFF,
     .foreground = 0x1F2328,
     .lineNumber = 0x6E7781,
     .keyword = {0x0550AE},
     .number = {0x8A2BB0},
     .character = {0xB31D28},
     .string = {0xA3480A, true},
     .preprocessor = {0x6639BA},
     .comment = {0x2E7D32},
     .broken = {0xB31D28}},
    {.name = "dark",
     .title = "Dark",
     .background = 0x1E1E1E,
     .foreground = 0xD4D4D4,
     .lineNumber = 0x858585,
     .keyword = {0x569CD6},
     .number = {0xC39BE0},
     .character = {0xF47067},
     .string = {0xE5A068, true},
     .preprocessor = {0xC586C0},
     .comment = {0x6A9955},
     .broken = {0xF47067}},
};

}  // namespace

Style Theme::StyleOf(int kind) const {
    if (kind == tkSpace) return {kKeepColor};
    const KindInfo& row = kKinds[static_cast<std::size_t>(KindIndex(kind))];
    return row.style != nullptr ? this->*row.style : Style{foreground};
}

std::span<const Theme> Themes() { return kThemes; }

const Theme& DefaultTheme() { return kThemes[0]; }

const Theme* FindTheme(std::string_view name) { return FindByName(Themes(), name); }

std::string ThemeNames() { return JoinNames(Themes()); }

}  // namespace kestrin
