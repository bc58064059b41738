// Places textures and colour tables in the console's video memory: first fit
// on a grid of 16-word x 64-line cells inside the 32 texture pages, colour
// tables in two strips beside the display buffers. Nothing is ever moved.
#pragma once

#include "ClutAllocator.h"
#include "TextureInfo.h"
#include "TimImage.h"

#include <pc/gpu/GpuCommand.h>
#include <pc/gpu/VramRect.h>

#include <EASTL/functional.h>
#include <EASTL/list.h>
#include <EASTL/map.h>
#include <EASTL/optional.h>
#include <EASTL/span.h>

#include <cstdint>
#include <string_view>

class PsxGpu;

// Occupancy of one texture page: bit cy * 4 + cx set = cell (cx, cy) taken.
struct TexturePage {
    static constexpr uint16_t kFull = 0xFFFF;
    uint16_t mask = 0;
    bool full() const { return mask == kFull; }
    bool empty() const { return mask == 0; }
};

// Where pixels and colour tables go; the GPU's video memory unless replaced
// (tests record uploads through it). False = the block was rejected.
using VramUpload = eastl::function<bool(eastl::span<const uint16_t> pixels, const VramRect& rect)>;

class VramManager {
public:
    static constexpr int kPageCount = 32;
    static constexpr int kPagesPerRow = 16;
    static constexpr int kPageWidthWords = 64;
    static constexpr int kPageHeight = 256;
    static constexpr int kCellsPerSide = 4;
    static constexpr int kCellWidthWords = kPageWidthWords / kCellsPerSide;
    static constexpr int kCellHeight = kPageHeight / kCellsPerSide;
    // Widths are kept in quarter words: the texel width of a 4-bit image.
    static constexpr int kUnitsPerWord = 4;
    static constexpr int kCellUnits = kCellWidthWords * kUnitsPerWord;
    static constexpr int kPageUnits = kPageWidthWords * kUnitsPerWord;
    static constexpr int32_t kAutomaticPage = 255;
    // The page index (column, and 16 for the lower row) in a texture page word.
    static constexpr uint16_t kTpagePageMask = gp0::DrawModeWord::kPageXMask | gp0::DrawModeWord::kPageYBit;

    PsxGpu* gpu = nullptr;
    TexturePage pages[kPageCount];
    // Every placed texture by id; model and level relocation look them up here.
    eastl::map<int32_t, TextureInfo> textures;
    eastl::list<ClutAllocator> clutRegions;
    // Replaces the GPU as the target of uploads when set.
    VramUpload uploadTarget;

    // Pages 0-4 and 16-20 hold the display buffers and start full.
    VramManager();

    // Places, uploads and records a TIM image on page `page` (0-31) or, for
    // kAutomaticPage, wherever it first fits. A texture whose id is already
    // placed is not placed again: its record is returned. A texture that
    // cannot be placed gives an all-zero TextureInfo and changes nothing.
    TextureInfo uploadTexture(std::string_view name, const TimImage& tim, int32_t page);

    // Frees the cells or pages, colour tables and record of a placed texture.
    // Anything that is not the record of a placed texture (an empty
    // TextureInfo, a texture released before) frees nothing.
    void releaseTexture(const TextureInfo& texture);

    const TextureInfo* findTexture(uint32_t id) const;

    // Writes a block of pixels; throws when the target rejects it.
    void upload(eastl::span<const uint16_t> pixels, const VramRect& rect);

private:
    struct Placement {
        int page = 0;
        int pageCount = 1;   // 2 for an image two pages wide
        uint16_t cells = 0;  // cells taken on a one-page placement; full pages otherwise
        int cellX = 0;
        int cellY = 0;
    };
    // Each prints why it cannot place the texture, naming its file `name`.
    eastl::optional<Placement> placeOnPage(std::string_view name, const TimImage& tim, int32_t page) const;
    eastl::optional<Placement> placeAutomatically(std::string_view name, const TimImage& tim) const;
    eastl::optional<Placement> placeOnTwoPages(std::string_view name, int units) const;
    void take(const Placement& placement);
    static uint16_t cellRect(int cellX, int cellY, int cellsWide, int cellsHigh);
};

// The one texture store of the program.
extern VramManager vramManager;

// Gives back the video memory of a texture placed in the global store.
void releaseTextureSpaceNew(const TextureInfo& texture);
