// The coloured code as a picture, for the places that take no HTML (chat
// programs, issue trackers): the paste format's markup laid out by Qt's
// rich text engine on the theme's background, drawn at the screen's scale so
// that it stays sharp there.
#pragma once

#include "Theme.h"

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

namespace kestrin {

// The picture of a paste-format document of theme, at scale device pixels
// per pixel; nothing when it would be larger than an image can be.
std::optional<QImage> DrawCodePicture(const std::string& pasteDocument, const Theme& theme, qreal scale);

// The picture as a PNG file's bytes.
QByteArray PngBytes(const QImage& picture);

}  // namespace kestrin
