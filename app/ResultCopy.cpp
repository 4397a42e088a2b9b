#include "ResultCopy.h"

#include "CodePicture.h"
#include "DesktopScheme.h"
#include "Document.h"

#include <QMimeData>

namespace kestrin {

ConversionOptions PasteOptions(const ConversionOptions& shown, const Theme* copyTheme) {
    ConversionOptions options;
    // The paste format, which the engine always has (the clipboard tests hold it to that).
    if (const FormatInfo* paste = FindFormat("paste")) options.format = paste;
    options.lexer = shown.lexer;
    options.tabWidth = shown.tabWidth;
    options.fontSize = shown.fontSize;
    // Same lexer and tabs: clang's kinds fall on the same bytes.
    options.overlay = shown.overlay;
    // A paste has fixed colours: a theme that follows the reader's setting gives the desktop's.
    options.theme = copyTheme != nullptr ? copyTheme : &SchemeShown(*shown.theme, DesktopIsDark());
    // The lines shown, as shown: those alone, those marked, a diff's bands.
    options.firstLine = shown.firstLine;
    options.lines = shown.lines;
    options.marked = shown.marked;
    options.diff = shown.diff;
    // Line numbers, a header and a footer never travel with pasted code.
    return options;
}

ResultCopy MakeResultCopy(const QString& htmlSource, const ConversionInput& shown, const Theme* copyTheme,
                          qreal scale) {
    const ConversionOptions options = PasteOptions(shown.options, copyTheme);
    // The tabs are widened as the shown conversion widened them.
    ResultCopy copy;
    copy.htmlSource = htmlSource;
    copy.pasteDocument = ConvertToDocument(shown.source.toStdString(), options);
    if (shown.source.size() <= kLongestPictureSource)
        copy.picture = DrawCodePicture(copy.pasteDocument, *options.theme, scale);
    return copy;
}

QMimeData* MimeDataOf(const ResultCopy& copy) {
    auto* data = new QMimeData;
    data->setText(copy.htmlSource);
    // The bytes as written, UTF-8 as their character set says.
    data->setData(QStringLiteral("text/html"), QByteArray::fromStdString(copy.pasteDocument));
    if (copy.picture) data->setImageData(*copy.picture);
    return data;
}

}  // namespace kestrin
