// What each token kind is called, the class name the class-based format
// gives its runs, and the field of a theme that holds its style. A kind
// without a field is written as plain text in the theme's foreground colour
// (blanks keep whatever colour they stand in). To add a kind: its value in
// TokenKind.h, a row here, and its field in Theme.h and in each theme.
#pragma once

#include "Theme.h"
#include "TokenKind.h"

#include <array>
#include <string_view>

namespace kestrin {

struct KindInfo {
    std::string_view name;
    // The class of the kind's runs; empty for the kinds written as plain
    // text. Prefixed so it never clashes with a site's own classes.
    std::string_view cssClass;
    Style Theme::*style;  // nullptr for the kinds written as plain text
};

inline constexpr std::array<KindInfo, kKindCount> kKinds = {{
    {"space", "", nullptr},                            // tkSpace
    {"identifier", "", nullptr},                       // tkIdent
    {"keyword", "kn-kw", &Theme::keyword},             // tkKeyword
    {"unused", "", nullptr},                           // 3, never produced
    {"number", "kn-nu", &Theme::number},               // tkNumber
    {"character", "kn-ch", &Theme::character},         // tkChar
    {"string", "kn-st", &Theme::string},               // tkString
    {"symbol", "", nullptr},                           // tkSymbol
    {"preprocessor", "kn-pp", &Theme::preprocessor},   // tkPreproc
    {"comment", "kn-co", &Theme::comment},             // tkComment
    {"broken", "kn-br", &Theme::broken},               // tkBroken
    {"type", "kn-ty", &Theme::type},                   // tkType
    {"function", "kn-fn", &Theme::function},           // tkFunction
    {"macro", "kn-ma", &Theme::macro},                 // tkMacro
    {"namespace", "kn-ns", &Theme::namespaceName},     // tkNamespace
    {"field", "kn-fi", &Theme::field},                 // tkField
    {"enum-constant", "kn-ec", &Theme::enumConstant},  // tkEnumConstant
    {"parameter", "kn-pa", &Theme::parameter},         // tkParameter
    {"variable", "kn-va", &Theme::variable},           // tkVariable
    {"inactive", "kn-in", &Theme::inactive},           // tkInactive
}};

// A kind has a class exactly when the themes style it: what the class-based
// format writes as plain text must show in the foreground colour everywhere.
constexpr bool KindRowsAreWhole() {
    for (const KindInfo& kind : kKinds)
        if (kind.name.empty() || kind.cssClass.empty() != (kind.style == nullptr)) return false;
    return kKinds[tkSpace].style == nullptr;
}
static_assert(KindRowsAreWhole(), "every kind needs a row, and a class exactly when it has a theme field");

// Any value outside the enumeration is treated as tkBroken.
constexpr int KindIndex(int kind) { return kind >= 0 && kind < kKindCount ? kind : tkBroken; }

}  // namespace kestrin
