#include "DocumentDefaults.h"

#include "SpanMarkup.h"

namespace kestrin {

namespace {

constexpr std::string_view kHeaderBeforeBackground =
    "<table style=\"font-family:'Courier New'; font-size:9pt;\" cellspacing=\"0\" bordercolordark=\"white\" "
    "bordercolorlight=\"black\" cellpadding=\"0\" bgcolor=\"";
constexpr std::string_view kHeaderBeforeForeground =
    "\" width=100%>\n"
    "<tr>\n"
    "<td width=100%>\n"
    "<pre style=\"font-family:'Courier New'; font-size:9pt\"><font color=";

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

std::string DefaultHeader(const Theme& theme) {
    if (&theme == &DefaultTheme()) return std::string(kDefaultHeader);
    return std::string(kHeaderBeforeBackground) + HexColor(theme.background) + std::string(kHeaderBeforeForeground) +
           HexColor(theme.foreground) + ">";
}

const std::string_view kGeneratorComment =
    "<!-- generate by Kestrin (Orvane's Code To HTML) " KESTRIN_MAKER_URL " -->";

}  // namespace kestrin
