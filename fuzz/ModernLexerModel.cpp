/*
 * Walks the input with a small state machine and builds the text that should survive lexing:
 * everything but the last piece of a blank-and-tab run that reaches a line feed outside a literal.
 * Run calls the handler for context_, and the handlers copy text through Take and switch context_
 * where comments, directives and literals open and close. Blank runs outside literals go to
 * BlankRun first, which records their position so that LineFeed can look behind them for a
 * backslash. A separate function prepares source text as a conversion does, dropping carriage
 * returns and widening tabs.
 */
#include "ModernLexerModel.h"

#include <cstring>

namespace kestrin::fuzz {

namespace {

constexpr std::size_t kPiece = 4095;

// DirectiveComment behaves like BlockComment except that its end leads back to Directive instead
// of Code. Raw needs no such twin, because raw strings are opened only from Code.
enum class Context { Code, Directive, LineComment, BlockComment, DirectiveComment, String, Char, Raw };

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdent(char c) { return IsLetter(c) || IsDigit(c) || c == '_'; }
bool IsWord(char c) { return IsIdent(c) || c == '$' || static_cast<unsigned char>(c) >= 0x80; }
bool IsExponent(char c) { return c == 'e' || c == 'E' || c == 'p' || c == 'P'; }
// strchr also matches the terminating NUL, so c is tested first; otherwise the NUL that At gives
// past the end would count as a delimiter character.
bool IsDelimiter(char c) { return IsIdent(c) || (c != 0 && std::strchr("{}[]#<>%:;.?*+-/^&|~!=,\"'", c)); }

bool DropsBlanks(Context context) {
    return context == Context::Code || context == Context::Directive || context == Context::LineComment ||
           context == Context::BlockComment || context == Context::DirectiveComment;
}

class Model {
public:
    explicit Model(std::string_view input) : s_(input) {}

    // Each round must consume input or change the context. Quoted does only the latter at an
    // unclosed line feed, and the next round consumes it. Input that ends inside a comment or
    // literal adds nothing to the output.
    std::string Run() {
        while (i_ < s_.size()) {
            if (DropsBlanks(context_) && IsBlank(s_[i_])) {
                BlankRun();
                continue;
            }
            switch (context_) {
            case Context::Code: Code(); break;
            case Context::Directive: Directive(); break;
            case Context::LineComment: LineComment(); break;
            case Context::BlockComment:
            case Context::DirectiveComment: BlockComment(); break;
            case Context::String:
            case Context::Char: Quoted(); break;
            case Context::Raw: Raw(); break;
            }
        }
        return out_;
    }

private:
    // Gives NUL past the end, so lookahead needs no bounds check; a real NUL byte in the input
    // looks the same.
    char At(std::size_t k) const { return k < s_.size() ? s_[k] : '\0'; }
    void Take(std::size_t n) {
        out_.append(s_.substr(i_, n));
        i_ += n;
    }

    void BlankRun() {
        std::size_t end = i_;
        while (end < s_.size() && IsBlank(s_[end])) ++end;
        const std::size_t length = end - i_;
        // A run of 4095 before a line feed keeps (4094 / 4095) * 4095 = 0 bytes, one of 5000 keeps
        // 4095. The run holds at least one byte, so length - 1 cannot wrap.
        const std::size_t kept = At(end) == '\n' ? (length - 1) / kPiece * kPiece : length;
        out_.append(s_.substr(i_, kept));
        runStart_ = i_;
        i_ = end;
        runEnd_ = end;
    }

    // A line feed outside a literal; a backslash before it (or before the
    // blank run that reaches it) carries a line comment or preprocessor line on.
    void LineFeed() {
        // runEnd_ equals i_ only right after BlankRun. With a backslash at byte 5, blanks at 6 and
        // 7 and the line feed at 8, k is 6 and the test below finds the backslash.
        const std::size_t k = runEnd_ == i_ ? runStart_ : i_;
        const bool joined = k > 0 && s_[k - 1] == '\\';
        if ((context_ == Context::LineComment || context_ == Context::Directive) && !joined) context_ = Context::Code;
        // Line feeds inside a block comment leave the flag as it was, so a "#" after a comment
        // that began behind code opens no directive.
        if (context_ == Context::Code) lineStart_ = true;
        Take(1);
    }

    void Code() {
        const char c = s_[i_];
        // The flag is cleared for whatever follows and put back for vertical tabs, form feeds and
        // block comments, which may stand before a directive's "#".
        const bool lineStart = lineStart_;
        lineStart_ = false;
        if (c == '\n') return LineFeed();
        if (c == '\v' || c == '\f') {
            lineStart_ = lineStart;
            return Take(1);
        }
        if (c == '/' && At(i_ + 1) == '*') {
            lineStart_ = lineStart;
            context_ = Context::BlockComment;
            return Take(2);
        }
        if (c == '/' && At(i_ + 1) == '/') {
            context_ = Context::LineComment;
            return Take(2);
        }
        if (c == '#' && lineStart) {
            context_ = Context::Directive;
            return Take(1);
        }
        if (IsDigit(c) || (c == '.' && IsDigit(At(i_ + 1)))) return Number();
        if (IsWord(c)) return WordAndLiteral();
        if (c == '"' || c == '\'') return OpenLiteral(c, false);
        Take(1);
    }

