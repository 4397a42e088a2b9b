// What Send to clipboard puts on the clipboard: the HTML source as the view
// shows it for plain-text boxes, the paste format for editors that take
// HTML, and a picture for the places that take neither, all of the result
// shown, in the theme chosen for copying.
#pragma once

#include "ConversionInput.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

class QMimeData;

namespace kestrin {

// Sources longer than this get no picture: it would be too tall to read, and
// laying it out would keep the window waiting.
inline constexpr qsizetype kLongestPictureSource = 256 * 1024;

struct ResultCopy {
    QString htmlSource;             // text/plain
    std::string pasteDocument;      // text/html: what kestrin-convert --format paste writes
    std::optional<QImage> picture;  // image/png; none for a source too long to draw
};

// The options of the paste format for what shown converted, in copyTheme
// (nullptr: the conversion's own theme).
ConversionOptions PasteOptions(const ConversionOptions& shown, const Theme* copyTheme);

// scale: the screen's device pixels per pixel, at which the picture is drawn.
ResultCopy MakeResultCopy(const QString& htmlSource, const ConversionInput& shown, const Theme* copyTheme, qreal scale);

// The copy as the clipboard takes it (the caller owns it until handed over).
QMimeData* MimeDataOf(const ResultCopy& copy);

}  // namespace kestrin
