/*
 * Parses a TIM file into a TimImage: the magic, a flag word, an optional colour-table block, then
 * the image block. The VRAM position stored in each block is skipped, because the manager chooses
 * where things go. Each block sets reader.section before it is read, so any reader failure names
 * the part that was being read. entriesUsed scans the texels so an 8-bit image's tables are only
 * as large as its pixels need.
 */
#include "TimImage.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

TimImage TimImage::read(ByteReader& reader) {
    reader.section = "TIM header";
    if (reader.u32() != kMagic) reader.fail("Invalid TIM magic");
    const uint32_t flags = reader.u32();
    if (flags & kHighColourBit) reader.fail("TODO");

    TimImage tim;
    tim.pixelMode = flags & kModeMask;
    tim.id = uint16_t(flags >> kIdShift);
    const size_t tableSize = tim.fourBit() ? 16 : 256;

    if (flags & kHasClutBit) {
        reader.section = "TIM colour tables";
        reader.skip(8);  // block length and position: the manager chooses where tables go
        const uint16_t width = reader.u16();
        const uint16_t rows = reader.u16();
        if (width > tableSize)
            reader.fail(fmt::format("colour table of {} entries is too wide for {} bits per texel", width,
                                    tim.fourBit() ? 4 : 8));
        if (width == 0 && rows > 0) reader.fail(fmt::format("{} colour tables of no entries", rows));
        // The product is taken in 64 bits so it cannot overflow before the check: 256 entries x
        // 65535 rows gives 16,776,960.
        reader.needRecords(uint64_t(width) * rows, sizeof(uint16_t));
        // Only the file's width is read into each table and the rest stays zero. For example, an
        // 8-bit image with 16-entry tables keeps entries 16-255 at zero.
        tim.cluts.resize(rows, eastl::vector<uint16_t>(tableSize, 0));
        for (auto& table : tim.cluts) reader.readArray(table.data(), width);
    }

    reader.section = "TIM image";
    reader.skip(8);  // block length and position, chosen by the manager as well
    tim.widthWords = reader.u16();
    tim.height = reader.u16();
    if (tim.widthWords == 0 || tim.height == 0)
        reader.fail(fmt::format("empty image ({} x {} words)", tim.widthWords, tim.height));
    reader.readVector(tim.pixels, size_t(tim.widthWords) * tim.height);
    return tim;
}

uint32_t TimImage::entriesUsed() const {
    if (fourBit()) return 16;
    uint32_t highest = 0;
    // Each word holds two 8-bit indices, one in the low byte and one in the high byte. If the
    // highest index is 42, the result is 43.
    for (uint16_t word : pixels) highest = std::max({highest, uint32_t(word & 0xFF), uint32_t(word >> 8)});
    return highest + 1;
}
