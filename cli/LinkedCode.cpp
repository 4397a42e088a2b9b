#include "LinkedCode.h"

#include <algorithm>
#include <stdexcept>

namespace kestrin::cli {

namespace {

constexpr std::string_view kPreOpen = "<pre class=\"kn\">\n";
constexpr std::string_view kPreClose = "</pre>";

class LineWriter {
public:
    LineWriter(std::string& out, const std::vector<CodeLink>& links, std::string_view text)
        : out_(out), links_(links), text_(text) {}

    void Tag(std::string_view tag) {
        if (tag.starts_with("</"))
            open_.pop_back();
        else
            open_.emplace_back(tag);
        // Before a line's first character a tag only changes what it opens.
        if (!written_) return;
        // A tag inside a link (a colour changing within a name) closes and
        // reopens it around itself, so that the two always nest.
        if (linkOpen_) out_ += "</a>";
        out_ += tag;
        if (linkOpen_) OpenLink();
    }

    // One character of the code's text, as the fragment spells it.
    void Text(std::string_view spelled, bool lineFeed) {
        if (atLineStart_) StartLine();
        if (lineFeed) {
            EndLine();
            out_ += '\n';
            atLineStart_ = true;
            // The blanks before a line feed are not written: the offsets go on after it.
            offset_ = std::min<std::uint64_t>(text_.find('\n', offset_), text_.size()) + 1;
            CloseLinksBefore();
            return;
        }
        if (!written_) {
            for (const std::string& tag : open_) out_ += tag;
            written_ = true;
        }
        CloseLinksBefore();
        if (!linkOpen_ && next_ < links_.size() && links_[next_].begin <= offset_) OpenLink();
        out_ += spelled;
        ++offset_;
        if (linkOpen_ && links_[next_].end == offset_) {
            CloseLink();
            ++next_;
        }
    }

    void End() {
        if (!atLineStart_) {
            EndLine();
            out_ += '\n';
        }
    }

private:
    void StartLine() {
        ++line_;
        const std::string number = std::to_string(line_);
        out_ += "<span class=\"l\" id=\"L" + number + "\"><a class=\"n\" href=\"#L" + number + "\">" + number + "</a>";
        atLineStart_ = false;
    }
    // The colours open on the line closed (they open again where the next has text), then the line.
    void EndLine() {
        CloseLink();
        if (written_)
            for (std::size_t i = open_.size(); i-- > 0;) out_ += "</span>";
        written_ = false;
        out_ += "</span>";
    }
    void OpenLink() {
        out_ += "<a href=\"" + links_[next_].href + "\">";
        linkOpen_ = true;
    }
    void CloseLink() {
        if (!linkOpen_) return;
        out_ += "</a>";
        linkOpen_ = false;
    }
    // Links that end before the next character (one across a line feed) are done.
    void CloseLinksBefore() {
        while (next_ < links_.size() && links_[next_].end <= offset_) {
            CloseLink();
            ++next_;
        }
    }

    std::string& out_;
    const std::vector<CodeLink>& links_;
    std::vector<std::string> open_;
    std::size_t next_ = 0;
    std::string_view text_;
    std::uint64_t offset_ = 0;
    std::uint64_t line_ = 0;
    bool atLineStart_ = true;
    bool linkOpen_ = false;
    bool written_ = false;  // open_'s tags are written on the current line
};

}  // namespace

std::string LinkedCode(std::string_view fragment, const std::vector<CodeLink>& links, std::string_view text) {
    if (!fragment.starts_with(kPreOpen) || !fragment.ends_with(kPreClose))
        throw std::logic_error("LinkedCode: not a fragment of the classes format");
    const std::string_view code =
        fragment.substr(kPreOpen.size(), fragment.size() - kPreOpen.size() - kPreClose.size());
    std::string out;
    out.reserve(code.size() * 2);
    out += "<pre class=\"kn xr\">";
    LineWriter writer(out, links, text);
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        if (c == '<') {
            const std::size_t end = code.find('>', at);
            writer.Tag(code.substr(at, end + 1 - at));
            at = end + 1;
        } else if (c == '&') {
            const std::size_t end = code.find(';', at);
            writer.Text(code.substr(at, end + 1 - at), false);
            at = end + 1;
        } else {
            // A UTF-8 sequence is one character of text but as many offsets as it has bytes.
            writer.Text(code.substr(at, 1), c == '\n');
            ++at;
        }
    }
    writer.End();
    out += "</pre>";
    return out;
}

}  // namespace kestrin::cli
