#include "TextDecoding.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>
#include <string>

namespace kestrin {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::optional<QString> DecodeUtf8(std::string_view bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// glibc's iconv knows CP949 (Unified Hangul Code); Qt 6 alone does not.
std::optional<QString> DecodeCp949(std::string_view bytes) {
    iconv_t converter = ::iconv_open("UTF-8", "CP949");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value is (iconv_t)-1
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    // A two-byte Hangul syllable becomes three bytes of UTF-8; nothing grows more.
    std::string utf8(bytes.size() / 2 * 3 + bytes.size() % 2 + 1, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t result = ::iconv(converter, &in, &inLeft, &out, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;

    utf8.resize(utf8.size() - outLeft);
    return QString::fromUtf8(utf8);
}

}  // namespace

std::optional<QString> DecodeSourceText(std::string_view bytes) {
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    if (std::optional<QString> text = DecodeUtf8(bytes)) return text;
    return DecodeCp949(bytes);
}

}  // namespace kestrin
