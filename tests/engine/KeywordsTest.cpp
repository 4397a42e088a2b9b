/*
 * Checks the keyword lookup against the two word lists it stands for. Listed words must be found,
 * and on altered words the lookup must answer as a linear scan does. The scan decides what is
 * expected, so an altered word that happens to be listed must still be found.
 */
#include "Keywords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kestrin {
namespace {

// The lists as the lexer once scanned them, word by word.
bool InEitherList(std::string_view word) {
    return std::find(C_KEYWORDS.begin(), C_KEYWORDS.end(), word) != C_KEYWORDS.end() ||
           std::find(CPP_KEYWORDS.begin(), CPP_KEYWORDS.end(), word) != CPP_KEYWORDS.end();
}

TEST(Keywords, EveryListedWordIsAKeyword) {
    for (const std::string_view word : C_KEYWORDS) EXPECT_TRUE(IsKeyword(word)) << word;
    for (const std::string_view word : CPP_KEYWORDS) EXPECT_TRUE(IsKeyword(word)) << word;
}

TEST(Keywords, LookupAgreesWithScanningTheListsOnNearMisses) {
    std::vector<std::string> candidates = {"",        "_",          "i",        "Int",         "INT",
                                           "nullptr", "constexpr",  "override", "__declspec_", "dllimport",
                                           "defined", "type_infos", "xallo"};
    for (const auto& list : {std::vector<std::string_view>(C_KEYWORDS.begin(), C_KEYWORDS.end()),
                             std::vector<std::string_view>(CPP_KEYWORDS.begin(), CPP_KEYWORDS.end())}) {
        for (const std::string_view word : list) {
            const std::string w(word);
            candidates.push_back(w.substr(0, w.size() - 1));  // prefix
            // List words must not be empty, since substr(1) throws on an empty string.
            candidates.push_back(w.substr(1));                // suffix
            candidates.push_back(w + "_");
            candidates.push_back(w + w);
            std::string upper = w;
            // The cast keeps std::toupper defined for negative char values. A word that starts
            // with an underscore comes out unchanged and must still be found.
            upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
            candidates.push_back(upper);
            std::string swapped = w;
            // Same length and letters in another order: "int" becomes "tni".
            std::swap(swapped.front(), swapped.back());
            candidates.push_back(swapped);
        }
    }
    for (const std::string& word : candidates) EXPECT_EQ(IsKeyword(word), InEitherList(word)) << word;
}

}  // namespace
}  // namespace kestrin
