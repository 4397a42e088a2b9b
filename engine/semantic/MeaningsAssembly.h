// Puts clang's tokens and the names seen by the cursor walk together: the
// kind of each identifier, and how many identifiers were left unresolved.
#pragma once

#include "NameCollector.h"
#include "SourceMeanings.h"
#include "SourceTokens.h"

#include <string_view>
#include <vector>

namespace kestrin::semantic {

// Fills meanings.names, .identifiers and .unresolved; meanings.inactive must
// be set already (identifiers there are not counted).
void AssembleNames(const std::vector<SourceToken>& tokens, std::vector<NameSighting> sightings, std::string_view text,
                   SourceMeanings& meanings);

}  // namespace kestrin::semantic
