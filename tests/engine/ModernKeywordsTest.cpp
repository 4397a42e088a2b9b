/*
 * Checks the modern keyword lookup in two ways. Fixed words with known answers guard the contents
 * of the lists, while altered words compare the lookup with a plain scan of those same lists. The
 * scan alone would not notice a wrong word in a list, because both sides would then agree on it.
 */
#include "ModernKeywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace kestrin {
namespace {

// A word that stands in several lists appears here more than once, which does no harm to a search
// or a loop.
std::vector<std::string_view> AllWords() {
    std::vector<std::string_view> words(C23_KEYWORDS.begin(), C23_KEYWORDS.end());
    words.insert(words.end(), CPP23_KEYWORDS.begin(), CPP23_KEYWORDS.end());
    words.insert(words.end(), CPP23_ALTERNATIVE_TOKENS.begin(), CPP23_ALTERNATIVE_TOKENS.end());
    return words;
}

// The answer the hashed lookup must give: a plain scan of the lists.
bool InAList(std::string_view word) {
    const std::vector<std::string_view> words = AllWords();
    return std::find(words.begin(), words.end(), word) != words.end();
}

TEST(ModernKeywords, EveryListedWordIsAKeyword) {
    for (const std::string_view word : AllWords()) EXPECT_TRUE(IsModernKeyword(word)) << word;
}

TEST(ModernKeywords, WordsClangTreatsAsIdentifiersAreNot) {
    // "define" is a keyword to the classic lexer but must not be one here.
    for (const std::string_view word : {"override", "final", "import", "module", "__attribute__", "__restrict",
                                        "_Pragma", "typeof_unqual_", "main", "define"})
        EXPECT_FALSE(IsModernKeyword(word)) << word;
}

TEST(ModernKeywords, LookupAgreesWithScanningTheListsOnNearMisses) {
    std::vector<std::string> candidates = {"", "_", "a", "A", "__", "co_", "char64_t", "_Decimal16", "_BitInt_"};
    // Words of every length up to past the longest keyword, from letters keywords start with.
    for (std::size_t length = 1; length <= 40; ++length)
        for (const char first : {'_', 'a', 'c', 'r', 's', 't', 'x'})
            candidates.push_back(first + std::string(length - 1, 'e'));
    for (const std::string_view word : AllWords()) {
        const std::string w(word);
        candidates.push_back(w.substr(0, w.size() - 1));  // prefix
        candidates.push_back(w.substr(1));                // suffix
        candidates.push_back(w + "_");
        candidates.push_back("_" + w);
        candidates.push_back(w + w);
        std::string upper = w;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        candidates.push_back(upper);
        std::string flipped = w;
        // In ASCII, 0x20 is the bit between the cases, so "int" becomes "iNt". An underscore or
        // digit in the middle becomes a control character instead, which is still a near miss.
        flipped[w.size() / 2] = static_cast<char>(flipped[w.size() / 2] ^ 0x20);  // one letter's case changed
        candidates.push_back(flipped);
        // The view passed on includes the NUL, so a lookup that stopped at a terminator would
        // wrongly find the word.
        candidates.push_back(w + std::string(1, '\0'));
    }
    for (const std::string& word : candidates) EXPECT_EQ(IsModernKeyword(word), InAList(word)) << word;
}

}  // namespace
}  // namespace kestrin
