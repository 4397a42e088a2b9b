// What each token kind is called: its name for people and the class name the
// class-based format gives its runs. Colours and boldness live in the themes
// (Theme.h), one table per theme, keyed by the same kinds.
#pragma once

#include "CToken.h"

#include <array>
#include <string_view>

namespace kestrin {

struct KindInfo {
    std::string_view name;
    // The class of the kind's runs; empty for kinds written as plain text
    // (blanks, identifiers, symbols), which every theme shows in its
    // foreground colour. Prefixed so it never clashes with a site's own classes.
    std::string_view cssClass;
};

inline constexpr std::array<KindInfo, kKindCount> kKinds = {{
    {"space", ""},                // tkSpace
    {"identifier", ""},           // tkIdent
    {"keyword", "kn-kw"},         // tkKeyword
    {"unused", ""},               // 3, never produced
    {"number", "kn-nu"},          // tkNumber
    {"character", "kn-ch"},       // tkChar
    {"string", "kn-st"},          // tkString
    {"symbol", ""},               // tkSymbol
    {"preprocessor", "kn-pp"},    // tkPreproc
    {"comment", "kn-co"},         // tkComment
    {"broken", "kn-br"},          // tkBroken
}};

// Any value outside the enumeration is treated as tkBroken.
constexpr int KindIndex(int kind) { return kind >= 0 && kind < kKindCount ? kind : tkBroken; }

}  // namespace kestrin
