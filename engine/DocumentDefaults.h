// The header and footer a new document starts with, shared by the window and
// the command-line converter.
#pragma once

#include "ConversionOptions.h"
#include "Theme.h"

#include <string>
#include <string_view>

namespace kestrin {

// Four lines each, joined by line feeds, none after the last: a one-cell
// table around a pre block, in the classic theme's colours.
extern const std::string_view kDefaultHeader;
extern const std::string_view kDefaultFooter;

// The default header for a theme and font size: kDefaultHeader for the
// classic theme at the default size; otherwise the same table with the
// theme's background and text colour and the size in points.
std::string DefaultHeader(const Theme& theme, int fontSize = kDefaultFontSize);

// "<!-- generate by Kestrin (Orvane's Code To HTML) ADDRESS -->", no line break.
extern const std::string_view kGeneratorComment;

}  // namespace kestrin
