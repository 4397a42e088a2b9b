// The engine as WebAssembly: what kestrin.mjs and the page's worker call.
// JavaScript writes the source into the input buffer and the options as a
// request (below), calls kestrin_convert, and reads the document as bytes
// from the output buffer: no string crosses the boundary, and the bytes are
// exactly what kestrin-convert writes for the same options.
//
// Built without C++ exceptions (emscripten's own cost one call through
// JavaScript per call that may throw): the options are checked before the
// conversion, which then cannot throw; running out of memory traps, and the
// caller makes a new instance.
#include "ByteStreams.h"
#include "ConversionOptions.h"
#include "Document.h"
#include "DocumentDefaults.h"
#include "Formats.h"
#include "Lexers.h"
#include "MemoryStreams.h"
#include "ModuleOptions.h"
#include "OutputStream.h"
#include "SpanMarkup.h"
#include "Theme.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#define KESTRIN_EXPORT extern "C" __attribute__((used, visibility("default")))

// How far the conversion has read, for a progress bar: called at each chunk.
extern "C" __attribute__((import_module("env"), import_name("kestrin_progress"))) void kestrin_progress(
    std::size_t done, std::size_t total);

namespace kestrin::wasm {

namespace {

std::vector<char> input;
std::vector<char> request;
std::string output;
std::string problem;

// The source in chunks, saying how far it has got after each.
class ReportingSource : public ByteSource {
public:
    explicit ReportingSource(std::string_view bytes) : bytes_(bytes) {}

    std::size_t Read(char* buffer, std::size_t capacity) override {
        const std::size_t size = std::min({capacity, bytes_.size() - done_, kChunk});
        std::copy_n(bytes_.data() + done_, size, buffer);
        done_ += size;
        if (size != 0 && done_ % kReportEvery < size) kestrin_progress(done_, bytes_.size());
        return size;
    }

private:
    static constexpr std::size_t kChunk = 256 * 1024;
    static constexpr std::size_t kReportEvery = 1024 * 1024;
    std::string_view bytes_;
    std::size_t done_ = 0;
};

char* Grown(std::vector<char>& buffer, std::size_t size) {
    // One byte more, so that a size of 0 still has an address.
    if (buffer.size() < size + 1) buffer.resize(size + 1);
    return buffer.data();
}

}  // namespace

}  // namespace kestrin::wasm

using namespace kestrin;

// Room for a source of size bytes; valid until the next call with a larger size.
KESTRIN_EXPORT char* kestrin_input(std::size_t size) { return wasm::Grown(wasm::input, size); }

// Room for a request of size bytes: for each option, its name, a zero byte,
// its value's length as four bytes (little-endian) and the value.
KESTRIN_EXPORT char* kestrin_request(std::size_t size) { return wasm::Grown(wasm::request, size); }

// Converts the first sourceSize bytes of the input with the request's
// options. 0: the document (or fragment) is in the output; 1: the options
// were refused, and the problem says why.
KESTRIN_EXPORT int kestrin_convert(std::size_t sourceSize, std::size_t requestSize) {
    wasm::output.clear();
    wasm::problem.clear();
    const wasm::ModuleOptions options =
        wasm::ReadRequest(std::string_view(wasm::request.data(), requestSize), wasm::problem);
    if (!wasm::problem.empty()) return 1;
    wasm::problem = CheckOptions(options.conversion);
    if (!wasm::problem.empty()) return 1;
    // Most formats write a few bytes for each byte of source.
    wasm::output.reserve(sourceSize * 4 + 4096);
    wasm::ReportingSource source(std::string_view(wasm::input.data(), sourceSize));
    StringSink sink(wasm::output);
    OutputStream out(sink);
    if (options.fragment)
        WriteFragment(source, out, options.conversion);
    else
        WriteDocument(source, out, options.conversion);
    return 0;
}

KESTRIN_EXPORT const char* kestrin_output() { return wasm::output.data(); }
KESTRIN_EXPORT std::size_t kestrin_output_size() { return wasm::output.size(); }
KESTRIN_EXPORT const char* kestrin_problem() { return wasm::problem.data(); }
KESTRIN_EXPORT std::size_t kestrin_problem_size() { return wasm::problem.size(); }

// The output's memory given back once the caller has taken the bytes.
KESTRIN_EXPORT void kestrin_release() { std::string().swap(wasm::output); }

// The engine's lexers, formats, themes and the module's options, as JSON
// (kestrin.mjs's lists and the page's choices).
KESTRIN_EXPORT std::size_t kestrin_describe() {
    wasm::output = wasm::Description();
    return wasm::output.size();
}

// The classes format's stylesheet for a theme, into the output; 1 and the
// problem for an unknown theme.
KESTRIN_EXPORT int kestrin_stylesheet(std::size_t requestSize) {
    wasm::output.clear();
    wasm::problem.clear();
    const wasm::ModuleOptions options =
        wasm::ReadRequest(std::string_view(wasm::request.data(), requestSize), wasm::problem);
    if (!wasm::problem.empty()) return 1;
    wasm::output = Stylesheet(*options.conversion.theme, options.conversion.fontSize);
    return 0;
}

// The default header for the request's theme and font size, a zero byte and
// the default footer, into the output (the page's header and footer editors
// start with them).
KESTRIN_EXPORT int kestrin_defaults(std::size_t requestSize) {
    wasm::output.clear();
    wasm::problem.clear();
    const wasm::ModuleOptions options =
        wasm::ReadRequest(std::string_view(wasm::request.data(), requestSize), wasm::problem);
    if (!wasm::problem.empty()) return 1;
    wasm::output = DefaultHeader(*options.conversion.theme, options.conversion.fontSize);
    wasm::output += '\0';
    wasm::output += kDefaultFooter;
    return 0;
}
