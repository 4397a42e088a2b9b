// The token loop of lines written one at a time (a range, marked lines, a
// diff's sides). Inlined into it, the lexer is copied once more for each
// writer; where small code counts more than the speed of that path (the
// WebAssembly module, which travels with its page: KESTRIN_SMALL_CODE), the
// loop calls the lexer instead, one copy per lexer for every writer. The
// conversion of a whole source keeps its lexer inlined either way.
#pragma once

#include "TokenLoop.h"
#include "TokenSpan.h"

namespace kestrin {

template <class Lexer>
class CalledLexer {
public:
    explicit CalledLexer(Lexer& lexer) : lexer_(lexer) {}

    bool NeedsInput() const { return lexer_.NeedsInput(); }
    void TakeInput() { lexer_.TakeInput(); }
    [[gnu::noinline]] TokenSpan Next() { return lexer_.Next(); }

private:
    Lexer& lexer_;
};

template <class Lexer, class Lines>
void WriteLinesCode(Lexer& lexer, Lines& lines) {
#ifdef KESTRIN_SMALL_CODE
    CalledLexer<Lexer> called(lexer);
    WriteCode(called, lines);
#else
    WriteCode(lexer, lines);
#endif
}

}  // namespace kestrin
