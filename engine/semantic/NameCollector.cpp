#include "NameCollector.h"

#include "CursorKinds.h"

namespace kestrin::semantic {

namespace {

struct Walk {
    const ClangLibrary& clang;
    CXFile mainFile;
    std::vector<NameSighting> sightings;
};

bool IsMemberOfRecord(const ClangLibrary& clang, CXCursor declaration) {
    const CXCursorKind parent = clang.clang_getCursorKind(clang.clang_getCursorSemanticParent(declaration));
    return parent == CXCursor_StructDecl || parent == CXCursor_UnionDecl || parent == CXCursor_ClassDecl ||
           parent == CXCursor_ClassTemplate || parent == CXCursor_ClassTemplatePartialSpecialization;
}

// The kind of the name a reference uses: its declaration's; for a set of
// overloads (an unresolved call in a template), that of the first.
std::optional<NameKind> ReferencedKind(const ClangLibrary& clang, CXCursor reference) {
    const CXCursorKind kind = clang.clang_getCursorKind(reference);
    if (kind == CXCursor_OverloadedDeclRef) {
        if (clang.clang_getNumOverloadedDecls(reference) == 0) return std::nullopt;
        return KindOfCursor(clang, clang.clang_getOverloadedDecl(reference, 0));
    }
    const CXCursor referenced = clang.clang_getCursorReferenced(reference);
    if (clang.clang_Cursor_isNull(referenced)) return std::nullopt;
    // An expression names only values; the ones the C API does not expose
    // are structured bindings and variable templates: variables both.
    if (kind == CXCursor_DeclRefExpr && clang.clang_getCursorKind(referenced) == CXCursor_UnexposedDecl)
        return NameKind::Variable;
    return KindOfCursor(clang, referenced);
}

// Where the cursor's name is written, when in the main file. A name passed
// to a macro is where it is spelled; one a macro's body brings is at the
// macro's name where it is expanded.
std::optional<std::uint32_t> NameOffset(Walk& walk, CXCursor cursor) {
    CXFile file = nullptr;
    unsigned offset = 0;
    walk.clang.clang_getFileLocation(walk.clang.clang_getCursorLocation(cursor), &file, nullptr, nullptr, &offset);
    if (file == nullptr || !walk.clang.clang_File_isEqual(file, walk.mainFile)) return std::nullopt;
    return offset;
}

CXChildVisitResult Visit(CXCursor cursor, CXCursor parent, CXClientData data) {
    Walk& walk = *static_cast<Walk*>(data);
    const std::optional<std::uint32_t> offset = NameOffset(walk, cursor);
    // What the included headers declare is not looked into: only the main
    // file is coloured, and their declarations are most of the unit.
    if (!offset) {
        return walk.clang.clang_getCursorKind(parent) == CXCursor_TranslationUnit ? CXChildVisit_Continue
                                                                                  : CXChildVisit_Recurse;
    }
    if (const std::optional<NameSighting> sighting = SightingAt(walk.clang, cursor, parent, *offset))
        walk.sightings.push_back(*sighting);
    return CXChildVisit_Recurse;
}

}  // namespace

bool IsBinding(const ClangLibrary& clang, CXCursor cursor, CXCursor parent) {
    if (clang.clang_getCursorKind(cursor) != CXCursor_UnexposedDecl ||
        clang.clang_getCursorKind(parent) != CXCursor_UnexposedDecl)
        return false;
    const CXString spelling = clang.clang_getCursorSpelling(parent);
    const char* const text = clang.clang_getCString(spelling);
    const bool brackets = text != nullptr && text[0] == '[';
    clang.clang_disposeString(spelling);
    return brackets;
}

std::optional<NameSighting> SightingAt(const ClangLibrary& clang, CXCursor cursor, CXCursor parent,
                                       std::uint32_t offset) {
    switch (RoleOf(clang.clang_getCursorKind(cursor))) {
    case CursorRole::None:
        if (IsBinding(clang, cursor, parent)) return NameSighting{offset, NameKind::Variable, false};
        return std::nullopt;
    case CursorRole::Declaration: return NameSighting{offset, KindOfCursor(clang, cursor), false};
    case CursorRole::Macro: return NameSighting{offset, NameKind::Macro, true};
    case CursorRole::NotAName: return NameSighting{offset, std::nullopt, false};
    case CursorRole::Reference:
        // A reference clang could not resolve says nothing; the name keeps its plain colour.
        if (const std::optional<NameKind> kind = ReferencedKind(clang, cursor))
            return NameSighting{offset, kind, false};
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<NameKind> KindOfCursor(const ClangLibrary& clang, CXCursor declaration) {
    const CXCursorKind kind = clang.clang_getCursorKind(declaration);
    return KindOfDeclaration(kind, kind == CXCursor_VarDecl && IsMemberOfRecord(clang, declaration));
}

std::vector<NameSighting> CollectNames(const ClangLibrary& clang, CXTranslationUnit unit, CXFile mainFile) {
    Walk walk{clang, mainFile, {}};
    clang.clang_visitChildren(clang.clang_getTranslationUnitCursor(unit), Visit, &walk);
    return std::move(walk.sightings);
}

}  // namespace kestrin::semantic
