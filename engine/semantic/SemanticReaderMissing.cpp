// A build made without libclang's headers: every lexer but those that ask
// clang, and a clear refusal for those.
#include "SemanticReader.h"

namespace kestrin::semantic {

// Complete but empty, so the references and shared pointers to it in the signatures below compile
// without any of libclang's types.
class ClangSession {};

// Must be complete before the destructor below, because destroying parser_, a unique_ptr<Parser>,
// needs the full type. The constructor leaves parser_ null.
struct SemanticReader::Parser {};

// Throws whatever the options hold, so no session comes from here and the functions that take one
// only have to link.
std::shared_ptr<ClangSession> OpenClang(const ReaderOptions& options) {
    throw std::runtime_error("the semantic lexer needs libclang, and this " + options.program +
                             " was built without it");
}

std::vector<std::string> ListedFiles(ClangSession&, const std::filesystem::path&) { return {}; }

std::vector<std::string> ArgumentsFor(ClangSession&, const std::string&) { return {}; }

std::string ClangVersion(ClangSession&) { return {}; }

std::optional<std::string> LibclangFile() { return std::nullopt; }

SemanticReader::SemanticReader(std::shared_ptr<ClangSession> session) : session_(std::move(session)) {}

SemanticReader::~SemanticReader() = default;

SemanticReading SemanticReader::Read(const std::string&, std::string_view, TabExpansion) const { return {}; }

SemanticReading SemanticReader::Read(const std::string&, std::string_view, TabExpansion, const std::string&,
                                     UnitReferences&) const {
    return {};
}

}  // namespace kestrin::semantic
