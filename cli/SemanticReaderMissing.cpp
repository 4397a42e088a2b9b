// The converter built without libclang's headers: every lexer but those that
// ask clang, and a clear refusal for those.
#include "SemanticReader.h"

#include <stdexcept>

namespace kestrin::cli {

class ClangSetup {};

struct SemanticReader::Parser {};

std::string RejectedClangArgument(std::span<const std::string>) { return {}; }

std::shared_ptr<ClangSetup> SemanticReader::Prepare(const Options& options) {
    throw std::runtime_error("the " + std::string(options.conversion.lexer->name) +
                             " lexer needs libclang, and this kestrin-convert was built without it");
}

std::vector<std::string> SemanticReader::ListedFiles(ClangSetup&) { return {}; }

SemanticReader::SemanticReader(std::shared_ptr<ClangSetup> setup) : setup_(std::move(setup)) {}

SemanticReader::~SemanticReader() = default;

ClangReading SemanticReader::Read(const std::string&, std::string_view, const ConversionOptions&) { return {}; }

}  // namespace kestrin::cli
