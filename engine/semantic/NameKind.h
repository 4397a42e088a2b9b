// What clang says a name is, in the kinds the semantic lexer colours.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kestrin::semantic {

enum class NameKind : std::uint8_t {
    Type,          // class, struct, union, enum, typedef, alias, template type parameter, concept
    Function,      // function, method, constructor, destructor, function template
    Macro,         // where defined and where expanded
    Namespace,     // namespace and namespace alias
    Field,         // data member
    EnumConstant,  // enumerator
    Parameter,     // function parameter, template non-type parameter
    Variable,      // local or global variable
};

inline constexpr int kNameKindCount = 8;

inline constexpr std::array<std::string_view, kNameKindCount> kNameKindNames = {
    "type", "function", "macro", "namespace", "field", "enum-constant", "parameter", "variable",
};

constexpr std::string_view NameOf(NameKind kind) { return kNameKindNames[static_cast<std::size_t>(kind)]; }

}  // namespace kestrin::semantic
