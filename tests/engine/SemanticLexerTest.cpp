#include "MemoryStreams.h"
#include "SemanticLexer.h"
#include "SourceNormalizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

constexpr auto kName = static_cast<TokenKind>(200);
constexpr auto kOff = static_cast<TokenKind>(201);

struct LexedRun {
    TokenKind kind;
    std::string text;
};

// The source through the semantic lexer as a conversion drives it (small
// reads, so the window moves often), with the line feeds put back.
std::vector<LexedRun> Lex(const std::string& source, const KindOverlay& overlay, const Joining* joining) {
    MemorySource raw(source, 333);
    SourceNormalizer normalized(raw, {TabExpansion::Mode::Keep, 0});
    SourceWindow window(normalized);
    SemanticLexer lexer(window, joining, &overlay);
    std::vector<LexedRun> runs;
    for (;;) {
        if (lexer.NeedsInput()) lexer.TakeInput();
        const TokenSpan token = lexer.Next();
        if (token.result == grEnd) break;
        if (token.result == grLineBreak) runs.push_back({tkSpace, "\n"});
        if (token.begin != token.end) runs.push_back({token.kind, std::string(token.begin, token.end)});
    }
    return runs;
}

// Over a source many windows long, joined as far as any writer lets, every
// byte a range covers comes in its kind and no other byte does.
TEST(SemanticLexer, EveryRangeLandsOnItsBytesAcrossTheWindow) {
    std::string source;
    KindOverlay overlay;
    for (int i = 0; source.size() < 5 * SourceWindow::kCapacity; ++i) {
        source += "  value = ";
        const std::string name = "name_" + std::to_string(i);
        overlay.push_back({source.size(), source.size() + name.size(), kName});
        source += name + " + 1;  // note\n";
        if (i % 100 == 0) {
            const std::size_t begin = source.size();
            source += "#if 0\nint hidden;\n";
            overlay.push_back({begin + 6, source.size(), kOff});
            source += "#endif\n";
        }
    }
    Joining everything;
    const Joining* const none = nullptr;
    everything.quietBlanksAfter.fill(true);
    for (const Joining* joining : {none, static_cast<const Joining*>(&everything)}) {
        std::string text;
        std::string kinds;  // a letter per byte: n name, o off, . other
        for (const LexedRun& run : Lex(source, overlay, joining)) {
            text += run.text;
            kinds.append(run.text.size(), run.kind == kName ? 'n' : run.kind == kOff ? 'o' : '.');
        }
        ASSERT_EQ(text, source);
        std::string expected(source.size(), '.');
        for (const KindRange& range : overlay)
            expected.replace(range.begin, range.end - range.begin, range.end - range.begin, range.kind == kName ? 'n' : 'o');
        // Line feeds are no token's: the one that ends each hidden line comes apart.
        for (std::size_t i = 0; i < source.size(); ++i)
            if (source[i] == '\n') expected[i] = kinds[i] = '.';
        EXPECT_EQ(kinds, expected) << (joining ? "joined" : "token by token");
    }
}

}  // namespace
}  // namespace kestrin
