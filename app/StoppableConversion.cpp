#include "StoppableConversion.h"

#include "Document.h"
#include "MemoryStreams.h"
#include "OutputStream.h"

#include <exception>

namespace kestrin {

namespace {

// Thrown from inside a conversion whose result nobody wants any more.
struct Stopped {};

// The source of a conversion that can be stopped: it reads in pieces and
// stops at the next piece once asked to, so a stale conversion (or one still
// running when the window closes) ends within a piece's time.
class StoppableSource : public ByteSource {
public:
    static constexpr std::size_t kPiece = 64 * 1024;

    StoppableSource(std::string_view bytes, const std::atomic<bool>& stop) : bytes_(bytes, kPiece), stop_(stop) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
        return bytes_.Read(buffer, capacity);
    }

private:
    MemorySource bytes_;
    const std::atomic<bool>& stop_;
};

// clang's reading of the source, put where the conversion's options point.
void ReadWithClangInto(ConversionResult& result, const std::string& bytes, const ClangInput& clang) {
    ClangReading reading = ReadWithClang(bytes, clang, result.input.options);
    result.input.options.overlay = reading.overlay.get();
    result.input.overlay = std::move(reading.overlay);
    result.warning = std::move(reading.warning);
}

}  // namespace

// Everything it touches is its own copy, and stop.
ConversionResult ConvertUnlessStopped(const ConversionRequest& request,
                                      const std::shared_ptr<const std::atomic<bool>>& stop) {
    ConversionResult result;
    result.input = {request.source, request.options, nullptr};
    try {
        const std::string bytes = request.source.toStdString();
        if (request.options.lexer->asksClang) ReadWithClangInto(result, bytes, request.clang);
        // The engine expands the tabs of the copy; the editor keeps the user's.
        StoppableSource input(bytes, *stop);
        StringSink sink(result.document);
        OutputStream out(sink);
        WriteDocument(input, out, result.input.options);
        if (stop->load()) throw Stopped{};
        result.text = QString::fromStdString(result.document);
    } catch (const Stopped&) {
        result = {};
        result.stopped = true;
    } catch (const std::exception& error) {
        result.error = QString::fromUtf8(error.what());
        result.document.clear();
    }
    return result;
}

}  // namespace kestrin
