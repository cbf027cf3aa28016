/*
 * Decodes an image file with QImage and splits its pixels into packed RGB bytes. A separate alpha
 * plane is added only when some pixel is not fully opaque.
 */
#include "platform/pdf/ImageData.h"

#include <QImage>
#include <QString>

namespace pdf {

std::optional<ImageData> ImageData::Load(const std::string& path)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return std::nullopt;
    // Read before conversion, because after it every image has four bytes per pixel including an
    // alpha byte.
    const bool hasAlpha = image.hasAlphaChannel();
    image = image.convertToFormat(QImage::Format_RGBA8888);
    ImageData data;
    data.width = image.width();
    data.height = image.height();
    const auto pixels = static_cast<std::size_t>(data.width) * static_cast<std::size_t>(data.height);
    data.rgb.reserve(pixels * 3);
    if (hasAlpha)
        data.alpha.reserve(pixels);
    bool opaque = true;
    for (int y = 0; y < data.height; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < data.width; ++x) {
            const uchar* p = row + static_cast<std::ptrdiff_t>(x) * 4;
            data.rgb += static_cast<char>(p[0]);
            data.rgb += static_cast<char>(p[1]);
            data.rgb += static_cast<char>(p[2]);
            if (hasAlpha) {
                data.alpha += static_cast<char>(p[3]);
                opaque = opaque && p[3] == 0xFF;
            }
        }
    }
    // When every alpha byte is 0xFF, no alpha plane is kept.
    if (opaque)
        data.alpha.clear();
    return data;
}

} // namespace pdf
