/*
 * Walks the cursors of one translation unit and turns them into files with references, inclusions
 * and meanings, plus one table of symbols the references point into. WalkReferences builds a Walk
 * and calls Run, which has clang call Visit, and through it See, for the cursors it meets; See
 * finds the file with FileIndex and hands the cursor to Include or Link. Link resolves a target
 * through SymbolOf, which asks MakeSymbol once per target and remembers the answer. After the
 * visit, Finish sorts and thins what each file gathered. A Walk serves a single Run, which moves
 * its contents out.
 */
#include "ReferenceWalk.h"

#include "CursorKinds.h"
#include "InactiveLines.h"
#include "MeaningsAssembly.h"
#include "NameCollector.h"
#include "SourceTokens.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <unordered_map>

namespace kestrin::semantic {

namespace {

// The most of a declaration a hover shows.
constexpr std::size_t kDeclarationLimit = 240;

// Copies the characters before disposing of the string that holds them, since the pointer is no
// good afterwards. It uses text up: pass a fresh CXString and neither read nor dispose of it
// again. A null C string becomes an empty one.
std::string Take(const ClangLibrary& clang, CXString text) {
    const char* const chars = clang.clang_getCString(text);
    std::string taken = chars != nullptr ? chars : "";
    clang.clang_disposeString(text);
    return taken;
}

// Bytes from 0x80 up count, so a UTF-8 letter inside a name does not end it and nothing has to be
// decoded.
bool IsIdentifierByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c >= 0x80;
}

// The length of the identifier that starts at offset; 0 when none does.
std::uint32_t IdentifierAt(std::string_view text, std::uint32_t offset) {
    // A digit may continue an identifier but not start one: in "x1+2" offset 0 gives 2, while
    // offset 1 gives 0.
    if (offset >= text.size() || (text[offset] >= '0' && text[offset] <= '9')) return 0;
    std::uint32_t end = offset;
    while (end < text.size() && IsIdentifierByte(static_cast<unsigned char>(text[end]))) ++end;
    return end - offset;
}

// One line, blanks squeezed, cut to the limit.
std::string OneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        // Drops leading blanks and the repeats of a run, line ends included: "  int\n\t x "
        // becomes "int x " here, and the loop below takes off the last blank.
        if (blank && (line.empty() || line.back() == ' ')) continue;
        line += blank ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The dots count towards the limit: 241 bytes become 237 and "...", 240 in all, while a line
    // of exactly 240 stays whole.
    if (line.size() > kDeclarationLimit) line = line.substr(0, kDeclarationLimit - 3) + "...";
    return line;
}

// What the visit gathers for one file, in the order clang meets it, not by offset; Finish does the
// sorting. The text is a view into clang's own buffer, so it must not be used once the unit is
// disposed of.
struct WalkedFile {
    CXFile file;
    std::string_view text;
    FileReferences references;
    std::vector<NameSighting> sightings;
    // Grows in step with references.references: Link pushes to both, and Finish reads both by the
    // same index.
    std::vector<bool> macroAt;  // per reference: from a macro's cursor (which decides at its offset)
};

