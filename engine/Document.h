// The result document: header, generator comment, coloured tokens, footer.
#pragma once

#include "ByteStreams.h"
#include "HtmlWriter.h"
#include "OutputStream.h"

#include <string>
#include <string_view>

namespace kestrin {

// Every CR LF pair becomes a single LF, in one pass (a lone CR stays).
std::string NormalizeLineEnds(std::string_view text);

// Every tab becomes four blanks.
std::string ExpandTabs(std::string_view text);

// Resets the writer's style and writes the source's coloured tokens and line
// breaks. The source is read with carriage returns removed and tabs expanded.
void WriteTokens(ByteSource& source, HtmlWriter& writer, OutputStream& out);

// The whole document: NormalizeLineEnds(header), the generator comment, the
// tokens as WriteTokens gives them, NormalizeLineEnds(footer). Flushes out.
void WriteDocument(ByteSource& source, std::string_view header, std::string_view footer,
                   HtmlWriter& writer, OutputStream& out);

// The document, and the coloured tokens alone, for a source held in memory.
std::string ConvertToDocument(std::string_view source, std::string_view header, std::string_view footer);
std::string ConvertToFragment(std::string_view source);

}  // namespace kestrin
