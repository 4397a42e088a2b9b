/*
 * Describes each output format in one constant table and answers lookups and name lists from it. A
 * row pairs a format's help texts and abilities with its conversion functions, one per lexer, so
 * choosing a row and a lexer yields the function to run. The two HTML5 formats share the
 * SpanFormat converters and differ in the markup builder their rows point to.
 */
#include "Formats.h"

#include "ConvertWith.h"
#include "FontFormat.h"
#include "NamedRows.h"
#include "PasteFormat.h"
#include "SpanFormat.h"
#include "SpanMarkup.h"

namespace kestrin {

namespace {

// Row order matters: the first row is the default format. A row that names no spanMarkup gets
// nullptr from the member's initializer, so test it before calling. Designators must keep the
// order in which FormatInfo declares its members.
constexpr FormatInfo kFormats[] = {
    {.name = "font",
     .title = "FONT tags in your header and footer (the original)",
     .document = "the code in a one-cell table around a <pre> block, or between --header and --footer",
     .fragment = "the tags and the text alone, for a <pre> block of your own",
     .lineNumbers = false,
     .headerFooter = true,
     .stylesheet = false,
     .converters = kConverters<FontFormat>},
    {.name = "inline",
     .title = "HTML5 with inline styles, ready to paste",
     .document = "a complete HTML5 page",
     .fragment = "the <pre> block alone",
     .lineNumbers = true,
     .headerFooter = false,
     .stylesheet = false,
     .converters = kConverters<SpanFormat>,
     .spanMarkup = &InlineMarkup},
    {.name = "classes",
     .title = "HTML5 with class names and a stylesheet",
     .document = "a complete HTML5 page",
     .fragment = "the <pre> block alone",
     .lineNumbers = true,
     .headerFooter = false,
     .stylesheet = true,
     .converters = kConverters<SpanFormat>,
     .spanMarkup = &ClassesMarkup},
    {.name = "paste",
     .title = "HTML for pasting into editors, mail and documents",
     .document = "what the window puts on the clipboard: the block after its character set, no page around it",
     .fragment = "the block without its character set",
     .lineNumbers = false,
     .headerFooter = false,
     .stylesheet = false,
     .converters = kConverters<PasteFormat>},
};

}  // namespace

// The span refers to static storage, so it and references to its rows stay valid for the whole
// run.
std::span<const FormatInfo> Formats() { return kFormats; }

const FormatInfo& DefaultFormat() { return kFormats[0]; }

const FormatInfo* FindFormat(std::string_view name) { return FindByName(Formats(), name); }

std::string FormatNames() { return JoinNames(Formats()); }

std::string LineNumberFormatNames() {
    // Selects rows by their flag, so a new format joins the list through its row alone; here that
    // gives "inline and classes".
    return JoinNames(Formats(), ", ", " and ", [](const FormatInfo& format) { return format.lineNumbers; });
}

std::string StylesheetFormatNames() {
    return JoinNames(Formats(), ", ", " and ", [](const FormatInfo& format) { return format.stylesheet; });
}

std::string HeaderFooterFormatNames() {
    return JoinNames(Formats(), ", ", " and ", [](const FormatInfo& format) { return format.headerFooter; });
}

}  // namespace kestrin
