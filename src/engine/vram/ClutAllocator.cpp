/*
 * Hands out runs of 16-entry slots on single lines of the colour-table regions, first fit over
 * regions, then lines, then slot positions. allocate sizes the table, claims the slots before
 * uploading and frees them again if the upload throws; release decodes the packed reference back
 * to its region and frees the same run.
 */
#include "ClutAllocator.h"

#include "VramManager.h"

#include <algorithm>
#include <stdexcept>

ClutAllocator::ClutAllocator(uint16_t x, uint16_t y, uint16_t slotsPerLine, uint16_t lines)
    : x(x), y(y), slotsPerLine(slotsPerLine), lines(lines), freeSlots(size_t(slotsPerLine) * lines, true) {}

uint32_t ClutAllocator::entriesToUpload(const eastl::vector<uint16_t>& table, bool fourBit, uint32_t entriesUsed) {
    if (fourBit) return kSlotEntries;
    // Entry 0 is usually the transparent colour, so the search for the end of
    // the table starts after it.
    uint32_t end = uint32_t(table.size());
    // Example: a 256-entry table whose first zero after entry 0 is entry 37, with entriesUsed 20,
    // keeps 37 entries, rounded up to 48, three slots.
    for (uint32_t i = 1; i < table.size(); ++i) {
        if (table[i] == 0) {
            end = i;
            break;
        }
    }
    end = std::max(end, entriesUsed);
    // An empty table with entriesUsed 0 gives 0 entries, which allocate places in no slots and
    // never uploads.
    return (end + kSlotEntries - 1) / kSlotEntries * kSlotEntries;
}

uint32_t ClutAllocator::allocate(VramManager& manager, const eastl::vector<uint16_t>& table, bool fourBit,
                                 uint32_t entriesUsed) {
    const uint32_t entries = entriesToUpload(table, fourBit, entriesUsed);
    const uint32_t needed = entries / kSlotEntries;
    for (ClutAllocator& region : manager.clutRegions) {
        if (needed > region.slotsPerLine) continue;
        for (uint32_t line = 0; line < region.lines; ++line) {
            const size_t lineStart = size_t(line) * region.slotsPerLine;
            for (uint32_t first = 0; first + needed <= region.slotsPerLine; ++first) {
                auto run = region.freeSlots.begin() + ptrdiff_t(lineStart + first);
                if (!std::all_of(run, run + ptrdiff_t(needed), [](bool isFree) { return isFree; })) continue;
                std::fill(run, run + ptrdiff_t(needed), false);

                const uint32_t vramX = region.x + first * kSlotEntries;
                const uint32_t vramY = region.y + line;
                // Padded with zeros to whole slots, since a 4-bit image or entriesUsed can ask for
                // more entries than the table holds.
                eastl::vector<uint16_t> uploaded(entries, 0);
                std::copy_n(table.begin(), std::min<size_t>(entries, table.size()), uploaded.begin());
                try {
                    if (entries > 0)
                        manager.upload(uploaded, VramRect{int16_t(vramX), int16_t(vramY), int16_t(entries), 1});
                } catch (...) {
                    // A refused table holds no slot: nothing would ever free it.
                    std::fill(run, run + ptrdiff_t(needed), true);
                    throw;
                }
                // The entry count rides in the high 16 bits so release knows how many slots to
                // free.
                return entries << 16 | clutId(vramX, vramY);
            }
        }
    }
    throw std::runtime_error("Failed to upload CLUT - no space left");
}

void ClutAllocator::release(VramManager& manager, uint32_t reference) {
    const gp0::ClutWord id{referenceId(reference)};
    const uint32_t vramX = id.x();
    const uint32_t vramY = id.y();
    for (ClutAllocator& region : manager.clutRegions) {
        if (!region.contains(vramX, vramY)) continue;
        const uint32_t first = (vramX - region.x) / kSlotEntries;
        // A table never spans lines; a reference claiming more stops at the line's end.
        const uint32_t count = std::min<uint32_t>(referenceEntries(reference) / kSlotEntries, region.slotsPerLine - first);
        auto run = region.freeSlots.begin() + ptrdiff_t(size_t(vramY - region.y) * region.slotsPerLine + first);
        std::fill(run, run + ptrdiff_t(count), true);
        return;
    }
    throw std::runtime_error("Failed to free CLUT - wasn't uploaded");
}
