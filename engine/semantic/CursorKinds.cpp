/*
 * Sorts libclang cursor kinds by plain table lookup, without state. RoleOf says how a cursor
 * relates to the name at its place, and relies on KindOfDeclaration to recognise declarations, so
 * a kind added there becomes a Declaration unless RoleOf catches it earlier.
 */
#include "CursorKinds.h"

namespace kestrin::semantic {

CursorRole RoleOf(CXCursorKind kind) {
    switch (kind) {
    case CXCursor_TypeRef:
    case CXCursor_TemplateRef:
    case CXCursor_NamespaceRef:
    case CXCursor_MemberRef:
    case CXCursor_OverloadedDeclRef:
    case CXCursor_VariableRef:
    case CXCursor_DeclRefExpr:
    case CXCursor_MemberRefExpr: return CursorRole::Reference;
    // These must be caught before the fallback below: KindOfDeclaration knows both macro kinds
    // too, and would turn them into declarations.
    case CXCursor_MacroDefinition:
    case CXCursor_MacroExpansion: return CursorRole::Macro;
    case CXCursor_LabelStmt:
    case CXCursor_LabelRef: return CursorRole::NotAName;
    default: break;
    }
    if (kind >= CXCursor_FirstAttr && kind <= CXCursor_LastAttr) return CursorRole::NotAName;
    // Only whether there is a kind matters here, so false will do: a VarDecl has one either way.
    return KindOfDeclaration(kind, false) ? CursorRole::Declaration : CursorRole::None;
}

std::optional<NameKind> KindOfDeclaration(CXCursorKind kind, bool memberOfRecord) {
    switch (kind) {
    case CXCursor_StructDecl:
    case CXCursor_UnionDecl:
    case CXCursor_ClassDecl:
    case CXCursor_EnumDecl:
    case CXCursor_TypedefDecl:
    case CXCursor_TypeAliasDecl:
    case CXCursor_TemplateTypeParameter:
    case CXCursor_TemplateTemplateParameter:
    case CXCursor_ClassTemplate:
    case CXCursor_ClassTemplatePartialSpecialization:
    case CXCursor_TypeAliasTemplateDecl:
    case CXCursor_ConceptDecl: return NameKind::Type;
    case CXCursor_FunctionDecl:
    case CXCursor_CXXMethod:
    case CXCursor_Constructor:
    case CXCursor_Destructor:
    case CXCursor_ConversionFunction:
    case CXCursor_FunctionTemplate: return NameKind::Function;
    case CXCursor_Namespace:
    case CXCursor_NamespaceAlias: return NameKind::Namespace;
    case CXCursor_FieldDecl: return NameKind::Field;
    case CXCursor_EnumConstantDecl: return NameKind::EnumConstant;
    case CXCursor_ParmDecl:
    case CXCursor_NonTypeTemplateParameter: return NameKind::Parameter;
    // The one case that depends on memberOfRecord; a non-static member has its own cursor kind,
    // FieldDecl.
    case CXCursor_VarDecl: return memberOfRecord ? NameKind::Field : NameKind::Variable;
    case CXCursor_MacroDefinition:
    case CXCursor_MacroExpansion: return NameKind::Macro;
    default: return std::nullopt;
    }
}

}  // namespace kestrin::semantic
