// The code of a cross-referenced page: the coloured fragment the classes
// format writes, cut into lines that each carry their anchor and a link to
// themselves, with links laid over names at exact bytes.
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
    std::string href;  // escaped for an attribute already
};

// fragment: `<pre class="kn">…</pre>` as the classes format writes it.
// links: by begin, none overlapping. text: the source as the lexers read it
// (what the links' offsets count), of which the fragment leaves out the
// blanks before each line feed. Each line becomes
// <span class="l" id="L<n>"><a class="n" href="#L<n>">n</a>code</span>, the
// colour spans closed at its end and opened again on the next line.
std::string LinkedCode(std::string_view fragment, const std::vector<CodeLink>& links, std::string_view text);

}  // namespace kestrin::cli
