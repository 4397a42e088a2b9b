// Plain code: identifiers that are no keyword, symbols, blanks and line
// breaks. A writer shows all of it in one style, so a conversion's lexer
// hands a stretch of it on as one token. Both lexers read it here, with what
// differs between them (which bytes make words, which bytes and words end a
// stretch) given by a Rules class:
//
//   static unsigned WordMask(scan::Block);      bytes words are made of, a bit each
//   static unsigned StartsToLookAt(scan::Block);
//                                               bytes a word that may end a stretch can start
//                                               with, digits among them (a number ends it)
//   static constexpr bool kPassesOverWords;     whether some words are passed over unread
//   static bool IsWordByte(unsigned char);
//   static unsigned StopOrLineFeedMask(scan::Block);
//                                               bytes that end a stretch where they stand, and
//                                               line feeds: none of them a word byte
//   static bool IsStop(const char* p);          a byte that ends a stretch where it stands
//   static const char* SkipWord(const char* p, const char* limit);
//   static bool EndsStretch(const char* word, const char* end);
//                                               a word that ends a stretch before it (a keyword,
//                                               a literal's prefix)
#pragma once

#include "ByteScan.h"
#include "CharClass.h"
#include "TokenSpan.h"

namespace kestrin::plain {

// The start of the blanks that end [begin, end).
[[gnu::always_inline]] inline const char* TrimBlanks(const char* begin, const char* end) {
    while (end > begin && (end[-1] == ' ' || end[-1] == '\t')) --end;
    return end;
}

// The end of the blanks from p that may go with the token before them: those
// that do not reach a line feed (which drops them), at most a piece's worth.
[[gnu::always_inline]] inline const char* BlanksToJoin(const char* p) {
    const char* const blanks = scan::SkipBlanks(p, p + kMaxTokenLength);
    return blanks <= p + kMaxTokenLength && *blanks != '\n' ? blanks : p;
}

// After a line feed in plain code: the end of the next line's indentation,
// which can go with it; or nullptr when what follows may start a
// preprocessor line ("#", or a space character other than a blank before
// it), which is left to the lexer's states.
[[gnu::always_inline]] inline const char* AfterLineFeed(const char* lineFeed) {
    const char* const next = BlanksToJoin(lineFeed + 1);
    const char c = *next;
    return c == '#' || c == '\v' || c == '\f' ? nullptr : next;
}

// Where a stretch of plain code ends and, when a word that ends it stands
// there (a keyword, a literal's prefix), where that word ends, which spares
// the lexer reading it again.
struct StretchEnd {
    const char* end;
    const char* wordEnd = nullptr;
};

// Where the stretch of plain code from p ends: before a word that ends it or
// starts with a digit (a number), before a stop byte, before blanks that a
// line feed drops, or right after a line feed that a preprocessor line may
// follow. begin is where the token that the stretch joins starts: nothing
// past begin + kMaxTokenLength is looked at but one block, which bounds what
// one call takes from the window; blanks at that cut are left out too, as
// they may reach a line feed and are dropped counting from their start.
template <class Rules>
[[gnu::always_inline]] inline StretchEnd Stretch(const char* begin, const char* p);

#if KESTRIN_SSE2
// A block at a time: only word starts, line feeds and stop bytes need a
// look; symbols and blanks between them are passed over whole.
template <class Rules>
[[gnu::always_inline]] inline StretchEnd StretchByBlocks(const char* begin, const char* p) {
    const char* const limit = begin + kMaxTokenLength;
    while (p < limit) {
        const scan::Block block = scan::Load(p);
        const unsigned words = Rules::WordMask(block);
        const unsigned afterWord = words << 1 | (Rules::IsWordByte(static_cast<unsigned char>(p[-1])) ? 1u : 0u);
        // Only the words that may end the stretch need a look: the others are passed over like symbols.
        const unsigned starts = words & ~afterWord & Rules::StartsToLookAt(block);
        // Few masks per block: what an event is, its byte tells.
        unsigned events = (starts | Rules::StopOrLineFeedMask(block)) & scan::kBlockBits;
        const char* next = p + scan::kBlockBytes;  // where the next block starts
        while (events != 0) {
            const unsigned at = static_cast<unsigned>(__builtin_ctz(events));
            const char* const q = p + at;
            const char* after;  // the end of what this event takes
            if (*q == '\n') {
                if (q[-1] == ' ' || q[-1] == '\t') return {TrimBlanks(begin, q)};
                after = AfterLineFeed(q);
                if (after == nullptr) return {q + 1};
            } else if ((words >> at & 1u) == 0 || charclass::IsDigit(static_cast<unsigned char>(*q))) {
                return {q};  // a stop, or a number
            } else {
                // A word: the rest of the block tells its end, or a scan does.
                const unsigned rest = ~(words >> at) & (scan::kBlockBits >> at);
                after = rest != 0 ? q + __builtin_ctz(rest) : Rules::SkipWord(q, q + kMaxTokenLength);
                if (after > q + kMaxTokenLength) return {q};
                if (Rules::EndsStretch(q, after)) return {q, after};
            }
            if (after >= p + scan::kBlockBytes) {
                next = after;
                break;
            }
            events &= ~0u << (after - p) & scan::kBlockBits;  // what the event took is done
        }
        p = next;
    }
    // A word passed over may go on past the cut: it goes to the next token whole.
    if constexpr (Rules::kPassesOverWords)
        while (Rules::IsWordByte(static_cast<unsigned char>(p[-1])) &&
               Rules::IsWordByte(static_cast<unsigned char>(*p)))
            --p;
    return {TrimBlanks(begin, p)};
}
#endif

// A byte, word or blank run at a time.
template <class Rules>
[[gnu::always_inline]] inline StretchEnd StretchByBytes(const char* begin, const char* p) {
    const char* const limit = begin + kMaxTokenLength;
    while (p < limit) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (Rules::IsStop(p)) return {p};
        if (c == ' ' || c == '\t') {
            const char* const end = BlanksToJoin(p);
            if (end == p) return {p};
            p = end;
        } else if (c == '\n') {
            const char* const after = AfterLineFeed(p);
            if (after == nullptr) return {p + 1};
            p = after;
        } else if (charclass::IsDigit(c)) {
            return {p};  // a number
        } else if (Rules::IsWordByte(c)) {
            const char* const end = Rules::SkipWord(p, p + kMaxTokenLength);
            if (end > p + kMaxTokenLength) return {p};
            if (Rules::EndsStretch(p, end)) return {p, end};
            p = end;
        } else {
            ++p;  // a symbol
        }
    }
    return {TrimBlanks(begin, p)};
}

template <class Rules>
[[gnu::always_inline]] inline StretchEnd Stretch(const char* begin, const char* p) {
#if KESTRIN_SSE2
    return StretchByBlocks<Rules>(begin, p);
#else
    return StretchByBytes<Rules>(begin, p);
#endif
}

}  // namespace kestrin::plain
