/*
 * Implements the global texture store, which keeps cell occupancy in the pages masks. The
 * placement functions only read those masks and take() writes them. uploadTexture chooses a
 * placement (a forced page or the first automatic fit), derives the VRAM position and texture page
 * word, takes the space, uploads the pixels and allocates each colour table, and rolls all of it
 * back if anything throws. releaseTexture rebuilds the freed cells from the stored record and
 * frees its tables. Uploads go to uploadTarget when it is set, otherwise to gpu.
 */
#include "VramManager.h"

#include <pc/gpu/DisplayGeometry.h>
#include <pc/gpu/PsxGpu.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

VramManager vramManager;

namespace {
// The colour-table strips above the upper and below the lower display buffer,
// as wide as the buffers.
constexpr uint16_t kClutStripWidthSlots = kDisplayWidth / ClutAllocator::kSlotEntries;
constexpr uint16_t kClutStripLines = kUpperDisplayTop;
constexpr uint16_t kLowerClutStripY = kLowerDisplayTop + kDisplayHeight;
static_assert(kClutStripWidthSlots == 20 && kClutStripLines == 16 && kLowerClutStripY == 496);
static_assert(kLowerClutStripY + kClutStripLines == kVramHeight);
// The display buffers cover the first pages of both page rows.
constexpr int kDisplayPagesPerRow = kDisplayWidth / VramManager::kPageWidthWords;
static_assert(kDisplayPagesPerRow == 5 && kDisplayWidth % VramManager::kPageWidthWords == 0);
}  // namespace

VramManager::VramManager() {
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < kDisplayPagesPerRow; ++column) pages[row * kPagesPerRow + column].mask = TexturePage::kFull;
    clutRegions.emplace_back(0, 0, kClutStripWidthSlots, kClutStripLines);
    clutRegions.emplace_back(0, kLowerClutStripY, kClutStripWidthSlots, kClutStripLines);
}

const TextureInfo* VramManager::findTexture(uint32_t id) const {
    // Returns a pointer into the node-based map, so it stays valid until releaseTexture erases
    // that entry.
    auto it = textures.find(int32_t(id));
    return it == textures.end() ? nullptr : &it->second;
}

void VramManager::upload(eastl::span<const uint16_t> pixels, const VramRect& rect) {
    bool accepted = false;
    if (uploadTarget) {
        accepted = uploadTarget(pixels, rect);
    } else if (gpu) {
        accepted = gpu->uploadToVram(pixels, rect);
    } else {
        throw std::logic_error("video memory upload before the GPU was set");
    }
    // Both the logic_error and this runtime_error leave undoing the work to the caller, which
    // uploadTexture does.
    if (!accepted)
        throw std::runtime_error("video memory rejected an upload of " + std::to_string(rect.width) + " x " +
                                 std::to_string(rect.height) + " at (" + std::to_string(rect.x) + ", " +
                                 std::to_string(rect.y) + ")");
}

// Bit cy * 4 + cx is set for each cell in the rectangle. For example, cellRect(1, 2, 2, 1) sets
// bits 9 and 10, giving 0x0600.
uint16_t VramManager::cellRect(int cellX, int cellY, int cellsWide, int cellsHigh) {
    uint16_t bits = 0;
    for (int cy = cellY; cy < cellY + cellsHigh; ++cy)
        for (int cx = cellX; cx < cellX + cellsWide; ++cx) bits |= uint16_t(1u << (cy * kCellsPerSide + cx));
    return bits;
}

eastl::optional<VramManager::Placement> VramManager::placeOnPage(std::string_view name, const TimImage& tim, int32_t page) const {
    // Forced pages hold the persistent textures; they are taken whole without
    // looking at what they held, but the image must lie inside them.
    if (page < 0 || page >= kPageCount) {
        std::printf("[ERROR] %.*s: forced texture page %d is out of range 0-31\n", int(name.size()), name.data(), page);
        return eastl::nullopt;
    }
    if (tim.height > kPageHeight) {
        std::printf("[ERROR] %.*s: textures with height > 256 are not supported\n", int(name.size()), name.data());
        return eastl::nullopt;
    }
    // Widths are in quarter words. A 4-bit image 256 texels wide is 64 words, or 256 units, and
    // fits one page. An 8-bit image 256 texels wide is 128 words, or 512 units, and needs two
    // pages.
    const int units = tim.widthWords * kUnitsPerWord;
    if (units > 2 * kPageUnits) {
        std::printf("[ERROR] %.*s: only with 256x256 max 8bit textures are supported\n", int(name.size()), name.data());
        return eastl::nullopt;
    }
    // cells stays 0, so take() marks every page involved full, and the image sits at the page's
    // top-left corner.
    Placement placement{page, units > kPageUnits ? 2 : 1};
    // Pages 15 and 31 end their row, so they have no right-hand neighbour.
    if (placement.pageCount == 2 && page % kPagesPerRow == kPagesPerRow - 1) {
        std::printf("[ERROR] %.*s: a texture two pages wide does not fit on page %d\n", int(name.size()), name.data(), page);
        return eastl::nullopt;
    }
    return placement;
}

