/*
 * Turns a binary request into conversion options and describes the possible choices as JSON.
 * ReadRequest cuts the request into name and value pairs and hands each to Apply, which stores the
 * value or writes a sentence into problem; the first problem ends the reading. Description goes
 * the other way, writing the lexers, formats, themes, options and number ranges for a caller to
 * offer. Both leave out lexers that need clang, and both draw on the one option table.
 */
#include "ModuleOptions.h"

#include "LineOptions.h"
#include "NamedRows.h"

#include <cstdint>
#include <cstdio>

namespace kestrin::wasm {

namespace {

// The order here is the order in Description's JSON. Apply does not consult the table: a new row
// also needs a branch there, or its name is refused as unknown while the message lists it among
// the options.
constexpr ModuleOption kOptions[] = {
    {"lexer", "--lexer", OptionKind::Name},
    {"format", "--format", OptionKind::Name},
    {"theme", "--theme", OptionKind::Name},
    {"lineNumbers", "--line-numbers", OptionKind::Flag},
    {"tabWidth", "--tab-width", OptionKind::Number},
    {"fragment", "--fragment", OptionKind::Flag},
    // Lines apart and diffs, as the converter's options write them: "40-60",
    // "3,7-9", "auto".
    {"lines", "--lines", OptionKind::Text},
    {"markLines", "--mark-lines", OptionKind::Text},
    {"firstLine", "--first-line", OptionKind::Text},
    {"diff", "--diff", OptionKind::Text},
    // Texts here, where the converter reads them from files.
    {"header", "--header", OptionKind::Text},
    {"footer", "--footer", OptionKind::Text},
    // The window's font size, which the converter leaves at its default.
    {"fontSize", "", OptionKind::Number},
};

// The lexers that need no clang: clang does not run in WebAssembly.
bool WithoutClang(const LexerInfo& lexer) { return !lexer.asksClang; }

std::string Quoted(std::string_view value) { return "'" + std::string(value) + "'"; }

// A row of a table of named choices, or nullptr and the problem naming them.
template <class Row>
const Row* Choose(const Row* found, std::string_view what, std::string_view value, const std::string& names,
                  std::string& problem) {
    // Success leaves problem untouched. The plural is made by adding an s, so what must be a word
    // like "theme", giving "unknown theme 'x'; the themes are ...".
    if (found == nullptr)
        problem =
            "unknown " + std::string(what) + " " + Quoted(value) + "; the " + std::string(what) + "s are " + names;
    return found;
}

// A whole number from low to high, in digits alone; otherwise the problem
// says what it was to be, as the converter does.
int Number(std::string_view value, int low, int high, std::string_view what, std::string& problem) {
    // Starting just below the range makes empty, overlong or non-digit text fail the same check as
    // a number out of range.
    int number = low - 1;
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Signs and spaces are refused, leading zeros accepted: "08" gives 8.
    if (!value.empty() && value.size() <= 9 && value.find_first_not_of("0123456789") == value.npos) {
        number = 0;
        for (const char digit : value) number = number * 10 + (digit - '0');
    }
    if (number < low || number > high)
        problem = "the " + std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not " + Quoted(value);
    return number;
}

// Options may be partly filled when problem is set: Number's result, for one, is stored even when
// out of range. Callers must look at problem before using them.
void Apply(ModuleOptions& options, std::string_view name, std::string_view value, std::string& problem) {
    ConversionOptions& conversion = options.conversion;
    if (name == "lexer") {
        const std::string names = JoinNames(Lexers(), ", ", ", ", WithoutClang);
        const LexerInfo* lexer = FindLexer(value);
        // A lexer that asks for clang is found by name but refused with its own message, so that
        // it isn't reported as unknown.
        if (lexer != nullptr && lexer->asksClang) {
            problem =
                "the " + std::string(value) + " lexer needs clang, which does not run here; the lexers are " + names;
            return;
        }
        if (Choose(lexer, "lexer", value, names, problem)) conversion.lexer = lexer;
    } else if (name == "format") {
        if (const FormatInfo* format = Choose(FindFormat(value), "format", value, FormatNames(), problem))
            conversion.format = format;
    } else if (name == "theme") {
        if (const Theme* theme = Choose(FindTheme(value), "theme", value, ThemeNames(), problem))
            conversion.theme = theme;
    } else if (name == "lineNumbers") {
        // Only "1" turns a flag on; any other value, "true" included, turns it off without a
        // problem.
        conversion.lineNumbers = value == "1";
    } else if (name == "fragment") {
        options.fragment = value == "1";
    } else if (name == "tabWidth") {
        conversion.tabWidth = Number(value, kMinTabWidth, kMaxTabWidth, "tab width", problem);
    } else if (name == "fontSize") {
        conversion.fontSize = Number(value, kMinFontSize, kMaxFontSize, "font size", problem);
    } else if (name == "lines") {
        problem = ReadLines(value, conversion);
    } else if (name == "markLines") {
        problem = AddMarkedLines(value, conversion);
    } else if (name == "firstLine") {
        problem = ReadFirstLine(value, conversion);
    } else if (name == "diff") {
        // true and false, as kestrin.mjs sends them, stand for always and never.
        problem = ReadDiffInput(value == "1" ? "always" : value == "0" ? "never" : value, conversion);
    } else if (name == "header") {
        conversion.header.emplace(value);
    } else if (name == "footer") {
        conversion.footer.emplace(value);
    } else {
        problem = "unknown option " + Quoted(name) + "; the options are " + JoinNames(ModuleOptionRows());
    }
}

// Reads four bytes, lowest first, whatever the machine's own byte order: 5, 1, 0, 0 gives 261. The
// cast keeps a byte above 127 from being sign-extended where char is signed.
std::uint32_t LittleEndian(const char* bytes) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

std::string Json(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            // The cast in the next test lets UTF-8 bytes from 0x80 up pass through unchanged
            // instead of counting as negative control characters.
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// A plain const char* would choose this overload over the string_view one and come out as true, so
// texts must be passed as string_view, as KindName returns them.
std::string Json(bool value) { return value ? "true" : "false"; }
std::string Json(int value) { return std::to_string(value); }

// What fields returns goes straight after the title, so it must be empty or begin with a comma.
template <class Row, class Fields>
std::string JsonRows(std::span<const Row> rows, Fields fields) {
    std::string list = "[";
    for (const Row& row : rows) {
        // A length above 1 means a row already follows the bracket, so a comma is due.
        if (list.size() > 1) list += ",";
        list += "{\"name\":" + Json(row.name) + ",\"title\":" + Json(row.title) + fields(row) + "}";
    }
    return list + "]";
}

std::string_view KindName(OptionKind kind) {
    switch (kind) {
    case OptionKind::Name: return "name";
    case OptionKind::Flag: return "flag";
    case OptionKind::Number: return "number";
    case OptionKind::Text: return "text";
    }
    return "";
}

}  // namespace

// The span stays valid for the whole run, since the table is a constant with static storage.
std::span<const ModuleOption> ModuleOptionRows() { return kOptions; }

// Entries apply in order, so a later theme replaces an earlier one. An empty request gives the
// defaults, and a problem already set on entry keeps anything from being read.
ModuleOptions ReadRequest(std::string_view request, std::string& problem) {
    ModuleOptions options;
    while (!request.empty() && problem.empty()) {
        const std::size_t nameEnd = request.find('\0');
        // Four size bytes must follow the null. The subtraction cannot wrap, because nameEnd is
        // below the request's size.
        if (nameEnd == request.npos || request.size() - nameEnd - 1 < 4) {
            problem = "the request is cut short";
            break;
        }
        const std::string_view name = request.substr(0, nameEnd);
        const std::uint32_t size = LittleEndian(request.data() + nameEnd + 1);
        // Skips the name, its null and the four size bytes. For tabWidth with the value "4",
        // nameEnd is 8, so 13 bytes go and one is left. The name stays readable, as only the view
        // moves.
        request.remove_prefix(nameEnd + 5);
        // Checked after the skip, so the size is measured against the bytes really left for the
        // value.
        if (size > request.size()) {
            problem = "the request is cut short";
            break;
        }
        Apply(options, name, request.substr(0, size), problem);
        request.remove_prefix(size);
    }
    return options;
}

std::string Description() {
    const auto noFields = [](const auto&) { return std::string(); };
    std::string lexers = "[";
    // Written out by hand because JsonRows cannot leave out rows.
    for (const LexerInfo& lexer : Lexers()) {
        if (!WithoutClang(lexer)) continue;
        if (lexers.size() > 1) lexers += ",";
        lexers += "{\"name\":" + Json(lexer.name) + ",\"title\":" + Json(lexer.title) +
                  ",\"takesTabWidth\":" + Json(lexer.TakesTabWidth()) + "}";
    }
    lexers += "]";
    const std::string formats = JsonRows(Formats(), [](const FormatInfo& format) {
        return ",\"lineNumbers\":" + Json(format.lineNumbers) + ",\"headerFooter\":" + Json(format.headerFooter) +
               ",\"stylesheet\":" + Json(format.stylesheet);
    });
    const std::string themes = JsonRows(Themes(), noFields);
    // Themes that follow the reader's light or dark setting: only for the
    // formats whose stylesheet is true.
    const std::string schemeThemes = JsonRows(SchemeThemes(), noFields);
    std::string options = "[";
    for (const ModuleOption& option : kOptions) {
        if (options.size() > 1) options += ",";
        options += "{\"name\":" + Json(option.name) + ",\"cli\":" + Json(option.cli) +
                   ",\"kind\":" + Json(KindName(option.kind)) + "}";
    }
    options += "]";
    return "{\"lexers\":" + lexers + ",\"formats\":" + formats + ",\"themes\":" + themes +
           ",\"schemeThemes\":" + schemeThemes + ",\"options\":" + options +
           ",\"tabWidth\":{\"default\":" + Json(kDefaultTabWidth) + ",\"min\":" + Json(kMinTabWidth) +
           ",\"max\":" + Json(kMaxTabWidth) + "},\"fontSize\":{\"default\":" + Json(kDefaultFontSize) +
           ",\"min\":" + Json(kMinFontSize) + ",\"max\":" + Json(kMaxFontSize) + "}}";
}

}  // namespace kestrin::wasm
