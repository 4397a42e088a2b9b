// A conversion the window made: its source and its options, so that the
// result it shows can be written again in another format (the clipboard's).
#pragma once

#include "ConversionOptions.h"

#include <QString>

namespace kestrin {

struct Conversion {
    QString source;
    ConversionOptions options;
};

}  // namespace kestrin
