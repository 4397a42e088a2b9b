#include "Document.h"
#include "KindTable.h"
#include "MemoryStreams.h"
#include "SemanticLexer.h"
#include "SourceNormalizer.h"
#include "StyledHtml.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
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
        if (token.result == LexResult::End) break;
        if (token.result == LexResult::LineBreak) runs.push_back({tkSpace, "\n"});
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
            expected.replace(range.begin, range.end - range.begin, range.end - range.begin,
                             range.kind == kName ? 'n' : 'o');
        // Line feeds are no token's: the one that ends each hidden line comes apart.
        for (std::size_t i = 0; i < source.size(); ++i)
            if (source[i] == '\n') expected[i] = kinds[i] = '.';
        EXPECT_EQ(kinds, expected) << (joining ? "joined" : "token by token");
    }
}

// Each kind of name, and a line an #if leaves out, shows in the theme's
// colour for it in every format and theme, whatever the lexer made of the
// text around it (a preprocessor line, a keyword in the hidden line).
TEST(SemanticLexer, EveryFormatShowsEachKindInItsThemeColour) {
    const std::string source =
        "#define LIMIT 1\n"
        "namespace geometry { struct Shape { int width; }; enum Mode { Fast }; }\n"
        "int area(int side) { int total = side * LIMIT; return total; }\n"
        "#if 0\n"
        "int hidden = 1;\n"
        "#endif\n";
    const std::pair<std::string_view, TokenKind> names[] = {
        {"LIMIT", tkMacro},   {"geometry", tkNamespace}, {"Shape", tkType},
        {"width", tkField},   {"Mode", tkType},          {"Fast", tkEnumConstant},
        {"area", tkFunction}, {"side", tkParameter},     {"total", tkVariable},
    };
    KindOverlay overlay;
    for (const auto& [name, kind] : names) {
        const std::size_t at = source.find(name);
        overlay.push_back({at, at + name.size(), kind});
    }
    const std::size_t hidden = source.find("int hidden");
    overlay.push_back({hidden, source.find("#endif"), tkInactive});
    std::sort(overlay.begin(), overlay.end(), [](const KindRange& a, const KindRange& b) { return a.begin < b.begin; });

    for (const Theme& theme : Themes()) {
        for (const FormatInfo& format : Formats()) {
            ConversionOptions options;
            options.lexer = &testing::LexerNamed("semantic");
            options.format = &format;
            options.theme = &theme;
            options.overlay = &overlay;
            testing::StyledText got;
            const std::string where = std::string(theme.name) + "/" + std::string(format.name);
            ASSERT_EQ(testing::ReadStyledCode(ConvertToFragment(source, options), format.name, theme, got), "")
                << where;
            ASSERT_EQ(got.text, source) << where;
            for (const KindRange& range : overlay)
                for (std::size_t i = range.begin; i < range.end; ++i) {
                    if (source[i] == ' ' || source[i] == '\n') continue;
                    const Style style = theme.StyleOf(range.kind);
                    ASSERT_EQ(got.color[i], style.color) << where << " " << kKinds[range.kind].name << " at " << i;
                    ASSERT_EQ(got.bold[i] != 0, style.bold) << where << " " << kKinds[range.kind].name << " at " << i;
                }
            // What no range covers keeps the modern lexer's colours.
            EXPECT_EQ(got.color[source.find("struct")], theme.StyleOf(tkKeyword).color) << where;
        }
    }
}

}  // namespace
}  // namespace kestrin
