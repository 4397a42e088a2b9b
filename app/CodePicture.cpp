#include "CodePicture.h"

#include <QBuffer>
#include <QColor>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace kestrin {

namespace {

// QImage keeps its rows under 2 GiB and its sides under 32768 pixels.
constexpr int kLargestSide = 32767;
constexpr qint64 kLargestPixels = 256LL * 1024 * 1024 / 4;  // 256 MiB of 32-bit pixels
constexpr int kMargin = 8;                                  // pixels around the code, as the block's padding

QColor ColorOf(Rgb color) { return QColor::fromRgb(static_cast<QRgb>(color)); }

}  // namespace

std::optional<QImage> DrawCodePicture(const std::string& pasteDocument, const Theme& theme, qreal scale) {
    QTextDocument document;
    document.setDocumentMargin(kMargin);
    document.setHtml(QString::fromStdString(pasteDocument));
    // Laid out at its natural width: lines wrap only where the source has line feeds.
    document.setTextWidth(document.idealWidth());
    const QSizeF size = document.size();
    const int width = static_cast<int>(std::ceil(size.width() * scale));
    const int height = static_cast<int>(std::ceil(size.height() * scale));
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
        static_cast<qint64>(width) * height > kLargestPixels)
        return std::nullopt;

    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(ColorOf(theme.background));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    document.drawContents(&painter);
    painter.end();
    return picture;
}

QByteArray PngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

}  // namespace kestrin
