/*
 * Encodes a 32-bit pixel buffer as a one-image GIF89a file. IndexOf snaps each pixel into a 6×7×6
 * colour cube, and ColourOf writes the matching 256-entry global palette. The index stream is
 * LZW-coded into variable-width codes, which BitWriter packs into length-prefixed sub-blocks.
 * Encode writes the header, palette, image descriptor, data and trailer in that order.
 */
#include "core/CGifWriter.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

// 6×7×6 gives 252 palette entries; ColourOf leaves indexes 252..255 black.
constexpr int kRed = 6, kGreen = 7, kBlue = 6;  // 252 colours
constexpr int kMinCodeSize = 8;
// The clear code is 256 and the end code is 257, so new dictionary codes begin at 258.
constexpr int kClear = 1 << kMinCodeSize;
constexpr int kMaxCode = 4095;

// Packs codes least-significant bit first and emits the bytes in sub-blocks of at most 255, each
// preceded by its length.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}
    void Write(int code, int size) {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += size;
        while (count_ >= 8) {
            Byte(static_cast<uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish() {
        // Pads the last partial byte with zero bits, writes the short final sub-block, then the
        // zero-length terminator.
        if (count_ > 0) Byte(static_cast<uint8_t>(bits_ & 0xFF));
        bits_ = 0;
        count_ = 0;
        Flush();
        out_ += '\0';  // block terminator
    }

private:
    void Byte(uint8_t b) {
        block_[blockSize_++] = b;
        if (blockSize_ == 255) Flush();
    }
    void Flush() {
        if (blockSize_ == 0) return;
        out_ += static_cast<char>(blockSize_);
        out_.append(reinterpret_cast<const char*>(block_.data()), blockSize_);
        blockSize_ = 0;
    }
    std::string& out_;
    uint32_t bits_ = 0;
    int count_ = 0;
    std::array<uint8_t, 255> block_{};
    std::size_t blockSize_ = 0;
};

void Word(std::string& out, int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

uint8_t CGifWriter::IndexOf(uint32_t rgb) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
              b = static_cast<int>(rgb & 0xFF);
    // Rounds each channel to its nearest cube step: r = 255 gives (1275+127)/255 = 5, g = 128
    // gives (768+127)/255 = 3, and white maps to (5*7+6)*6+5 = 251.
    const int ri = (r * (kRed - 1) + 127) / 255, gi = (g * (kGreen - 1) + 127) / 255,
              bi = (b * (kBlue - 1) + 127) / 255;
    return static_cast<uint8_t>((ri * kGreen + gi) * kBlue + bi);
}

uint32_t CGifWriter::ColourOf(uint8_t index) {
    if (index >= kRed * kGreen * kBlue) return 0;
    const int bi = index % kBlue, gi = (index / kBlue) % kGreen, ri = index / (kBlue * kGreen);
    const uint32_t r = static_cast<uint32_t>(ri * 255 / (kRed - 1)), g = static_cast<uint32_t>(gi * 255 / (kGreen - 1)),
                   b = static_cast<uint32_t>(bi * 255 / (kBlue - 1));
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

std::string CGifWriter::Encode(int width, int height, const std::vector<uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    std::string out = "GIF89a";
    Word(out, width);
    Word(out, height);
    // Global table present; the low three bits, 7, give 2^(7+1) = 256 entries.
    out += static_cast<char>(0xF7);  // global colour table of 256 entries
    out += '\0';                     // background colour
    out += '\0';                     // aspect
    for (int i = 0; i < 256; ++i) {
        const uint32_t c = ColourOf(static_cast<uint8_t>(i));
        out += static_cast<char>((c >> 16) & 0xFF);
        out += static_cast<char>((c >> 8) & 0xFF);
        out += static_cast<char>(c & 0xFF);
    }
    out += ',';  // image descriptor
    Word(out, 0);
    Word(out, 0);
    Word(out, width);
    Word(out, height);
    // Packed field 0: no local colour table, not interlaced.
    out += '\0';
    out += static_cast<char>(kMinCodeSize);

    // LZW: table[code * 256 + byte] = the code of that string plus the byte (0: none yet).
    std::vector<uint16_t> table(static_cast<std::size_t>(kMaxCode + 1) * 256, 0);
    BitWriter bits(out);
    int codeSize = kMinCodeSize + 1;
    int maxCode = kClear + 1;  // the end code
    bits.Write(kClear, codeSize);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    int current = IndexOf(pixels[0]);
    for (std::size_t i = 1; i < count; ++i) {
        const uint8_t next = IndexOf(pixels[i]);
        // Looks up the current string extended by next; 0 can mean "none" because assigned codes
        // start at 258.
        uint16_t& slot = table[static_cast<std::size_t>(current) * 256 + next];
        if (slot != 0) {
            current = slot;
            continue;
        }
        bits.Write(current, codeSize);
        slot = static_cast<uint16_t>(++maxCode);
        // The width grows once the newest code needs another bit, so code 512 moves the width from
        // 9 to 10 bits.
        if (maxCode >= (1 << codeSize)) ++codeSize;
        // At 4095 the dictionary is full: a clear code is sent at the current width, then the
        // table and width reset before coding goes on with next.
        if (maxCode == kMaxCode) {
            bits.Write(kClear, codeSize);
            std::fill(table.begin(), table.end(), 0);
            codeSize = kMinCodeSize + 1;
            maxCode = kClear + 1;
        }
        current = next;
    }
    // Emits the pending string, then the end code, before the sub-block terminator and the ';'
    // trailer.
    bits.Write(current, codeSize);
    bits.Write(kClear + 1, codeSize);
    bits.Finish();
    out += ';';
    return out;
}

}  // namespace qv
