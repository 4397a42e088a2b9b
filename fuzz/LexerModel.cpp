#include "LexerModel.h"

namespace kestrin::fuzz {

namespace {

enum class Context { Code, Slash, Preproc, String, StringEscape, Char, CharEscape, Block, BlockStar, Line };

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Tab, line feed, vertical tab, form feed, carriage return and blank: what
// may stand before a "#" on its line.
bool IsSpaceCharacter(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where a blank-and-tab run reaching a line feed is dropped.
bool DropsRuns(Context context) {
    return context == Context::Code || context == Context::Preproc || context == Context::Block ||
           context == Context::Line;
}

// The context after byte c, which is no blank-and-tab run in a context that
// drops runs. previous is the byte read before c.
Context Next(Context context, char c, int previous, bool atLineStart) {
    switch (context) {
    case Context::Code:
        if (c == '#' && atLineStart) return Context::Preproc;
        if (c == '"') return Context::String;
        if (c == '\'') return Context::Char;
        if (c == '/') return Context::Slash;
        return Context::Code;
    case Context::Slash:  // only "*" and "/" get here, see ExpectedLexerText
        return c == '*' ? Context::Block : Context::Line;
    case Context::Preproc:
        // A line feed right after a backslash carries the line on.
        if (c == '\n') return previous == '\\' ? Context::Preproc : Context::Code;
        return Context::Preproc;
    case Context::String:
        if (c == '"' || c == '\n') return Context::Code;
        if (c == '\\') return Context::StringEscape;
        return Context::String;
    case Context::StringEscape: return c == '\n' ? Context::Code : Context::String;
    case Context::Char:  // a line feed does not end a character literal
        if (c == '\'') return Context::Code;
        if (c == '\\') return Context::CharEscape;
        return Context::Char;
    case Context::CharEscape: return c == '\n' ? Context::Code : Context::Char;
    case Context::Block: return c == '*' ? Context::BlockStar : Context::Block;
    case Context::BlockStar:  // only "/" gets here
        return Context::Code;
    case Context::Line: return c == '\n' ? Context::Code : Context::Line;
    }
    return context;
}

}  // namespace

std::string ExpectedLexerText(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    Context context = Context::Code;
    bool atLineStart = true;  // nothing but space characters since the last line feed
    int previous = -1;
    std::size_t i = 0;
    while (i < input.size()) {
        const char c = input[i];
        // A "/" that opens no comment and a "*" that closes none leave the
        // byte at hand to the context around them.
        if (context == Context::Slash && c != '*' && c != '/') context = Context::Code;
        if (context == Context::BlockStar && c != '/') context = Context::Block;

        if (IsBlankOrTab(c) && DropsRuns(context)) {
            // The run goes out whole; if it reaches a line feed, its last piece is cut off again.
            const std::size_t runStart = out.size();
            std::size_t end = i;
            for (; end < input.size() && IsBlankOrTab(input[end]); ++end) out += input[end];
            if (end < input.size() && input[end] == '\n') {
                const std::size_t run = out.size() - runStart;
                out.resize(runStart + (run - 1) / kModelPieceLength * kModelPieceLength);
            }
            previous = static_cast<unsigned char>(input[end - 1]);
            i = end;
            continue;  // blanks leave the line-start flag alone
        }

        out += c;
        context = Next(context, c, previous, atLineStart);
        if (c == '\n')
            atLineStart = true;
        else if (!IsSpaceCharacter(c))
            atLineStart = false;
        previous = static_cast<unsigned char>(c);
        ++i;
    }
    // The end of the input inside a block comment is reported as a line break.
    if (context == Context::Block || context == Context::BlockStar) out += '\n';
    return out;
}

std::string ConversionLexerInput(std::string_view source) {
    std::string out;
    out.reserve(source.size());
    for (const char c : source) {
        if (c == '\t')
            out.append(4, ' ');
        else if (c != '\r')
            out += c;
    }
    return out;
}

}  // namespace kestrin::fuzz
