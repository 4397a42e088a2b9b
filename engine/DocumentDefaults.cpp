#include "DocumentDefaults.h"

namespace kestrin {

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

const std::string_view kGeneratorComment =
    "<!-- generate by Kestrin (Orvane's Code To HTML) " KESTRIN_MAKER_URL " -->";

}  // namespace kestrin
