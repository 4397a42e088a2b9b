#include "StyledHtml.h"

#include "KindTable.h"
#include "LightGround.h"
#include "SpanMarkup.h"

#include <optional>

namespace kestrin::testing {

namespace {

std::string At(std::size_t offset, std::string_view what) {
    return std::string(what) + " at offset " + std::to_string(offset);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;  // the writers use upper-case digits only
}

// Six hexadecimal digits at the start of text, or nothing.
std::optional<Rgb> HexColor(std::string_view text) {
    if (text.size() < 6) return std::nullopt;
    Rgb color = 0;
    for (std::size_t k = 0; k < 6; ++k) {
        const int digit = HexValue(text[k]);
        if (digit < 0) return std::nullopt;
        color = color * 16 + digit;
    }
    return color;
}

// Where the text that starts at i ends: at the next byte that may begin
// markup, or at the end. Text runs are taken whole, not byte by byte.
std::size_t TextEnd(std::string_view html, std::size_t i) {
    while (i < html.size() && html[i] != '<' && html[i] != '&' && html[i] != '>') ++i;
    return i;
}

// One of the three escapes at the start of rest: the byte and the length.
std::optional<std::pair<char, std::size_t>> Escape(std::string_view rest) {
    if (rest.starts_with("&lt;")) return std::pair{'<', 4};
    if (rest.starts_with("&gt;")) return std::pair{'>', 4};
    if (rest.starts_with("&amp;")) return std::pair{'&', 5};
    return std::nullopt;
}

// The text style of a header band's lines; nothing for the other bands.
std::optional<Style> HeaderText(const Theme& theme, LineBand band) {
    if (band == LineBand::kFileHeader) return theme.fileHeader;
    if (band == LineBand::kHunkHeader) return theme.hunkHeader;
    return std::nullopt;
}

// The signs of a diff's lines, as a format writes their elements.
constexpr char kSigns[] = {'+', '-', ' '};

// The FONT-tag format: colour tags, each closed before the next, and bold
// tags; a line at a time, each line in a SPAN on its band, every element
// closed at its end, signs in SPANs of their own.
std::string ReadFont(std::string_view html, const Theme& theme, StyledText& result) {
    Rgb color = kOuterColor;
    Rgb lastColor = kOuterColor;  // of the last FONT, closed or not
    int bold = -1;
    bool open = false;
    LineBand band = LineBand::kNone;
    bool inBand = false;
    const auto styleOfText = [&]() {
        const std::optional<Style> header = open ? std::nullopt : HeaderText(theme, band);
        return header ? *header : Style{color, bold == 1};
    };
    for (std::size_t i = 0; i < html.size();) {
        const std::string_view rest = html.substr(i);
        if (rest[0] != '<' && rest[0] != '&' && rest[0] != '>') {
            const std::size_t end = TextEnd(html, i);
            const Style style = styleOfText();
            result.Append(html.substr(i, end - i), style.color, style.bold, band);
            // A line written on its own starts afresh.
            if (!open && html.substr(i, end - i).find('\n') != std::string_view::npos) lastColor = kOuterColor;
            i = end;
        } else if (rest.starts_with("<FONT COLOR=#")) {
            const std::optional<Rgb> tagColor = HexColor(rest.substr(13));
            if (!tagColor || rest.size() < 20 || rest[19] != '>') return At(i, "malformed colour tag");
            if (open) return At(i, "colour tag inside an open FONT element");
            if (*tagColor == lastColor) return At(i, "colour tag repeats the colour in force");
            color = lastColor = *tagColor;
            open = true;
            i += 20;
        } else if (rest.starts_with("</FONT>")) {
            if (!open) return At(i, "</FONT> with no FONT element open");
            open = false;
            color = kOuterColor;
            i += 7;
            // Only the next colour tag or the end may follow a closing tag,
            // or, a line at a time, the line's end.
            const std::string_view next = html.substr(i);
            if (!next.empty() && !next.starts_with("<FONT COLOR=#") && !next.starts_with("\n") &&
                !next.starts_with("</SPAN>"))
                return At(i, "text after a FONT element was closed");
        } else if (rest.starts_with("<B>") || rest.starts_with("</B>")) {
            const int tagBold = rest[1] == 'B' ? 1 : 0;
            if (tagBold == bold) return At(i, "bold tag repeats the boldness in force");
            bold = tagBold;
            i += tagBold ? 3 : 4;
        } else if (rest.starts_with("<SPAN STYLE=\"")) {
            if (open) return At(i, "a SPAN inside a FONT element");
            bool known = false;
            for (const char sign : kSigns) {
                const std::string element = "<SPAN STYLE=\"" + SignDeclarations(theme, sign) + "\">" + sign + "</SPAN>";
                if (!rest.starts_with(element)) continue;
                result.signs += sign;
                i += element.size();
                known = true;
            }
            for (int b = 1; b < kLineBandCount && !known; ++b) {
                const std::string tag =
                    "<SPAN STYLE=\"" + BandDeclarations(theme, static_cast<LineBand>(b), false) + "\">";
                if (!rest.starts_with(tag)) continue;
                if (inBand) return At(i, "a band inside another");
                inBand = true;
                band = static_cast<LineBand>(b);
                i += tag.size();
                known = true;
            }
            if (!known) return At(i, "a SPAN the FONT format does not write");
        } else if (rest.starts_with("</SPAN>")) {
            if (!inBand || open) return At(i, "</SPAN> with no band open, or a FONT element inside it");
            inBand = false;
            band = LineBand::kNone;
            i += 7;
        } else if (rest[0] == '<') {
            return At(i, "'<' that opens no tag of the FONT format");
        } else if (rest[0] == '&') {
            const auto escape = Escape(rest);
            if (!escape) return At(i, "'&' that starts none of the three escapes");
            const Style style = styleOfText();
            result.Append({&escape->first, 1}, style.color, style.bold, band);
            i += escape->second;
        } else {
            return At(i, "'>' outside a tag");
        }
    }
    if (open) return "a FONT element is left open at the end";
    if (inBand) return "a band is left open at the end";
    return {};
}

// How a span format marks its runs.
enum class SpanKind { Styles, Classes };

struct SpanStyle {
    enum class Role { Run, Number, Band, Sign };
    Style style;
    Role role = Role::Run;
    LineBand band = LineBand::kNone;  // Role::Band
    char sign = 0;                    // Role::Sign
};

// A span's opening tag at the start of rest, as the format writes it: its
// style (or what else it opens), and its length; nothing if it is none.
std::optional<std::pair<SpanStyle, std::size_t>> SpanOpening(std::string_view rest, SpanKind kind, const Theme& theme) {
    using Role = SpanStyle::Role;
    const std::size_t close = rest.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view tag = rest.substr(0, close + 1);
    const auto found = [&](SpanStyle style) { return std::pair{style, tag.size()}; };
    if (kind == SpanKind::Classes) {
        constexpr std::string_view kOpen = "<span class=\"";
        if (!tag.starts_with(kOpen) || !tag.ends_with("\">")) return std::nullopt;
        const std::string_view name = tag.substr(kOpen.size(), tag.size() - kOpen.size() - 2);
        if (name == "kn-ln") return found({{theme.lineNumber, false}, Role::Number});
        constexpr std::string_view kBands[kLineBandCount] = {"", "kn-mk", "kn-ad", "kn-rm", "kn-fh", "kn-hh"};
        for (int b = 1; b < kLineBandCount; ++b)
            if (name == kBands[b]) return found({{theme.foreground, false}, Role::Band, static_cast<LineBand>(b)});
        constexpr std::pair<std::string_view, char> kSignClasses[] = {{"kn-sa", '+'}, {"kn-sr", '-'}, {"kn-sc", ' '}};
        for (const auto& [signClass, sign] : kSignClasses)
            if (name == signClass) return found({{theme.foreground, false}, Role::Sign, LineBand::kNone, sign});
        for (int token = 0; token < kKindCount; ++token)
            if (!name.empty() && kKinds[static_cast<std::size_t>(token)].cssClass == name)
                return found({theme.StyleOf(token)});
        return std::nullopt;
    }
    constexpr std::string_view kOpen = "<span style=\"";
    if (!tag.starts_with(kOpen) || !tag.ends_with("\">")) return std::nullopt;
    const std::string_view declarations = tag.substr(kOpen.size(), tag.size() - kOpen.size() - 2);
    if (declarations == LineNumberDeclarations(theme)) return found({{theme.lineNumber, false}, Role::Number});
    for (int b = 1; b < kLineBandCount; ++b)
        if (declarations == BandDeclarations(theme, static_cast<LineBand>(b)))
            return found({{theme.foreground, false}, Role::Band, static_cast<LineBand>(b)});
    for (const char sign : kSigns)
        if (declarations == SignDeclarations(theme, sign))
            return found({{theme.foreground, false}, Role::Sign, LineBand::kNone, sign});
    if (!declarations.starts_with("color:#")) return std::nullopt;
    const std::optional<Rgb> color = HexColor(declarations.substr(7));
    const std::string_view after = declarations.substr(13);
    if (!color || (!after.empty() && after != ";font-weight:bold")) return std::nullopt;
    return found({{*color, !after.empty()}});
}

// The span formats: a pre block holding style spans, which never nest, and
// line-number spans, which hold digits only; a line at a time, each line in
// a band's span (the line feed inside it), signs in spans of their own.
std::string ReadSpans(std::string_view html, SpanKind kind, const Theme& theme, StyledText& result) {
    if (!html.starts_with("<pre ")) return "the block does not start with <pre";
    std::size_t i = html.find('>');
    if (i == std::string_view::npos) return "the <pre> tag is not closed";
    ++i;
    // HTML drops one line feed right after "<pre>": the writer puts one there.
    if (i >= html.size() || html[i] != '\n') return At(i, "no line feed after <pre>");
    ++i;
    const Style plain{theme.foreground, false};
    // The style of the span open, if one is (an optional draws a false warning from GCC 12 here).
    Style openStyle = plain;
    bool open = false;
    std::string_view openTag;
    std::string_view closedTag;  // of the span closed right before, until text follows
    bool closed = false;
    LineBand band = LineBand::kNone;
    bool inBand = false;
    const auto styleOfText = [&]() {
        const std::optional<Style> header = open ? std::nullopt : HeaderText(theme, band);
        return header ? *header : open ? openStyle : plain;
    };
    for (; i < html.size();) {
        const std::string_view rest = html.substr(i);
        if (rest == "</pre>") {
            closed = true;
            break;
        }
        if (rest[0] != '<' && rest[0] != '&' && rest[0] != '>') {
            const std::size_t end = TextEnd(html, i);
            const Style style = styleOfText();
            result.Append(html.substr(i, end - i), style.color, style.bold, band);
            closedTag = {};
            i = end;
        } else if (rest.starts_with("<span")) {
            const auto opening = SpanOpening(rest, kind, theme);
            if (!opening) return At(i, "a span tag the format does not write");
            i += opening->second;
            using Role = SpanStyle::Role;
            if (opening->first.role == Role::Band) {
                if (open || inBand) return At(i, "a band inside another span");
                inBand = true;
                band = opening->first.band;
                continue;
            }
            if (opening->first.role == Role::Sign) {
                const std::string element = std::string(1, opening->first.sign) + "</span>";
                if (html.substr(i, element.size()) != element) return At(i, "a sign that is not its own");
                result.signs += opening->first.sign;
                i += element.size();
                continue;
            }
            if (opening->first.role == Role::Number) {
                const std::size_t end = html.find("</span>", i);
                if (end == i && IsHeader(band)) {  // a header's number is blank
                    result.lineNumbers.push_back(0);
                    i += 7;
                    continue;
                }
                if (end == std::string_view::npos || end == i) return At(i, "an empty or unclosed line number");
                std::uint64_t number = 0;
                for (; i < end; ++i) {
                    if (html[i] < '0' || html[i] > '9') return At(i, "a line number that is not all digits");
                    number = number * 10 + static_cast<std::uint64_t>(html[i] - '0');
                }
                result.lineNumbers.push_back(number);
                i += 7;
                continue;
            }
            if (open) return At(i, "a style span inside another");
            // Inline styles mark style changes; class names mark kinds, whatever their colours.
            if (kind == SpanKind::Styles && opening->first.style == plain) return At(i, "a span around plain text");
            const std::string_view tag = rest.substr(0, opening->second);
            if (closedTag == tag) return At(i, "a span repeats the one just closed");
            open = true;
            openStyle = opening->first.style;
            openTag = tag;
        } else if (rest.starts_with("</span>")) {
            if (open) {
                closedTag = openTag;
                open = false;
            } else if (inBand) {
                inBand = false;
                band = LineBand::kNone;
            } else {
                return At(i, "</span> with no span open");
            }
            i += 7;
        } else if (rest[0] == '<') {
            return At(i, "'<' that opens no tag of the format");
        } else if (rest[0] == '&') {
            const auto escape = Escape(rest);
            if (!escape) return At(i, "'&' that starts none of the three escapes");
            const Style style = styleOfText();
            result.Append({&escape->first, 1}, style.color, style.bold, band);
            closedTag = {};
            i += escape->second;
        } else {
            return At(i, "'>' outside a tag");
        }
    }
    if (!closed) return "the block does not end with </pre>";
    if (open || inBand) return "a span is left open at the end";
    return {};
}

// "#RRGGBB" followed by end at the start of text, or nothing.
std::optional<Rgb> QuotedColor(std::string_view text, std::string_view end) {
    if (!text.starts_with('#') || text.substr(7, end.size()) != end) return std::nullopt;
    return HexColor(text.substr(1));
}

// The band whose background a run of the paste format has.
std::optional<LineBand> BandOf(const Theme& theme, Rgb background, Style style) {
    if (background == theme.background) return LineBand::kNone;
    if (background == theme.marked.background) return LineBand::kMarked;
    if (background == theme.added.background) return LineBand::kAdded;
    if (background == theme.removed.background) return LineBand::kRemoved;
    if (background == theme.header.background)
        return style == theme.fileHeader ? LineBand::kFileHeader : LineBand::kHunkHeader;
    return std::nullopt;
}

// The paste format: a div, a samp, and runs that never nest, each a FONT tag
// (its colour readable on a light ground), B when bold, and a span with the
// run's colour and the theme's background, which is what a browser shows.
// Blanks that HTML would collapse must be no-break spaces, and a lone blank
// at a line's start one in italics.
std::string ReadPaste(std::string_view html, const Theme& theme, StyledText& result) {
    const std::string background = ";background-color:" + kestrin::HexColor(theme.background);
    const std::string samp =
        "<samp style=\"font-family:'Courier New',Courier,monospace;color:" + kestrin::HexColor(theme.foreground) +
        background + "\">";
    if (!html.starts_with("<div data-pm-slice=\"0 0 -1 []\" style=\""))
        return "the block does not start with <div data-pm-slice=\"0 0 -1 []\" style=";
    std::size_t i = html.find('>');
    if (i == std::string_view::npos || html.substr(0, i).find(background) == std::string_view::npos)
        return "the div does not carry the theme's background";
    if (html.substr(i + 1, samp.size()) != samp) return At(i + 1, "no samp with the theme's font and colours");
    i += 1 + samp.size();
    constexpr std::string_view kEnd = "</samp></div>";
    if (!html.ends_with(kEnd)) return "the block does not end with </samp></div>";
    const std::size_t end = html.size() - kEnd.size();
    const bool darkTheme = ContrastRatio(theme.foreground, 0xFFFFFF) < ContrastRatio(theme.background, 0xFFFFFF);
    Style style{theme.foreground, false};
    LineBand band = LineBand::kNone;  // of the run open, or of the last one
    bool open = false;
    bool collapsible = true;  // a blank here would collapse: at a line start, after a blank
    bool lineStart = true;
    // A line's first blank, written as a plain no-break space: Trix keeps it
    // only if another blank follows (else it must stand in italics, a run of its own).
    std::size_t firstBlank = std::string_view::npos;
    std::string_view lastRun, closedRun;  // the opening tags of the last run, and of one just closed
    for (; i < end;) {
        const std::string_view rest = html.substr(i, end - i);
        if (firstBlank != std::string_view::npos && !rest.starts_with("<font") && !rest.starts_with("</span>")) {
            if (rest[0] != ' ') return At(firstBlank, "a lone blank at a line's start outside a run of its own");
            firstBlank = std::string_view::npos;
        }
        const auto text = [&](std::string_view bytes, bool collapses, bool startsLine = false) {
            result.Append(bytes, style.color, style.bold, band);
            collapsible = collapses;
            lineStart = startsLine;
            closedRun = {};
        };
        if (rest.starts_with("<font color=\"")) {
            if (open) return At(i, "a run inside another");
            const std::optional<Rgb> fallback = QuotedColor(rest.substr(13), "\">");
            if (!fallback) return At(i, "malformed FONT tag");
            std::size_t at = 22;
            const bool bold = rest.substr(at).starts_with("<b>");
            if (bold) at += 3;
            constexpr std::string_view kSpan = "<span style=\"font-family:monospace;color:";
            if (!rest.substr(at).starts_with(kSpan)) return At(i + at, "a FONT tag without its span");
            at += kSpan.size();
            constexpr std::string_view kGround = ";background-color:";
            const std::optional<Rgb> color = QuotedColor(rest.substr(at), kGround);
            const std::optional<Rgb> ground = QuotedColor(rest.substr(at + 7 + kGround.size()), "\">");
            const std::optional<LineBand> runBand =
                ground ? BandOf(theme, *ground, {color.value_or(0), bold}) : std::nullopt;
            if (!color || !runBand) return At(i + at, "a span without its colour and the background of a band");
            at += 7 + kGround.size() + 7 + 2;
            // What survives in the FONT tag alone must be readable without the background.
            if (darkTheme ? ContrastRatio(*fallback, kLightGround) < 4.5 : *fallback != *color)
                return At(i, "a FONT colour that does not read without the theme's background");
            const std::string_view run = rest.substr(0, at);
            if (run == closedRun) return At(i, "a run repeats the one just closed");
            style = {*color, bold};
            band = *runBand;
            open = true;
            lastRun = run;
            i += at;
        } else if (rest.starts_with("</span></b></font>") || rest.starts_with("</span></font>")) {
            const bool bold = rest.starts_with("</span></b>");
            if (!open || bold != style.bold) return At(i, "a closing tag that matches no run");
            open = false;
            style = {theme.foreground, false};
            closedRun = lastRun;
            i += bold ? 18 : 14;
        } else if (rest.starts_with("<br>")) {
            text("\n", true, true);
            i += 4;
        } else if (rest.starts_with("<i>&nbsp;</i>")) {
            if (!lineStart) return At(i, "a blank in italics away from a line's start");
            text(" ", false);
            i += 13;
        } else if (rest.starts_with("&nbsp;")) {
            if (!collapsible) return At(i, "a no-break space where a space would do");
            if (lineStart) firstBlank = i;
            text(" ", false);
            i += 6;
        } else if (rest[0] == ' ') {
            if (collapsible) return At(i, "a space that HTML collapses");
            text(" ", true);
            i += 1;
        } else if (rest[0] == '&') {
            const auto escape = Escape(rest);
            if (!escape) return At(i, "'&' that starts none of the escapes");
            text({&escape->first, 1}, false);
            i += escape->second;
        } else if (rest[0] == '<' || rest[0] == '>') {
            return At(i, "'<' or '>' that belongs to no tag of the format");
        } else if (rest[0] == '\n') {
            return At(i, "a line feed that HTML collapses");
        } else {
            std::size_t stop = 0;
            while (stop < rest.size() && rest[stop] != '<' && rest[stop] != '&' && rest[stop] != '>' &&
                   rest[stop] != ' ' && rest[stop] != '\n')
                ++stop;
            text(rest.substr(0, stop), false);
            i += stop;
        }
    }
    if (open) return "a run is left open at the end";
    if (firstBlank != std::string_view::npos)
        return At(firstBlank, "a lone blank at a line's start outside a run of its own");
    return {};
}

}  // namespace

std::string ReadStyledCode(std::string_view html, std::string_view format, const Theme& theme, StyledText& result) {
    result = StyledText{};
    if (format == "font") return ReadFont(html, theme, result);
    if (format == "inline") return ReadSpans(html, SpanKind::Styles, theme, result);
    if (format == "classes") return ReadSpans(html, SpanKind::Classes, theme, result);
    if (format == "paste") return ReadPaste(html, theme, result);
    return "no reader for the " + std::string(format) + " format's markup in tests/support/StyledHtml.cpp";
}

std::string FirstStyleDifference(const StyledText& got, const StyledText& expected) {
    if (got.text != expected.text) return "the texts differ";
    for (std::size_t i = 0; i < got.text.size(); ++i) {
        const char c = got.text[i];
        if (c == ' ' || (c >= '\t' && c <= '\r')) continue;
        if (got.color[i] != expected.color[i] || got.bold[i] != expected.bold[i])
            return "byte " + std::to_string(i) + " ('" + std::string(1, c) + "') is colour " +
                   std::to_string(got.color[i]) + (got.bold[i] ? " bold" : "") + ", expected " +
                   std::to_string(expected.color[i]) + (expected.bold[i] ? " bold" : "");
    }
    return {};
}

}  // namespace kestrin::testing
