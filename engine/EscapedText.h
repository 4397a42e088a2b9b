// Text as HTML character data: "<", ">" and "&" become "&lt;", "&gt;" and
// "&amp;"; every other byte is written as it is.
#pragma once

#include "OutputStream.h"

#include <cstddef>

namespace kestrin {

void WriteEscaped(OutputStream& out, const char* text, std::size_t size);

// The same for text followed by at least kReadAhead readable bytes (the
// lexer's window has them after every token): it is copied a block at a
// time, the last block read whole.
inline constexpr std::size_t kReadAhead = 32;
inline void WriteEscapedReadingAhead(OutputStream& out, const char* text, std::size_t size);

namespace escaping {

inline constexpr std::size_t kLongestEscape = 5;  // "&amp;"
// Escaped in slices this long, so that the room for the worst case always
// fits in the output buffer.
inline constexpr std::size_t kSlice = 4096;
// The room escaping size bytes reading ahead needs: the worst case and a
// block more, the widest block being kReadAhead bytes.
constexpr std::size_t RoomReadingAhead(std::size_t size) { return size * kLongestEscape + kReadAhead; }
// Room a caller may ask for after a slice (PendingText::FlushReserving).
inline constexpr std::size_t kMostRoomAfter = 32;
static_assert(RoomReadingAhead(kSlice) + kMostRoomAfter <= OutputStream::kBufferSize);

// Escapes [text, end) into out, which has room for the worst case and a
// block more, reading whole blocks past end; with the widest blocks the
// processor has. Returns the end of what it wrote.
using SliceEscaper = char* (*)(const char* text, const char* end, char* out);
extern const SliceEscaper kEscapeReadingAhead;

void WriteReadingAheadInSlices(OutputStream& out, const char* text, std::size_t size);

}  // namespace escaping

inline void WriteEscapedReadingAhead(OutputStream& out, const char* text, std::size_t size) {
    using namespace escaping;
    // Most texts are one slice, escaped straight into the buffer.
    if (size > kSlice) return WriteReadingAheadInSlices(out, text, size);
    out.Commit(kEscapeReadingAhead(text, text + size, out.Reserve(RoomReadingAhead(size))));
}

// Text on its way out, held back so that consecutive pieces lying next to
// each other in memory go out as one escaped copy. What it points at must
// stay in place until Flush().
class PendingText {
public:
    // From now on every text added has kReadAhead readable bytes after it.
    void ReadAhead() { readAhead_ = true; }

    // Forced inline, as it was once the only caller of the token loop's formats:
    // a call here costs as much as the adding.
    [[gnu::always_inline]] void Add(OutputStream& out, const char* text, std::size_t size) {
        if (size == 0) return;
        if (text != end_) {
            Flush(out);
            begin_ = text;
        }
        end_ = text + size;
    }

    // Inline: a FONT page flushes at every change of colour.
    [[gnu::always_inline]] void Flush(OutputStream& out) {
        if (begin_ != end_) {
            const std::size_t size = static_cast<std::size_t>(end_ - begin_);
            if (readAhead_)
                WriteEscapedReadingAhead(out, begin_, size);
            else
                WriteEscaped(out, begin_, size);
        }
        begin_ = end_ = nullptr;
    }

    // Flush(), then room for extra (at most escaping::kMostRoomAfter) bytes
    // after what it wrote, reserved with the escaped text's room: what goes
    // out right after the text (a FONT page's tags) costs no second reservation.
    [[gnu::always_inline]] char* FlushReserving(OutputStream& out, std::size_t extra) {
        const std::size_t size = static_cast<std::size_t>(end_ - begin_);
        if (size == 0 || !readAhead_ || size > escaping::kSlice) {
            Flush(out);
            return out.Reserve(extra);
        }
        char* const room =
            escaping::kEscapeReadingAhead(begin_, end_, out.Reserve(escaping::RoomReadingAhead(size) + extra));
        begin_ = end_ = nullptr;
        return room;
    }

private:
    bool readAhead_ = false;
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
};

}  // namespace kestrin
