#pragma once
#include <optional>
#include <string>

namespace pdf {

// A decoded raster image ready for an image object: 8-bit RGB samples, and
// 8-bit alpha samples when the image is not fully opaque. One pixel is drawn
// as one point at its natural size.
struct ImageData {
    int width = 0;
    int height = 0;
    std::string rgb;   // width * height * 3 bytes, rows top to bottom
    std::string alpha; // width * height bytes, or empty

    // Decodes PNG, JPEG and the other formats the image library reads;
    // nothing when the file is missing or cannot be decoded.
    static std::optional<ImageData> Load(const std::string& path);
};

} // namespace pdf
