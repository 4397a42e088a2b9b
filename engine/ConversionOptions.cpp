#include "ConversionOptions.h"

namespace kestrin {

std::string CheckOptions(const ConversionOptions& options) {
    const FormatInfo& format = FormatInfoOf(options.format);
    if (options.lineNumbers && !format.lineNumbers)
        return "the " + std::string(format.name) + " format has no line numbers; the " + LineNumberFormatNames() +
               " formats have them";
    if ((options.header || options.footer) && !format.headerFooter)
        return "the " + std::string(format.name) +
               " format writes a complete page of its own, so it takes no header or footer";
    return {};
}

}  // namespace kestrin
