#include "LinkedCode.h"

#include <algorithm>
#include <stdexcept>

namespace kestrin::cli {

namespace {

constexpr std::string_view kPreOpen = "<pre class=\"kn\">\n";
constexpr std::string_view kPreClose = "</pre>";
constexpr std::string_view kColourOpen = "<span class=\"kn-";
constexpr int kNoColour = -1;
constexpr int kMixed = -2;  // a name whose colour changes within it

// One character of the code as the fragment spells it, its colour, and its
// offset in the text the links count.
struct Piece {
    std::string_view spelled;
    int colour;  // into the colour names; kNoColour outside any span
    std::uint64_t offset;
    bool lineFeed;
    bool blank;  // a blank looks the same in any colour: it never opens or closes one
};

// The fragment's spans are flat runs (the classes format nests none), so a
// character's colour is that of the span it is in.
class FragmentReader {
public:
    explicit FragmentReader(std::string_view text) : text_(text) {}

    std::vector<Piece> Read(std::string_view code, std::vector<std::string_view>& colours) {
        std::vector<Piece> pieces;
        pieces.reserve(code.size());
        int colour = kNoColour;
        for (std::size_t at = 0; at < code.size();) {
            const char c = code[at];
            if (c == '<') {
                const std::size_t end = code.find('>', at);
                const std::string_view tag = code.substr(at, end + 1 - at);
                colour = tag.starts_with("</") ? kNoColour : ColourOf(tag, colours);
                at = end + 1;
            } else if (c == '&') {
                const std::size_t end = code.find(';', at);
                pieces.push_back(Next(Unescaped(code.substr(at, end + 1 - at)), colour, false));
                at = end + 1;
            } else {
                // A UTF-8 sequence is one character of text but as many offsets as it has bytes.
                pieces.push_back(Next(code.substr(at, 1), colour, c == '\n'));
                ++at;
            }
        }
        return pieces;
    }

private:
    static int ColourOf(std::string_view tag, std::vector<std::string_view>& colours) {
        if (!tag.starts_with(kColourOpen) || !tag.ends_with("\">"))
            throw std::logic_error("LinkedCode: a tag the classes format does not write");
        const std::string_view name = tag.substr(kColourOpen.size(), tag.size() - kColourOpen.size() - 2);
        const auto found = std::find(colours.begin(), colours.end(), name);
        if (found != colours.end()) return static_cast<int>(found - colours.begin());
        colours.push_back(name);
        return static_cast<int>(colours.size() - 1);
    }
    // Only '<' and '&' need escaping in text; the rest is spelled as itself.
    static std::string_view Unescaped(std::string_view entity) {
        if (entity == "&gt;") return ">";
        if (entity == "&quot;") return "\"";
        if (entity == "&#39;") return "'";
        return entity;
    }
    Piece Next(std::string_view spelled, int colour, bool lineFeed) {
        const Piece piece{spelled, colour, offset_, lineFeed, spelled == " " || lineFeed};
        // The blanks before a line feed are not in the fragment: the offsets go on after it.
        offset_ = lineFeed ? std::min<std::uint64_t>(text_.find('\n', offset_), text_.size()) + 1 : offset_ + 1;
        return piece;
    }

    std::string_view text_;
    std::uint64_t offset_ = 0;
};

class CodeWriter {
public:
    CodeWriter(std::string& out, const std::vector<Piece>& pieces, const std::vector<std::string_view>& colours,
               const std::vector<CodeLink>& links)
        : out_(out), pieces_(pieces), colours_(colours), links_(links) {}