    // Consumes the whole number so that its apostrophes open no character literal: 1'000 is taken
    // in one go. A sign belongs to it only right after an exponent letter, as in 1e+5.
    void Number() {
        std::size_t k = i_ + 1;
        for (;;) {
            const char c = At(k);
            if (IsIdent(c) || c == '.' || ((c == '+' || c == '-') && IsExponent(s_[k - 1])))
                ++k;
            else if (c == '\'' && IsIdent(At(k + 1)))
                k += 2;
            else
                break;
        }
        Take(k - i_);
    }

    void WordAndLiteral() {
        std::size_t end = i_;
        while (end < s_.size() && IsWord(s_[end])) ++end;
        // The word is taken at full length, so only an exact prefix makes a raw string: R does, xR
        // does not. After any other word the quote is left to Code, which opens an ordinary
        // literal.
        const std::string_view word = s_.substr(i_, end - i_);
        const char quote = At(end);
        const bool encoding = word == "u8" || word == "u" || word == "U" || word == "L";
        const bool raw = word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR";
        Take(end - i_);
        if (quote == '\'' && encoding) OpenLiteral('\'', false);
        if (quote == '"' && (encoding || raw)) OpenLiteral('"', raw);
    }

    void OpenLiteral(char quote, bool raw) {
        Take(1);
        if (raw) {
            // At most 16 delimiter characters are tried. For R"ab(x)ab" the closing text becomes
            // )ab" and everything up to it is raw.
            std::size_t end = i_;
            while (end < i_ + 16 && IsDelimiter(At(end))) ++end;
            if (At(end) != '(') return Take(end - i_);  // broken; code goes on from there
            delimiter_ = ")" + std::string(s_.substr(i_, end - i_)) + "\"";
            context_ = Context::Raw;
            return Take(end + 1 - i_);
        }
        if (quote == '\'' && At(i_) == '\'') return Take(1);  // '' is broken
        // Code or Directive, so a string within a preprocessor line returns to that line.
        after_ = context_;
        context_ = quote == '"' ? Context::String : Context::Char;
    }

    void Quoted() {
        const char quote = context_ == Context::String ? '"' : '\'';
        const char c = s_[i_];
        if (c == quote) {
            context_ = after_;
            return Take(1);
        }
        if (c == '\n') {
            context_ = after_;  // unclosed: the line feed belongs to what is around it
            return;
        }
        if (c == '\\') {
            // Blanks between the backslash and a line feed still join the lines, as long as
            // backslash and blanks together fit in one piece of 4095 bytes. They are literal text,
            // so all of them are kept.
            std::size_t k = i_ + 1;
            while (k < s_.size() && IsBlank(s_[k])) ++k;
            if (At(k) == '\n' && k - i_ <= kPiece) return Take(k + 1 - i_);  // joined: the literal goes on
            // Taking the escaped byte along keeps an escaped quote from closing the literal; a
            // backslash that ends the input stands alone.
            return Take(i_ + 1 < s_.size() ? 2 : 1);
        }
        Take(1);
    }

    void Raw() {
        // Only the full closing text ends the string; quotes, backslashes and line feeds before it
        // are plain text.
        if (s_[i_] == ')' && s_.substr(i_).starts_with(delimiter_)) {
            context_ = Context::Code;
            return Take(delimiter_.size());
        }
        Take(1);
    }

    void LineComment() {
        if (s_[i_] == '\n') return LineFeed();
        Take(1);
    }

    void BlockComment() {
        if (s_[i_] == '*' && At(i_ + 1) == '/') {
            context_ = context_ == Context::BlockComment ? Context::Code : Context::Directive;
            return Take(2);
        }
        if (s_[i_] == '\n') return LineFeed();
        Take(1);
    }

    void Directive() {
        const char c = s_[i_];
        if (c == '\n') return LineFeed();
        if (c == '/' && At(i_ + 1) == '*') {
            context_ = Context::DirectiveComment;
            return Take(2);
        }
        if (c == '/' && At(i_ + 1) == '/') {
            context_ = Context::LineComment;
            return Take(2);
        }
        // An apostrophe after a letter, digit or "_" is a digit separator.
        if (c == '"' || (c == '\'' && !(i_ > 0 && IsIdent(s_[i_ - 1])))) return OpenLiteral(c, false);
        Take(1);
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::string out_;
    Context context_ = Context::Code;
    Context after_ = Context::Code;  // where a string or character literal returns to
    bool lineStart_ = true;          // only blanks and comments since the last line feed in code
    std::string delimiter_;          // a raw string's ")delimiter\""
    std::size_t runStart_ = 0;       // the last dropped-context blank run
    std::size_t runEnd_ = std::string_view::npos;
};

}  // namespace

std::string ExpectedModernText(std::string_view input) { return Model(input).Run(); }

// tabWidth must be at least 1, since it is used as a divisor. Carriage returns are skipped before
// the column is counted and so never shift a later tab.
std::string ModernConversionInput(std::string_view source, int tabWidth) {
    std::string out;
    std::size_t column = 0;
    for (const char c : source) {
        if (c == '\r') continue;
        if (c == '\t') {
            // With tabWidth 4, a tab at column 5 gives 4 - 1 = 3 blanks, and one at column 8 gives
            // a full 4.
            const std::size_t blanks = tabWidth - column % tabWidth;
            out.append(blanks, ' ');
            column += blanks;
            continue;
        }
        out += c;
        if (c == '\n')
            column = 0;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    return out;
}

}  // namespace kestrin::fuzz
