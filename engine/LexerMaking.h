// How a conversion makes its lexer: from the window it reads, what its
// writer lets it join, and the conversion's options where it takes them.
#pragma once

#include "ConversionOptions.h"
#include "Joining.h"
#include "SourceWindow.h"

#include <type_traits>

namespace kestrin {

// A lexer that needs more than the text (kinds said from outside the engine,
// say) is made with the options too.
template <class Lexer>
Lexer MakeLexer(SourceWindow& window, const Joining& joining, const ConversionOptions& options) {
    if constexpr (std::is_constructible_v<Lexer, SourceWindow&, const Joining*, const ConversionOptions&>)
        return Lexer(window, &joining, options);
    else
        return Lexer(window, &joining);
}

}  // namespace kestrin