class Walk {
public:
    Walk(const ClangLibrary& clang, CXTranslationUnit unit, std::string root)
        : clang_(clang), unit_(unit), root_(std::move(root)) {
        policy_ = clang_.clang_getCursorPrintingPolicy(clang_.clang_getTranslationUnitCursor(unit));
        // Terse output leaves bodies out of what is printed, and the next property leaves out a
        // variable's initializer, so a hover gets just the head of a declaration.
        clang_.clang_PrintingPolicy_setProperty(policy_, CXPrintingPolicy_TerseOutput, 1);
        clang_.clang_PrintingPolicy_setProperty(policy_, CXPrintingPolicy_SuppressInitializers, 1);
    }
    ~Walk() { clang_.clang_PrintingPolicy_dispose(policy_); }
    // The policy is a handle that the destructor disposes of; a copy of the Walk would dispose of
    // it a second time.
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    UnitReferences Run(const std::string& mainPath);

private:
    static CXChildVisitResult Visit(CXCursor cursor, CXCursor parent, CXClientData data);
    CXChildVisitResult See(CXCursor cursor, CXCursor parent);
    void Link(WalkedFile& file, CXCursor cursor, CXCursor parent, std::uint32_t offset);
    void Include(WalkedFile& file, CXCursor cursor, std::uint32_t offset);
    std::optional<std::uint32_t> SymbolOf(CXCursor target, std::optional<NameKind> unexposedKind);
    std::optional<std::uint32_t> MakeSymbol(CXCursor target, std::optional<NameKind> unexposedKind);
    // Where a symbol leads: its definition, else its first declaration, in the tree.
    std::optional<std::pair<CXCursor, std::string>> Destination(CXCursor target, bool* defined) const;
    // The walked file of a file of the unit; nullopt when it is not under the root.
    std::optional<std::size_t> FileIndex(CXFile file);
    std::optional<std::string> TreePath(CXFile file) const;
    std::string Declaration(CXCursor where) const;
    FileReferences Finish(WalkedFile& file) const;

    const ClangLibrary& clang_;
    CXTranslationUnit unit_;
    const std::string root_;
    CXPrintingPolicy policy_;
    std::deque<WalkedFile> files_;  // stable: a walked file stays where it is as others come
    // By clang's file handle. An empty value records a file outside the root, so its path is not
    // worked out again for each cursor in it.
    std::unordered_map<void*, std::optional<std::size_t>> fileIndex_;
    // References hold indexes into this table, so entries are appended or overwritten in place,
    // but not removed or reordered.
    std::vector<Symbol> symbols_;
    // One symbol per USR: the redeclarations of a name are different cursors with the same USR,
    // and they must share an index.
    std::unordered_map<std::string, std::uint32_t> symbolByUsr_;
    // Targets already looked up, by clang's hash of the cursor.
    std::unordered_multimap<unsigned, std::pair<CXCursor, std::optional<std::uint32_t>>> targets_;
};

std::optional<std::string> Walk::TreePath(CXFile file) const {
    std::string path = std::filesystem::path(Take(clang_, clang_.clang_getFileName(file))).lexically_normal().string();
    // The byte after the root has to be a slash, or a sibling would pass: with root /src/app,
    // /src/app/a.h is in the tree and /src/application/a.h is not. Normalizing first matters too,
    // as /src/app/../lib/a.h starts with the root but lies outside it.
    if (path.size() <= root_.size() || path.compare(0, root_.size(), root_) != 0 || path[root_.size()] != '/')
        return std::nullopt;
    return path;
}

std::optional<std::size_t> Walk::FileIndex(CXFile file) {
    if (file == nullptr) return std::nullopt;
    // The entry goes in empty before the path is checked, so returning early for a file outside
    // the root leaves that answer behind for the next call.
    const auto [found, added] = fileIndex_.try_emplace(file);
    if (!added) return found->second;
    const std::optional<std::string> path = TreePath(file);
    if (!path) return std::nullopt;
    std::size_t size = 0;
    const char* const contents = clang_.clang_getFileContents(unit_, file, &size);
    WalkedFile walked{file, std::string_view(contents != nullptr ? contents : "", size), {}, {}, {}};
    walked.references.path = *path;
    files_.push_back(std::move(walked));
    found->second = files_.size() - 1;
    return found->second;
}

