#pragma once
// A GIF encoder for screenshots (Qt reads GIF but cannot write it): one image, a fixed
// 6×7×6 colour cube as its palette, LZW-compressed.

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

class CGifWriter {
public:
    // pixels: width × height values 0xAARRGGBB, row by row (alpha is ignored). The GIF89a
    // file bytes; empty when the sizes do not fit (0 or above 65535, or too few pixels).
    static std::string Encode(int width, int height, const std::vector<uint32_t>& pixels);
    // The palette index of a colour and the colour of an index.
    static uint8_t IndexOf(uint32_t rgb);
    static uint32_t ColourOf(uint8_t index);
};

}  // namespace qv
