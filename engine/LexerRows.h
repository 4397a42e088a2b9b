// Every lexer: its class and its row, the default first. Each format's row
// holds a conversion made for each of these classes (ConvertWith.h), and
// CParser can hold any of them. A new lexer is its class and a row here.
#pragma once

#include "ClassicLexer.h"
#include "Lexers.h"
#include "ModernLexer.h"
#include "SemanticLexer.h"

#include <tuple>
#include <type_traits>

namespace kestrin {

template <class Lexer>
struct LexerRow {
    using Class = Lexer;
    LexerInfo info;
};

inline constexpr std::tuple kLexerRows{
    LexerRow<ClassicLexer>{{.name = "classic",
                            .title = "Classic (the original rules)",
                            .description = "the original rules, exactly",
                            .tabs = TabRule::FourBlanks}},
    LexerRow<ModernLexer>{{.name = "modern",
                           .title = "Modern (C23 and C++23)",
                           .description = "C23 and C++23: digit separators, raw strings, today's keywords, "
                                          "lines joined by a backslash",
                           .tabs = TabRule::TabStops,
                           .rawStrings = true}},
    LexerRow<SemanticLexer>{{.name = "semantic",
                             .title = "Semantic (names by meaning, from clang)",
                             .description = "the modern lexer, and every name coloured by what clang says it is "
                                            "(type, function, macro, namespace, field, enum constant, parameter, "
                                            "variable); code an #if leaves out is dimmed",
                             .tabs = TabRule::TabStops,
                             .asksClang = true,
                             .rawStrings = true}},
};

// Template<the lexer classes in row order...>: what is made once per lexer.
template <template <class...> class Template, class Rows = std::remove_cvref_t<decltype(kLexerRows)>>
struct ForEachLexer;

template <template <class...> class Template, class... Row>
struct ForEachLexer<Template, std::tuple<Row...>> {
    using Type = Template<typename Row::Class...>;
};

}  // namespace kestrin
