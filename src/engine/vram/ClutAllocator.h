// A strip of video memory reserved for colour tables, cut into slots of 16
// entries on single lines.
#pragma once

#include <pc/gpu/GpuCommand.h>

#include <EASTL/vector.h>

#include <cstdint>

class VramManager;

struct ClutAllocator {
    static constexpr uint32_t kSlotEntries = gp0::ClutWord::kStep;

    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t slotsPerLine = 0;
    uint16_t lines = 0;
    // Bit line * slotsPerLine + slot; set = free.
    eastl::vector<bool> freeSlots;

    ClutAllocator(uint16_t x, uint16_t y, uint16_t slotsPerLine, uint16_t lines);

    // The word a primitive names a colour table by.
    static constexpr uint16_t clutId(uint32_t vramX, uint32_t vramY) { return gp0::ClutWord::at(vramX, vramY).raw; }
    static constexpr uint16_t referenceId(uint32_t reference) { return uint16_t(reference); }
    static constexpr uint16_t referenceEntries(uint32_t reference) { return uint16_t(reference >> 16); }

    // Entries a table takes: 16 for a 4-bit image. An 8-bit table ends at its
    // first zero entry after entry 0 (rounded up to whole slots), but never
    // before `entriesUsed`, the entries the image's texels refer to.
    static uint32_t entriesToUpload(const eastl::vector<uint16_t>& table, bool fourBit, uint32_t entriesUsed);

    // Places the table in the first free run of slots of the first region with
    // room, uploads it and returns entries << 16 | id. Throws "Failed to upload
    // CLUT - no space left" when no region has room.
    static uint32_t allocate(VramManager& manager, const eastl::vector<uint16_t>& table, bool fourBit,
                             uint32_t entriesUsed = 0);
    // Frees the slots of a reference. Throws "Failed to free CLUT - wasn't
    // uploaded" when no region holds its id.
    static void release(VramManager& manager, uint32_t reference);

    bool contains(uint32_t vramX, uint32_t vramY) const {
        return vramX >= x && vramX < x + kSlotEntries * slotsPerLine && vramY >= y && vramY < uint32_t(y) + lines;
    }
};