    void Write() {
        for (std::size_t i = 0; i < pieces_.size(); ++i) {
            const Piece& piece = pieces_[i];
            if (atLineStart_) StartLine();
            if (piece.lineFeed) {
                CloseLink();
                out_ += '\n';
                atLineStart_ = true;
                SkipLinksBefore(i + 1 < pieces_.size() ? pieces_[i + 1].offset : piece.offset);
                continue;
            }
            SkipLinksBefore(piece.offset);
            if (!linkOpen_ && next_ < links_.size() && links_[next_].begin <= piece.offset) OpenLink(i);
            Paint(piece);
            out_ += piece.spelled;
            if (linkOpen_ && links_[next_].end == piece.offset + 1) {
                CloseLink();
                ++next_;
            }
        }
        CloseLink();
        SetColour(kNoColour);
        if (!atLineStart_) out_ += '\n';
    }

private:
    void StartLine() {
        ++line_;
        const std::string number = std::to_string(line_);
        out_ += "<a id=L" + number + " href=#L" + number + ">" + number + "</a>";
        atLineStart_ = false;
    }
    // The colour of what follows: a span closed, another opened.
    void SetColour(int colour) {
        if (colour == shown_) return;
        if (shown_ != kNoColour) out_ += "</span>";
        if (colour != kNoColour) {
            out_ += "<span class=";
            out_ += colours_[static_cast<std::size_t>(colour)];
            out_ += '>';
        }
        shown_ = colour;
    }
    void Paint(const Piece& piece) {
        if (piece.blank || (linkOpen_ && linkColoured_)) return;
        SetColour(piece.colour);
    }
    // The one colour of the name a link starting at piece first is over, if it has one.
    int NameColour(std::size_t first) const {
        int colour = kNoColour;
        bool seen = false;
        for (std::size_t i = first; i < pieces_.size() && pieces_[i].offset < links_[next_].end; ++i) {
            if (pieces_[i].lineFeed) break;
            if (pieces_[i].blank) continue;
            if (seen && pieces_[i].colour != colour) return kMixed;
            colour = pieces_[i].colour;
            seen = true;
        }
        return colour;
    }
    void OpenLink(std::size_t first) {
        const int colour = NameColour(first);
        linkColoured_ = colour != kMixed;
        // A name of the colour already shown (a header's name in an #include) goes inside its span.
        const bool inside = colour != kNoColour && colour == shown_;
        if (!inside) SetColour(kNoColour);
        out_ += "<a ";
        // The commonest colour of names goes without saying (the style gives
        // it to a link outside any colour); a name of none, or of many, says so.
        if (colour >= 0 && !inside && colours_[static_cast<std::size_t>(colour)] != kLinkColour) {
            out_ += "class=";
            out_ += colours_[static_cast<std::size_t>(colour)];
            out_ += ' ';
        } else if (colour < 0 && !inside) {
            out_ += "class=";
            out_ += kPlainLink;
            out_ += ' ';
        }
        out_ += "href=";
        out_ += links_[next_].href;
        out_ += '>';
        linkOpen_ = true;
    }
    void CloseLink() {
        if (!linkOpen_) return;
        // The colours of a name of more than one close with it.
        if (!linkColoured_) SetColour(kNoColour);
        out_ += "</a>";
        linkOpen_ = false;
    }
    // Links that end at or before offset (one across a line feed) are done.
    void SkipLinksBefore(std::uint64_t offset) {
        while (next_ < links_.size() && links_[next_].end <= offset) {
            CloseLink();
            ++next_;
        }
    }

    std::string& out_;
    const std::vector<Piece>& pieces_;
    const std::vector<std::string_view>& colours_;
    const std::vector<CodeLink>& links_;
    std::size_t next_ = 0;
    std::uint64_t line_ = 0;
    int shown_ = kNoColour;  // the colour of the span open
    bool atLineStart_ = true;
    bool linkOpen_ = false;
    bool linkColoured_ = false;  // the open link carries its name's one colour (or none)
};

}  // namespace

std::string LinkedCode(std::string_view fragment, const std::vector<CodeLink>& links, std::string_view text) {
    if (!fragment.starts_with(kPreOpen) || !fragment.ends_with(kPreClose))
        throw std::logic_error("LinkedCode: not a fragment of the classes format");
    const std::string_view code =
        fragment.substr(kPreOpen.size(), fragment.size() - kPreOpen.size() - kPreClose.size());
    std::vector<std::string_view> colours;
    const std::vector<Piece> pieces = FragmentReader(text).Read(code, colours);
    std::string out;
    out.reserve(code.size() * 2);
    out += "<pre class=\"kn xr\">";
    CodeWriter(out, pieces, colours, links).Write();
    out += "</pre>";
    return out;
}

}  // namespace kestrin::cli