std::string Walk::Declaration(CXCursor where) const {
    if (clang_.clang_getCursorKind(where) == CXCursor_MacroDefinition) {
        // The #define line as written, up to the body's first line end.
        CXFile file = nullptr;
        unsigned begin = 0;
        unsigned end = 0;
        const CXSourceRange extent = clang_.clang_getCursorExtent(where);
        clang_.clang_getFileLocation(clang_.clang_getRangeStart(extent), &file, nullptr, nullptr, &begin);
        clang_.clang_getFileLocation(clang_.clang_getRangeEnd(extent), nullptr, nullptr, nullptr, &end);
        std::size_t size = 0;
        const char* const contents = file != nullptr ? clang_.clang_getFileContents(unit_, file, &size) : nullptr;
        // The offsets are checked against the buffer before it is cut; when they do not fit, or
        // there is no text, the macro's name alone is shown. Its extent starts at the name, which
        // is why "#define " is put in front in both cases.
        if (contents == nullptr || begin > end || end > size)
            return "#define " + Take(clang_, clang_.clang_getCursorSpelling(where));
        return OneLine("#define " + std::string(contents + begin, end - begin));
    }
    std::string printed = Take(clang_, clang_.clang_getCursorPrettyPrinted(where, policy_));
    // When clang prints nothing for the cursor, its type and name stand in, as in "int count".
    if (printed.empty())
        printed = Take(clang_, clang_.clang_getTypeSpelling(clang_.clang_getCursorType(where))) + " " +
                  Take(clang_, clang_.clang_getCursorSpelling(where));
    // A class's terse print ends in an empty body: the head is what is asked.
    std::string line = OneLine(printed);
    // "struct Point {}" becomes "struct Point". A line cut to the limit ends in dots, so neither
    // ending matches it.
    for (const std::string_view body : {" {}", " { }"})
        if (line.ends_with(body)) line.erase(line.size() - body.size());
    return line;
}

std::optional<std::pair<CXCursor, std::string>> Walk::Destination(CXCursor target, bool* defined) const {
    // Pairs a cursor with its file's path, or gives nothing when the cursor is null, has no file
    // or lies outside the root. The three attempts below share it and differ only in which cursor
    // they try.
    const auto inTree = [&](CXCursor where) -> std::optional<std::pair<CXCursor, std::string>> {
        if (clang_.clang_Cursor_isNull(where)) return std::nullopt;
        CXFile file = nullptr;
        clang_.clang_getFileLocation(clang_.clang_getCursorLocation(where), &file, nullptr, nullptr, nullptr);
        std::optional<std::string> path = file != nullptr ? TreePath(file) : std::nullopt;
        if (!path) return std::nullopt;
        return std::make_pair(where, std::move(*path));
    };
    // A namespace alias's definition is the namespace it names, which may be
    // outside the tree (namespace fs = std::filesystem): then the alias is
    // where the name leads.
    if (auto definition = inTree(clang_.clang_getCursorDefinition(target))) {
        *defined = true;
        return definition;
    }
    *defined = false;
    // The canonical cursor is the first declaration clang saw of the entity. From here on the
    // symbol counts as declared but not defined in the tree.
    if (auto first = inTree(clang_.clang_getCanonicalCursor(target))) return first;
    // Declared first by a system header and again in the tree (extern char
    // **environ;): the tree's declaration, the one the name was found by.
    return inTree(target);
}

