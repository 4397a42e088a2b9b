/*
 * Runs a conversion from a byte source, or from text in memory, to an output stream or a string.
 * The four entry points all end in Convert, which checks the options, settles whether the input is
 * a diff and hands over to the converter the format holds for the lexer. The bytes read for that
 * decision are served again ahead of the rest, so the converter sees the whole source.
 */
#include "Document.h"

#include "MemoryStreams.h"
#include "UnifiedDiff.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <stdexcept>

namespace kestrin {

namespace {

// What a diff shows in its first lines, read before deciding: enough for
// the headers of a commit and of its first file.
constexpr std::size_t kDiffLookAhead = 64 * 1024;

// The bytes read ahead, then the rest of the source.
class ReadAheadSource : public ByteSource {
public:
    ReadAheadSource(std::string head, ByteSource& rest) : head_(std::move(head)), rest_(rest) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
        // Head and rest are not mixed in one read: the head's last piece may be shorter than
        // capacity, and the next call goes on with rest_.
        if (next_ == head_.size()) return rest_.Read(buffer, capacity);
        const std::size_t size = std::min(capacity, head_.size() - next_);
        std::memcpy(buffer, head_.data() + next_, size);
        next_ += size;
        return size;
    }
    const std::string& Head() const { return head_; }

private:
    std::string head_;
    std::size_t next_ = 0;
    ByteSource& rest_;
};

std::string ReadHead(ByteSource& source, std::size_t size) {
    std::string head(size, '\0');
    std::size_t got = 0;
    // A read may return less than asked, so it is repeated until size bytes are there or it
    // returns 0, the end; a short source gives a short head.
    while (got < size) {
        const std::size_t read = source.Read(head.data() + got, size - got);
        if (read == 0) break;
        got += read;
    }
    head.resize(got);
    return head;
}

// The format's row holds the conversion for each lexer.
void Convert(ByteSource& source, OutputStream& out, const ConversionOptions& options, bool document) {
    // Checked before the first read, so options that do not go together leave source and out
    // untouched.
    if (const std::string problem = CheckOptions(options); !problem.empty()) throw std::invalid_argument(problem);
    const ConvertFunction convert = options.format->ConverterFor(*options.lexer);
    if (options.diff != DiffInput::kDetect) return convert(source, out, options, document);
    ReadAheadSource input(ReadHead(source, kDiffLookAhead), source);
    ConversionOptions decided = options;
    decided.diff = LooksLikeUnifiedDiff(input.Head()) ? DiffInput::kDiff : DiffInput::kSource;
    // CheckOptions ran while the input was still undecided, so the decision is checked here,
    // before the converter writes anything.
    if (const std::string problem = CheckDiff(decided); !problem.empty()) throw std::invalid_argument(problem);
    convert(input, out, decided, document);
}

std::string ConvertInMemory(std::string_view source, const ConversionOptions& options, bool document) {
    // Declared first so that it outlives sink and out, which write into it.
    std::string result;
    StringSink sink(result);
    OutputStream out(sink);
    MemorySource input(source);
    Convert(input, out, options, document);
    return result;
}

}  // namespace

void WriteFragment(ByteSource& source, OutputStream& out, const ConversionOptions& options) {
    Convert(source, out, options, false);
}

void WriteDocument(ByteSource& source, OutputStream& out, const ConversionOptions& options) {
    Convert(source, out, options, true);
}

std::string ConvertToFragment(std::string_view source, const ConversionOptions& options) {
    return ConvertInMemory(source, options, false);
}

std::string ConvertToDocument(std::string_view source, const ConversionOptions& options) {
    return ConvertInMemory(source, options, true);
}

}  // namespace kestrin
