/*
 * Builds the HTML put around the code when the options bring none of their own: a header that
 * opens a table, a cell and a pre block, and a footer that closes them.
 */
#include "DocumentDefaults.h"

#include "SpanMarkup.h"

namespace kestrin {

namespace {

constexpr std::string_view kFontFamily = "font-family:'Courier New'; font-size:";

}  // namespace

const std::string_view kDefaultHeader =
    "<table style=\"font-family:'Courier New'; font-size:9pt;\" cellspacing=\"0\" bordercolordark=\"white\" "
    "bordercolorlight=\"black\" cellpadding=\"0\" bgcolor=\"whitesmoke\" width=100%>\n"
    "<tr>\n"
    "<td width=100%>\n"
    "<pre style=\"font-family:'Courier New'; font-size:9pt\"><font color=black>";

const std::string_view kDefaultFooter =
    "</PRE>\n"
    "</TD>\n"
    "</TR>\n"
    "</TABLE>";

// A theme is classic by address, not by content: a copy of DefaultTheme() gets its colours as hex
// values. For the classic theme at size 9 the result must stay equal to kDefaultHeader, which
// spells the same text out.
std::string DefaultHeader(const Theme& theme, int fontSize) {
    // The classic theme keeps the colour names of the original header.
    const bool classic = &theme == &DefaultTheme();
    const std::string size = std::to_string(fontSize) + "pt";
    return "<table style=\"" + std::string(kFontFamily) + size +
           ";\" cellspacing=\"0\" bordercolordark=\"white\" bordercolorlight=\"black\" cellpadding=\"0\" bgcolor=\"" +
           (classic ? std::string("whitesmoke") : HexColor(theme.background)) +
           "\" width=100%>\n"
           "<tr>\n"
           "<td width=100%>\n"
           "<pre style=\"" +
           std::string(kFontFamily) + size +
           "\"><font color=" + (classic ? std::string("black") : HexColor(theme.foreground)) + ">";
}

// KESTRIN_MAKER_URL must be a string literal, as it is joined to its neighbours at compile time.
const std::string_view kGeneratorComment = "<!-- generate by Kestrin (Orvane's Code To HTML) " KESTRIN_MAKER_URL " -->";

}  // namespace kestrin