std::optional<std::uint32_t> Walk::MakeSymbol(CXCursor target, std::optional<NameKind> unexposedKind) {
    std::string usr = Take(clang_, clang_.clang_getCursorUSR(target));
    // Without a USR there is no key under which other cursors could find the same symbol, so none
    // is made.
    if (usr.empty()) return std::nullopt;
    const auto known = symbolByUsr_.find(usr);
    // A namespace met outside the tree first (std) leads to the tree's own
    // block of it (namespace std { template <> struct hash<...> }) once one is met.
    if (known != symbolByUsr_.end() && !symbols_[known->second].file.empty()) return known->second;
    std::optional<NameKind> kind = KindOfCursor(clang_, target);
    // The caller's kind is a fallback for declarations clang leaves unexposed; KindOfCursor's
    // answer goes first, and a target of any other sort without a kind gets no new symbol.
    if (!kind && clang_.clang_getCursorKind(target) == CXCursor_UnexposedDecl) kind = unexposedKind;
    if (!kind) return known != symbolByUsr_.end() ? std::optional(known->second) : std::nullopt;
    bool defined = false;
    auto destination = Destination(target, &defined);
    if (!destination) {
        // A symbol that gets this far has no file yet, and this cursor brings none either, so the
        // entry stays as it is.
        if (known != symbolByUsr_.end()) return known->second;
        // Declared outside the tree: no page to lead to, unless the namespace
        // is opened in the tree too, in this unit or another (the merge's to say).
        if (*kind != NameKind::Namespace) return std::nullopt;
        const auto index = static_cast<std::uint32_t>(symbols_.size());
        symbolByUsr_.emplace(usr, index);
        const std::string name = Take(clang_, clang_.clang_getCursorSpelling(target));
        symbols_.push_back({std::move(usr), name, *kind, "namespace " + name, std::string(), 0, false});
        return index;
    }
    // The name and kind come from the target, but the printed declaration, path and line come from
    // where it leads, which may be another cursor, such as the definition of a function met by its
    // declaration.
    const CXCursor where = destination->first;
    unsigned line = 0;
    clang_.clang_getFileLocation(clang_.clang_getCursorLocation(where), nullptr, &line, nullptr, nullptr);
    Symbol symbol{std::move(usr),
                  Take(clang_, clang_.clang_getCursorSpelling(target)),
                  *kind,
                  Declaration(where),
                  std::move(destination->second),
                  line,
                  defined};
    if (known != symbolByUsr_.end()) {
        // Overwritten at the same index, so references already made to the namespace now lead to
        // its block in the tree without being touched.
        symbols_[known->second] = std::move(symbol);
        return known->second;
    }
    const auto index = static_cast<std::uint32_t>(symbols_.size());
    symbolByUsr_.emplace(symbol.usr, index);
    symbols_.push_back(std::move(symbol));
    return index;
}

// Remembers the answer for each target, including "no symbol", so a name used a thousand times is
// printed and located once. The kind given with the first request therefore holds for later ones.
std::optional<std::uint32_t> Walk::SymbolOf(CXCursor target, std::optional<NameKind> unexposedKind) {
    const unsigned hash = clang_.clang_hashCursor(target);
    for (auto [at, end] = targets_.equal_range(hash); at != end; ++at)
        if (clang_.clang_equalCursors(at->second.first, target)) return at->second.second;
    const std::optional<std::uint32_t> symbol = MakeSymbol(target, unexposedKind);
    targets_.emplace(hash, std::make_pair(target, symbol));
    return symbol;
}

void Walk::Include(WalkedFile& file, CXCursor cursor, std::uint32_t offset) {
    CXFile included = clang_.clang_getIncludedFile(cursor);
    // Looking the header up also enters it in files_, so it is part of the result even if no
    // cursor lies in it. That may append to files_ while file refers to one of its elements, which
    // a deque allows and a vector would not.
    const std::optional<std::size_t> target = FileIndex(included);
    if (!target) return;
    // The name between its quotes or angle brackets, on the directive's line.
    const std::size_t lineEnd = std::min(file.text.find('\n', offset), file.text.size());
    const std::size_t open = file.text.find_first_of("\"<", offset);
    // A missing quote or bracket gives npos, which is past any line end, so this also covers a
    // directive that names its file through a macro.
    if (open >= lineEnd) return;
    const std::size_t close = file.text.find(file.text[open] == '"' ? '"' : '>', open + 1);
    if (close >= lineEnd) return;
    // The range takes in the delimiters: for #include "a.h" starting at offset 0, open is 9 and
    // close 13, giving offset 9 and length 5.
    file.references.includes.push_back({static_cast<std::uint32_t>(open), static_cast<std::uint32_t>(close + 1 - open),
                                        files_[*target].references.path});
}

