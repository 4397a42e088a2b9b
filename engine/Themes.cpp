/*
 * Holds the colour tables and answers lookups by theme name and by token kind. Themes of fixed
 * colours sit in one array; the one that follows the reader's setting sits in another and refers
 * to its light and dark themes by name. SchemeShown turns such a name back into an entry of the
 * first array. Everything is constant data, so the references, pointers and spans handed out stay
 * valid for the whole run.
 */
#include "Theme.h"

#include "KindTable.h"
#include "NamedRows.h"

namespace kestrin {

namespace {

// Identifiers, symbols and blanks take no field: they are plain text (see
// KindTable.h). Bands are light enough (or, on a dark theme, dark enough)
// that every colour above reads on them as on the background.
constexpr Theme kClassic = {.name = "classic",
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
                            .broken = {0x000000},
                            // Kinds the original colours never had: in their spirit, 4.5:1 all.
                            .type = {0x007070},
                            .function = {0x800000},
                            .macro = {0x806000},
                            .namespaceName = {0x000080},
                            .field = {0x800080},
                            .enumConstant = {0x6A00D0},
                            .parameter = {0x804000},
                            .variable = {0x004060},
                            .inactive = {0x6E6E6E},
                            .marked = {0xFFF3A3},
                            .added = {0xD8FFDD},
                            .removed = {0xFFEDED},
                            .header = {0xE8F3FF},
                            .fileHeader = {0x000000, true},
                            .hunkHeader = {0x000080},
                            .addedSign = {0x006000, true},
                            .removedSign = {0xA00000, true}};

// Light and dark: every colour at least 4.5:1 against the background and
// every band.
constexpr Theme kLight = {.name = "light",
                          .title = "Light",
                          .background = 0xFFFFFF,
                          .foreground = 0x1F2328,
                          .lineNumber = 0x656D76,
                          .keyword = {0x0550AE},
                          .number = {0x8A2BB0},
                          .character = {0xB31D28},
                          .string = {0xA3480A, true},
                          .preprocessor = {0x6639BA},
                          .comment = {0x2E7D32},
                          .broken = {0xB31D28},
                          .type = {0x0E6B74},
                          .function = {0x795E26},
                          .macro = {0xA0306F},
                          .namespaceName = {0x4F5D75},
                          .field = {0x1D5F96},
                          .enumConstant = {0x00745A},
                          .parameter = {0x8A4B08},
                          .variable = {0x001080},
                          .inactive = {0x656D76},
                          .marked = {0xFFF5B1},
                          .added = {0xDAFBE1},
                          .removed = {0xFFEDED},
                          .header = {0xE7F2FE},
                          .fileHeader = {0x1F2328, true},
                          .hunkHeader = {0x0550AE},
                          .addedSign = {0x116329, true},
                          .removedSign = {0x82071E, true}};

// The margins are narrow here: the comment green 0x6A9955 has a contrast of about 5.0:1 on the
// background but only about 4.6:1 on the added band 0x002D07. Check text against the bands as well
// as the background when changing either.
constexpr Theme kDark = {.name = "dark",
                         .title = "Dark",
                         .background = 0x1E1E1E,
                         .foreground = 0xD4D4D4,
                         .lineNumber = 0x939393,
                         .keyword = {0x569CD6},
                         .number = {0xC39BE0},
                         .character = {0xF47067},
                         .string = {0xE5A068, true},
                         .preprocessor = {0xC586C0},
                         .comment = {0x6A9955},
                         .broken = {0xF47067},
                         .type = {0x4EC9B0},
                         .function = {0xDCDCAA},
                         .macro = {0xD7A0E0},
                         .namespaceName = {0x8FBCBB},
                         .field = {0x9CDCFE},
                         .enumConstant = {0x4FC1FF},
                         .parameter = {0xE0C090},
                         .variable = {0xB5D5F0},
                         .inactive = {0x939393},
                         .marked = {0x10263A},
                         .added = {0x002D07},
                         .removed = {0x3D1010},
                         .header = {0x1C2430},
                         .fileHeader = {0xD4D4D4, true},
                         .hunkHeader = {0x569CD6},
                         .addedSign = {0x7EE787, true},
                         .removedSign = {0xFFA198, true}};

// Light, and dark where the reader's system asks for it.
constexpr Theme Following(Theme light, std::string_view name, std::string_view title, std::string_view dark) {
    light.title = title;
    light.darkScheme = dark;
    // Must come before the name is replaced: set afterwards, lightScheme would hold "auto", which
    // is not among the fixed themes, and SchemeShown would hand back the following theme instead
    // of the light one.
    light.lightScheme = light.name;
    light.name = name;
    return light;
}

// The order matters: DefaultTheme returns the first entry, and ThemeNames lists them as they stand
// here.
constexpr Theme kThemes[] = {kClassic, kLight, kDark};

// Kept apart from kThemes so that a caller going through Themes() meets fixed colours only. Taking
// the dark name from kDark itself keeps the link intact if that theme is renamed.
constexpr Theme kSchemeThemes[] = {
    Following(kLight, "auto", "Auto (light or dark as the reader's system is set; classes format)", kDark.name),
};

}  // namespace

// The kind table's row names a field of Theme through a member pointer, and that field is read
// from this theme, so one table serves all themes. A kind of 42 becomes tkBroken and takes the
// broken style.
Style Theme::StyleOf(int kind) const {
    // Blanks have to leave before the table is asked: a row without a field yields the foreground,
    // which would start a new colour at each blank instead of keeping the current one.
    if (kind == tkSpace) return {kKeepColor};
    const KindInfo& row = kKinds[static_cast<std::size_t>(KindIndex(kind))];
    return row.style != nullptr ? this->*row.style : Style{foreground};
}

std::span<const Theme> Themes() { return kThemes; }

const Theme& DefaultTheme() { return kThemes[0]; }

std::span<const Theme> SchemeThemes() { return kSchemeThemes; }

// Fixed themes are searched first, so a name used in both arrays would find the fixed one.
const Theme* FindTheme(std::string_view name) {
    const Theme* fixed = FindByName(Themes(), name);
    return fixed != nullptr ? fixed : FindByName(SchemeThemes(), name);
}

const Theme& SchemeShown(const Theme& theme, bool dark) {
    // For "auto" this is "dark" or "light". A fixed theme sets neither scheme and comes back
    // unchanged below.
    const std::string_view name = dark ? theme.darkScheme : theme.lightScheme;
    const Theme* shown = name.empty() ? nullptr : FindByName(Themes(), name);
    // A scheme name that matches no fixed theme also falls back on the theme passed in, so the
    // result always refers to a theme.
    return shown != nullptr ? *shown : theme;
}

// Fixed themes come first: "classic, light, dark, auto".
std::string ThemeNames() { return JoinNames(Themes()) + ", " + JoinNames(SchemeThemes()); }

}  // namespace kestrin
