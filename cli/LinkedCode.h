// The code of a cross-referenced page: the coloured fragment the classes
// format writes, with an anchor that links to itself at the start of each
// line and links laid over names at exact bytes, in as few bytes as the
// markup allows (a site holds every line of a tree, and most of its bytes
// are this markup).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::cli {

// A link over text [begin, end) of the code as the fragment shows it (offsets
// into the source as the lexers read it: carriage returns gone, tabs widened).
struct CodeLink {
    std::uint64_t begin;
    std::uint64_t end;
    std::string href;  // percent-encoded: no blank, quote, '<', '>' or '='
};

// fragment: `<pre class="kn">…</pre>` as the classes format writes it.
// links: by begin, none overlapping. text: the source as the lexers read it
// (what the links' offsets count), of which the fragment leaves out the
// blanks before each line feed. Each line starts with <a id=L<n>
// href=#L<n>>n</a>; a colour is <span class=kw> (the classes format's name
// less its kn- prefix) and may go on across lines; a link whose name is all
// one colour carries it, <a class=fn href=…>, in place of a span around it,
// but for kLinkColour, the commonest, which a link outside any span has
// unless it says kPlainLink (its name of no colour, or of many).
inline constexpr std::string_view kLinkColour = "va";
inline constexpr std::string_view kPlainLink = "p";
std::string LinkedCode(std::string_view fragment, const std::vector<CodeLink>& links, std::string_view text);

}  // namespace kestrin::cli
