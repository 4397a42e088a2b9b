/*
 * Splits the text in one pass, building the current word character by character; blanks end a
 * word, while quoted and bare pieces that touch join into one.
 */
#include "ArgumentText.h"

namespace kestrin::semantic {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::optional<std::vector<std::string>> SplitArguments(std::string_view text, std::string* error) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that "" yields an empty argument while a run of blanks
    // yields none.
    bool inWord = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (IsBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // A backslash that ends the text has nothing to keep and is added as itself below.
        if (c == '\\' && at + 1 < text.size()) {
            word += text[++at];
        } else if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, at + 1);
            std::size_t end = close;
            // In double quotes a backslash hides a quote or a backslash.
            if (c == '"') {
                // The quote found above may be an escaped one, so the scan restarts, stepping over
                // each backslash pair.
                end = at + 1;
                while (end < text.size() && text[end] != '"') end += text[end] == '\\' && end + 1 < text.size() ? 2 : 1;
            }
            if (end >= text.size()) {
                if (error != nullptr)
                    *error = std::string("a ") + (c == '"' ? "double" : "single") + " quote is not closed";
                return std::nullopt;
            }
            for (std::size_t i = at + 1; i < end; ++i) {
                if (c == '"' && text[i] == '\\' && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
                word += text[i];
            }
            // On the closing quote, not past it: the word goes on, so -DA="b c"d is one argument.
            at = end;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace kestrin::semantic