void Walk::Link(WalkedFile& file, CXCursor cursor, CXCursor parent, std::uint32_t offset) {
    const CXCursorKind kind = clang_.clang_getCursorKind(cursor);
    CXCursor target = cursor;
    bool declares = false;
    // What a declaration the C API leaves unexposed is, by what names it: an
    // expression names a value (a structured binding, a variable template),
    // a set of overloads functions.
    std::optional<NameKind> unexposedKind;
    switch (RoleOf(kind)) {
    case CursorRole::Reference:
        if (kind == CXCursor_OverloadedDeclRef) {
            // A set of overloads not yet chosen from, as in a template, has no single target; the
            // first candidate stands for the set, and an empty set links nowhere.
            if (clang_.clang_getNumOverloadedDecls(cursor) == 0) return;
            target = clang_.clang_getOverloadedDecl(cursor, 0);
            unexposedKind = NameKind::Function;
        } else {
            target = clang_.clang_getCursorReferenced(cursor);
            if (kind == CXCursor_DeclRefExpr) unexposedKind = NameKind::Variable;
        }
        break;
    case CursorRole::Macro:
        // A macro's definition is its own target, while an expansion leads to the definition it
        // refers to.
        declares = kind == CXCursor_MacroDefinition;
        if (!declares) target = clang_.clang_getCursorReferenced(cursor);
        break;
    case CursorRole::Declaration: declares = true; break;
    case CursorRole::None:
        // Cursors without a role are dropped here unless they are bindings, which declare a
        // variable at their own position.
        if (!IsBinding(clang_, cursor, parent)) return;
        declares = true;
        unexposedKind = NameKind::Variable;
        break;
    default: return;
    }
    if (clang_.clang_Cursor_isNull(target)) return;
    // The text itself must have a name at the offset. A destructor's cursor sits on its '~', for
    // instance, and yields 0. Testing this before SymbolOf keeps such cursors from adding symbols
    // that no reference uses.
    const std::uint32_t length = IdentifierAt(file.text, offset);
    if (length == 0) return;
    const std::optional<std::uint32_t> symbol = SymbolOf(target, unexposedKind);
    if (!symbol) return;
    file.references.references.push_back({offset, length, *symbol, declares});
    file.macroAt.push_back(RoleOf(kind) == CursorRole::Macro);
}

// clang takes a plain function and an untyped pointer; Run passes this as that pointer, and it is
// turned back here.
CXChildVisitResult Walk::Visit(CXCursor cursor, CXCursor parent, CXClientData data) {
    return static_cast<Walk*>(data)->See(cursor, parent);
}

CXChildVisitResult Walk::See(CXCursor cursor, CXCursor parent) {
    CXFile file = nullptr;
    unsigned offset = 0;
    // For a cursor from the body of an expanded macro this gives the place where the macro is
    // used, so several cursors can share the offset of the macro's name. Finish keeps one of them.
    clang_.clang_getFileLocation(clang_.clang_getCursorLocation(cursor), &file, nullptr, nullptr, &offset);
    // A cursor without a file counts as outside the tree. Outside it, a child of the unit is
    // passed over with everything below it, whereas a deeper cursor is still entered, as its
    // children can have locations of their own.
    const std::optional<std::size_t> index = FileIndex(file);
    // What the headers outside the tree declare is not looked into.
    if (!index)
        return clang_.clang_getCursorKind(parent) == CXCursor_TranslationUnit ? CXChildVisit_Continue
                                                                              : CXChildVisit_Recurse;
    // The sighting is recorded whether or not Link finds a symbol, so a name that leads out of the
    // tree still keeps its kind. The reference stays valid while Include adds files.
    WalkedFile& walked = files_[*index];
    if (const std::optional<NameSighting> sighting = SightingAt(clang_, cursor, parent, offset))
        walked.sightings.push_back(*sighting);
    if (clang_.clang_getCursorKind(cursor) == CXCursor_InclusionDirective)
        Include(walked, cursor, offset);
    else
        Link(walked, cursor, parent, offset);
    return CXChildVisit_Recurse;
}

