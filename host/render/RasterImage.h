#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render {

// 8-bit RGBA, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    void Resize(int w, int h);
    // 0xRRGGBBAA of one pixel; 0 outside the image.
    std::uint32_t At(int x, int y) const;
};

// Encodes the image as PNG (uncompressed deflate: screenshots without a display are rare and
// small enough). False when the file cannot be written.
bool WritePng(const Image& image, const std::string& path);

// The PNG bytes alone.
std::vector<std::uint8_t> EncodePng(const Image& image);

}  // namespace render