eastl::optional<VramManager::Placement> VramManager::placeOnTwoPages(std::string_view name, int units) const {
    if (units > 2 * kPageUnits) {
        std::printf("[ERROR] %.*s: only with 256x256 max 8bit textures are supported\n", int(name.size()), name.data());
        return eastl::nullopt;
    }
    // Scans left to right through the upper row first, and only a pair of wholly empty pages
    // qualifies.
    for (int p = 0; p < kPageCount - 1; ++p) {
        if (p % kPagesPerRow == kPagesPerRow - 1) continue;
        if (pages[p].empty() && pages[p + 1].empty()) return Placement{p, 2};
    }
    return eastl::nullopt;
}

eastl::optional<VramManager::Placement> VramManager::placeAutomatically(std::string_view name, const TimImage& tim) const {
    if (tim.height > kPageHeight) {
        std::printf("[ERROR] %.*s: textures with height > 256 are not supported\n", int(name.size()), name.data());
        return eastl::nullopt;
    }
    const int units = tim.widthWords * kUnitsPerWord;
    if (units > kPageUnits) return placeOnTwoPages(name, units);

    // Sizes are rounded up to whole cells of 64 units by 64 lines. For example, 100 units by 70
    // lines takes 2 x 2 cells.
    const int cellsWide = (units + kCellUnits - 1) / kCellUnits;
    const int cellsHigh = (tim.height + kCellHeight - 1) / kCellHeight;
    // First fit: pages in order, then cell rows top down, then columns left to right. The first
    // rectangle with no taken bit wins.
    for (int p = 0; p < kPageCount; ++p) {
        if (pages[p].full()) continue;
        for (int cy = 0; cy <= kCellsPerSide - cellsHigh; ++cy) {
            for (int cx = 0; cx <= kCellsPerSide - cellsWide; ++cx) {
                const uint16_t cells = cellRect(cx, cy, cellsWide, cellsHigh);
                if ((pages[p].mask & cells) == 0) return Placement{p, 1, cells, cx, cy};
            }
        }
    }
    std::printf("[ERROR] %.*s: failed to find free space for a texture of size (%d, %d)\n", int(name.size()), name.data(), units,
                int(tim.height));
    return eastl::nullopt;
}

void VramManager::take(const Placement& placement) {
    if (placement.cells != 0) {
        pages[placement.page].mask |= placement.cells;
        return;
    }
    for (int i = 0; i < placement.pageCount; ++i) pages[placement.page + i].mask = TexturePage::kFull;
}