// Gives the stretches the preprocessor left out of file as byte offsets. The list belongs to the
// caller and is disposed of once copied; a null list means no ranges.
std::vector<ByteRange> Skipped(const ClangLibrary& clang, CXTranslationUnit unit, CXFile file) {
    std::vector<ByteRange> ranges;
    CXSourceRangeList* const list = clang.clang_getSkippedRanges(unit, file);
    if (list == nullptr) return ranges;
    for (unsigned i = 0; i < list->count; ++i) {
        unsigned begin = 0;
        unsigned end = 0;
        clang.clang_getFileLocation(clang.clang_getRangeStart(list->ranges[i]), nullptr, nullptr, nullptr, &begin);
        clang.clang_getFileLocation(clang.clang_getRangeEnd(list->ranges[i]), nullptr, nullptr, nullptr, &end);
        ranges.push_back({begin, end});
    }
    clang.clang_disposeSourceRangeList(list);
    return ranges;
}

FileReferences Walk::Finish(WalkedFile& file) const {
    // The gathered lists are moved out of file here and below, so a file can be finished only
    // once.
    FileReferences done = std::move(file.references);
    std::vector<SourceToken> tokens = TokensOf(clang_, unit_, file.file, static_cast<std::uint32_t>(file.text.size()));
    const std::vector<ByteRange> directives = MarkDirectives(tokens, file.text);
    done.meanings.inactive = InactiveLines(Skipped(clang_, unit_, file.file), directives, file.text);
    AssembleNames(tokens, std::move(file.sightings), file.text, done.meanings);
    // One reference at each offset, as one colour: a macro's decides, else the first cursor's.
    std::vector<std::size_t> order(done.references.size());
    // Positions are sorted rather than the references themselves, because macroAt is matched to
    // them by index. The sort is stable so that, at equal offsets, the cursor met first still
    // comes first.
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return done.references[a].offset < done.references[b].offset;
    });
    std::vector<Reference> kept;
    std::vector<bool> keptMacro;
    for (const std::size_t i : order) {
        if (!kept.empty() && kept.back().offset == done.references[i].offset) {
            // With a function and then a macro at offset 40, the macro replaces the function; a
            // second macro there changes nothing, since the kept one is already a macro's.
            if (file.macroAt[i] && !keptMacro.back()) {
                kept.back() = done.references[i];
                keptMacro.back() = true;
            }
            continue;
        }
        kept.push_back(done.references[i]);
        keptMacro.push_back(file.macroAt[i]);
    }
    done.references = std::move(kept);
    std::sort(done.includes.begin(), done.includes.end(),
              [](const Inclusion& a, const Inclusion& b) { return a.offset < b.offset; });
    return done;
}

UnitReferences Walk::Run(const std::string& mainPath) {
    // The visit has to end before the symbols are moved out and the files finished, as later
    // cursors can still add to files met earlier.
    clang_.clang_visitChildren(clang_.clang_getTranslationUnitCursor(unit_), Visit, this);
    UnitReferences unit;
    unit.symbols = std::move(symbols_);
    for (WalkedFile& file : files_) unit.files.push_back(Finish(file));
    // The source first, then the headers by path.
    std::sort(unit.files.begin(), unit.files.end(), [&](const FileReferences& a, const FileReferences& b) {
        // False sorts before true, so the file whose path equals mainPath leads. Moving files
        // about is harmless to the links: references index the symbols, and inclusions carry
        // paths.
        return std::make_pair(a.path != mainPath, a.path) < std::make_pair(b.path != mainPath, b.path);
    });
    return unit;
}

}  // namespace

UnitReferences WalkReferences(const ClangLibrary& clang, CXTranslationUnit unit, const std::string& root,
                              const std::string& mainPath) {
    Walk walk(clang, unit, root);
    return walk.Run(mainPath);
}

}  // namespace kestrin::semantic
