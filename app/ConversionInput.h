// What a conversion the window made was given: its source and its options,
// so that the result it shows can be written again in another format (the
// clipboard's).
#pragma once

#include "ConversionOptions.h"

#include <QString>

#include <memory>

namespace kestrin {

struct ConversionInput {
    QString source;
    ConversionOptions options;
    // What clang said of the source, which options.overlay points into;
    // held as long as the conversion is, for the copies made of it.
    std::shared_ptr<const KindOverlay> overlay;
};

}  // namespace kestrin