TextureInfo VramManager::uploadTexture(std::string_view name, const TimImage& tim, int32_t page) {
    std::printf("[!] Uploading texture '%.*s' to VRAM\n", int(name.size()), name.data());
    // Checked before placing, so a duplicate id changes nothing.
    if (const TextureInfo* existing = findTexture(tim.id)) {
        // The placement made first serves both names and the game plays on.
        std::printf("[ERROR] %.*s: texture with this id was already uploaded\n", int(name.size()), name.data());
        return *existing;
    }

    const eastl::optional<Placement> placement =
        page == kAutomaticPage ? placeAutomatically(name, tim) : placeOnPage(name, tim, page);
    if (!placement) return TextureInfo{};

    // For example, page 18 with cell (1, 2) gives x = 2 * 64 + 16 = 144 words and y = 256 + 128 =
    // 384.
    const int x = (placement->page % kPagesPerRow) * kPageWidthWords + placement->cellX * kCellWidthWords;
    const int y = (placement->page / kPagesPerRow) * kPageHeight + placement->cellY * kCellHeight;
    TextureInfo info;
    info.id = tim.id;
    // u counts texels: a cell is 64 texels wide at 4 bits and 32 at 8 bits. Cell column 3
    // therefore gives u = 192 or u = 96.
    info.u = uint8_t(placement->cellX * (tim.fourBit() ? kCellUnits : kCellUnits / 2));
    info.v = uint8_t(placement->cellY * kCellHeight);
    info.width = tim.widthWords * kUnitsPerWord;
    info.height = tim.height;
    // Every texture's page word blends by adding and is dithered.
    info.tpage = gp0::DrawModeWord::page(uint32_t(x / kPageWidthWords), y >= kPageHeight)
                     .with(gp0::TextureDepth(tim.pixelMode))
                     .with(gp0::SemiTransparency::Add)
                     .dithered()
                     .raw;

    // A failed upload gives everything back, so a texture is either placed
    // and recorded or leaves no trace.
    TexturePage before[kPageCount];
    // The masks are saved before take() so the catch can restore them exactly.
    std::copy(std::begin(pages), std::end(pages), before);
    eastl::vector<uint32_t> allocated;
    take(*placement);
    try {
        upload(tim.pixels, VramRect{int16_t(x), int16_t(y), int16_t(tim.widthWords), int16_t(tim.height)});
        const uint32_t entriesUsed = tim.entriesUsed();
        for (const auto& table : tim.cluts)
            allocated.push_back(ClutAllocator::allocate(*this, table, tim.fourBit(), entriesUsed));
    } catch (...) {
        // Frees only the tables allocated before the throw.
        for (uint32_t reference : allocated) ClutAllocator::release(*this, reference);
        std::copy(std::begin(before), std::end(before), pages);
        throw;
    }
    // With one table, its id and entry count go into clut and clutEntries. With several, the whole
    // list is kept. With none, both stay at their defaults.
    if (allocated.size() == 1) {
        info.clut = ClutAllocator::referenceId(allocated[0]);
        info.clutEntries = ClutAllocator::referenceEntries(allocated[0]);
    } else if (allocated.size() > 1) {
        info.cluts = std::move(allocated);
    }
    // The texture is recorded only once everything has succeeded.
    textures[tim.id] = info;
    return info;
}

void VramManager::releaseTexture(const TextureInfo& texture) {
    if (!texture.placed()) return;
    auto it = textures.find(texture.id);
    // Position and size are compared as well as the id, so a stale copy of a texture whose id now
    // belongs to a later placement frees nothing.
    const bool isRecord = it != textures.end() && it->second.tpage == texture.tpage && it->second.u == texture.u &&
                          it->second.v == texture.v && it->second.width == texture.width &&
                          it->second.height == texture.height;
    if (!isRecord) {
        std::printf("[error]: releaseTextureSpaceNew: texture %d is not placed\n", int(texture.id));
        return;
    }
    const TextureInfo placed = it->second;
    const int page = placed.tpage & kTpagePageMask;
    // A full 256 x 256 4-bit texture frees its one page, a texture wider than a page frees both
    // pages, and anything else frees its cells.
    if (placed.width == kPageUnits && placed.height == kPageHeight) {
        pages[page].mask = 0;
    } else if (placed.width > kPageUnits) {
        if (placed.width > 2 * kPageUnits || placed.height > kPageHeight || page + 1 >= kPageCount) {
            std::printf("[error]: releaseTextureSpaceNew: unexpected texture size (%d, %d)\n", placed.width,
                        placed.height);
        } else {
            pages[page].mask = 0;
            pages[page + 1].mask = 0;
        }
    } else if (placed.width > 0 && placed.height > 0) {
        const bool eightBit = gp0::DrawModeWord{placed.tpage}.textureDepth() == gp0::TextureDepth::Clut8;
        // Recovers the first cell from u and v. For example, a 4-bit texture with u = 128 and v =
        // 64 gives bit 2 + 4 = 6.
        int bit = (eightBit ? placed.u >> 5 : placed.u >> 6) + (placed.v / kCellHeight) * kCellsPerSide;
        // Counts 64-unit cells, rounded up. A width of 100 gives 2.
        const int cellsWide = 1 + (placed.width > 64) + (placed.width > 128) + (placed.width > 192);
        const int cellsHigh = (placed.height + kCellHeight - 1) / kCellHeight;
        // Each cell row moves the bit up by 4, and i < 16 keeps it within the mask.
        for (int row = 0; row < cellsHigh; ++row, bit += kCellsPerSide)
            for (int i = bit; i < bit + cellsWide && i < 16; ++i) pages[page].mask &= uint16_t(~(1u << i));
    }
    if (placed.cluts.empty()) {
        // Rebuilds the reference with clutEntries in the upper 16 bits and clut in the lower 16
        // bits.
        ClutAllocator::release(*this, uint32_t(placed.clutEntries) << 16 | placed.clut);
    } else {
        for (uint32_t reference : placed.cluts) ClutAllocator::release(*this, reference);
    }
    textures.erase(placed.id);
}

// Forwards to the global vramManager.
void releaseTextureSpaceNew(const TextureInfo& texture) { vramManager.releaseTexture(texture); }
