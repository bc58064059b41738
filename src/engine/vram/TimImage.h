// A TIM image file: a 4- or 8-bit image with its colour tables, as read from
// the file before the texture manager places it.
#pragma once

#include <engine/core/ByteReader.h>

#include <EASTL/vector.h>

#include <cstdint>

struct TimImage {
    static constexpr uint32_t kMagic = 0x10;
    static constexpr uint32_t kModeMask = 0x3;
    static constexpr uint32_t kHighColourBit = 0x2;  // 16- and 24-bit images
    static constexpr uint32_t kHasClutBit = 0x8;
    static constexpr int kIdShift = 4;
    static constexpr size_t kClutHeaderSize = 12;   // block length, x, y, width, rows
    static constexpr size_t kImageHeaderSize = 12;  // block length, x, y, width, height

    enum PixelMode : uint32_t { FourBit = 0, EightBit = 1 };

    uint32_t pixelMode = FourBit;
    uint16_t id = 0;
    // One table per row of the file, widened to 16 (4-bit) or 256 (8-bit)
    // entries with zeros.
    eastl::vector<eastl::vector<uint16_t>> cluts;
    uint16_t widthWords = 0;
    uint16_t height = 0;
    eastl::vector<uint16_t> pixels;

    bool fourBit() const { return pixelMode == FourBit; }
    // Colour-table entries one table needs to cover every texel of the image.
    uint32_t entriesUsed() const;

    // Throws "<file>: Invalid TIM magic", "<file>: TODO" for 16- and 24-bit images, and
    // DataError for tables or pixels that do not fit the file or the mode.
    static TimImage read(ByteReader& reader);
};
