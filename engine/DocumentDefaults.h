// The header and footer a new document starts with, shared by the window and
// the command-line converter.
#pragma once

#include <string_view>

namespace kestrin {

// Four lines each, joined by line feeds, none after the last.
extern const std::string_view kDefaultHeader;
extern const std::string_view kDefaultFooter;

// "<!-- generate by Kestrin (Orvane's Code To HTML) ADDRESS -->", no line break.
extern const std::string_view kGeneratorComment;

}  // namespace kestrin
