/*
 * Checks SplitArguments from both sides: texts that must split into the expected words, and texts
 * with an open quote that must be refused with a message.
 */
#include "ArgumentText.h"

#include <gtest/gtest.h>

namespace kestrin::semantic {
namespace {

using Words = std::vector<std::string>;

TEST(ArgumentText, SplitsAsAShellSplitsWords) {
    const std::pair<const char*, Words> cases[] = {
        {"", {}},
        {"  -DX=1\t-I inc  ", {"-DX=1", "-I", "inc"}},
        {"-I'my headers' -DNAME=\"a b\"", {"-Imy headers", "-DNAME=a b"}},
        {R"(-DQ="say \"hi\"" -DS='\n' a\ b)", {"-DQ=say \"hi\"", "-DS=\\n", "a b"}},
        {"''", {""}},
        {"-DX=$HOME `ls` *", {"-DX=$HOME", "`ls`", "*"}},  // nothing expanded, nothing run
    };
    for (const auto& [text, words] : cases) {
        std::string error;
        const auto split = SplitArguments(text, &error);
        // Stops the test before split is dereferenced below, since a refused text leaves no words
        // to compare.
        ASSERT_TRUE(split) << text << ": " << error;
        EXPECT_EQ(*split, words) << text;
    }
}

TEST(ArgumentText, AnOpenQuoteIsAnError) {
    // The second text reads -DX="a\" once C++ has unescaped it: the backslash takes the last quote
    // as a plain character, so the first stays open.
    for (const char* text : {"-DX='a", "-DX=\"a\\\"", "\""}) {
        std::string error;
        EXPECT_FALSE(SplitArguments(text, &error)) << text;
        EXPECT_NE(error.find("quote is not closed"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace kestrin::semantic
