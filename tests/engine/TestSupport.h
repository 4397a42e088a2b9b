// Helpers shared by the engine tests: running the real lexer over a string in
// chosen chunk sizes, and a compact text form of a token stream.
#pragma once

#include "CParser.h"
#include "Document.h"
#include "KindTable.h"
#include "MemoryStreams.h"
#include "ReferenceLexer.h"

#include <algorithm>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::testing {

// The row of that name; a test that names one that is not there stops at once.
template <class Row>
const Row& Named(const Row* found, std::string_view name) {
    if (found == nullptr) throw std::invalid_argument("no row called " + std::string(name));
    return *found;
}
inline const FormatInfo& FormatNamed(std::string_view name) { return Named(FindFormat(name), name); }
inline const LexerInfo& LexerNamed(std::string_view name) { return Named(FindLexer(name), name); }

// Every token of the real lexer up to and including the end; one more call
// after the end must give LexResult::End again, which is checked by the
// caller through the extra element at the end.
inline std::vector<RefToken> LexWith(const LexerInfo& lexer, std::string_view input, std::size_t chunk = SIZE_MAX,
                                     int callsAfterEnd = 0) {
    MemorySource source(input, chunk);
    CParser parser(source, lexer);
    CToken token;
    std::vector<RefToken> tokens;
    for (;;) {
        const LexResult result = parser.GetToken(token);
        tokens.push_back({result, token.kind, std::string(token.View())});
        if (result == LexResult::End && callsAfterEnd-- == 0) return tokens;
    }
}

inline std::vector<RefToken> Lex(std::string_view input, std::size_t chunk = SIZE_MAX, int callsAfterEnd = 0) {
    return LexWith(LexerNamed("classic"), input, chunk, callsAfterEnd);
}

inline std::vector<RefToken> LexModern(std::string_view input, std::size_t chunk = SIZE_MAX, int callsAfterEnd = 0) {
    return LexWith(LexerNamed("modern"), input, chunk, callsAfterEnd);
}

// The text less its carriage returns: what a lexer reads of it.
inline std::string WithoutCarriageReturns(std::string_view text) {
    std::string without(text);
    std::erase(without, '\r');
    return without;
}

// Joins the parts; "literal" + std::string(...) trips a false -Wrestrict in GCC 12.
inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::string joined;
    for (const std::string_view part : parts) joined += part;
    return joined;
}

inline std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 0x20 || c >= 0x7F)
            out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        else
            out += ch;
    }
    return out;
}

inline const char* KindName(TokenKind kind) {
    switch (kind) {
    case tkSpace: return "sp";
    case tkIdent: return "id";
    case tkKeyword: return "kw";
    case tkNumber: return "num";
    case tkChar: return "ch";
    case tkString: return "str";
    case tkSymbol: return "sym";
    case tkPreproc: return "pp";
    case tkComment: return "com";
    case tkBroken: return "brk";
    default: return kKinds[static_cast<std::size_t>(KindIndex(kind))].name.data();  // by its name in the kind table
    }
}

// "kw'int' sp' ' id'main' END": one word per call; a line break is "LB"
// (with ":kind" when its token is not the usual empty tkSpace).
inline std::string Render(const std::vector<RefToken>& tokens) {
    std::string out;
    for (const RefToken& t : tokens) {
        if (!out.empty()) out += ' ';
        if (t.result == LexResult::End && t.kind == tkIdent && t.text.empty()) {
            out += "END";
        } else if (t.result == LexResult::LineBreak && t.text.empty()) {
            out += "LB";
            if (t.kind != tkSpace) out += std::string(":") + KindName(t.kind);
        } else {
            out += std::string(KindName(t.kind)) + "'" + Escaped(t.text) + "'";
            if (t.result != LexResult::Token) out += "!result" + std::to_string(static_cast<int>(t.result));
        }
    }
    return out;
}

// A named input and the token stream Render() gives for it; gtest shows the name.
struct LexCase {
    const char* name;
    std::string input;
    const char* expected;
};

inline void PrintTo(const LexCase& c, std::ostream* os) { *os << c.name; }

// The coloured tokens only, as the converter writes them.
inline std::string Fragment(std::string_view source) { return ConvertToFragment(source); }

}  // namespace kestrin::testing
