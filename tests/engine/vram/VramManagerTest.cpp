/*
 * Checks how VramManager places TIM images and their colour tables in video memory. Each test
 * builds images with image() and routes uploads through RecordingVram, so the exact rectangles and
 * pixels can be compared. Afterwards it inspects the page masks, the texture records and the
 * colour-table slots. Pages hold a 16-bit mask of 64 x 64-texel cells, with bit row*4 + column, as
 * the 0x0066 in the release test shows. Failed placements and refused uploads must leave masks,
 * records and slots as they were.
 */
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One upload as the store saw it: the target rectangle, measured in 16-bit words across, and the
// pixels copied out of the span so they can be compared after the call.
struct RecordedUpload {
    VramRect rect;
    std::vector<uint16_t> pixels;
};

// A texture store whose uploads are recorded instead of reaching a GPU.
struct RecordingVram {
    VramManager vram;
    std::vector<RecordedUpload> uploads;
    RecordingVram() {
        // Every upload is recorded and accepted by returning true; the lambda captures this, so
        // uploads land in this object's vector.
        vram.uploadTarget = [this](eastl::span<const uint16_t> pixels, const VramRect& rect) {
            uploads.push_back({rect, std::vector<uint16_t>(pixels.begin(), pixels.end())});
            return true;
        };
    }
};

using Table = std::vector<uint16_t>;

// Builds a blank TIM. words is the row width in 16-bit words (four texels at 4 bits, two at 8),
// and pixels are words x height zeros. Each table is padded with zeros to 16 entries at 4 bits or
// 256 at 8 bits, so Table{1} becomes a 16-entry table whose entry 0 is 1.
TimImage image(uint16_t id, int bitsPerPixel, int words, int height, std::vector<Table> cluts = {}) {
    TimImage tim;
    tim.pixelMode = bitsPerPixel == 8 ? TimImage::EightBit : TimImage::FourBit;
    tim.id = id;
    tim.widthWords = uint16_t(words);
    tim.height = uint16_t(height);
    tim.pixels.assign(size_t(words) * height, 0);
    for (Table& table : cluts) {
        table.resize(bitsPerPixel == 8 ? 256 : 16, 0);
        tim.cluts.emplace_back(table.begin(), table.end());
    }
    return tim;
}

// An 8-bit table whose entries 1..last are non-zero.
Table nonZeroUpTo(int last) {
    Table t(256, 0);
    // Entries 1..last are non-zero through the 0x7C00 bits; entry last+1 and later stay zero.
    for (int i = 1; i <= last; ++i) t[size_t(i)] = uint16_t(0x7C00 | i);
    return t;
}

// The expected TextureInfo fields. cluts lists the references of several tables, each with its
// entry count in the upper 16 bits over its clutId; the last case uploads tables at x 0, 16 and 32
// and expects 0x100000, 0x100001 and 0x100002.
struct Placed {
    uint16_t tpage;
    uint8_t u, v;
    int32_t width, height;
    uint16_t clut = 0, clutEntries = 0;
    std::vector<uint32_t> cluts = {};
};

struct PlacementCase {
    const char* name;
    std::vector<std::pair<TimImage, int32_t>> before;  // placed first, automatically or on their page
    TimImage tim;
    int32_t page;
    Placed expected;                   // all zero = not placed
    std::vector<VramRect> rects;       // uploads of this texture: pixels, then colour tables
    std::string printedAfterHeader;    // what follows the "Uploading texture" line
};

// Each case starts from a fresh store. Expected tpage values: 0x225 is page 5, 0x226 is page 6,
// 0x235 is page 21 (bit 4 marks the lower row) and 0x23F is page 31. 0x2A5 and 0x2B5 are pages 5
// and 21 with bit 7 set for 8-bit images.
std::vector<PlacementCase> placementCases() {
    // Each image is 64 words x 256 at 4 bits, one whole page. wholePages(11) fills pages 5-15, and
    // wholePages(22) also fills 21-31, every page that starts free.
    auto wholePages = [](int count) {
        std::vector<std::pair<TimImage, int32_t>> list;
        for (int i = 0; i < count; ++i) list.push_back({image(uint16_t(100 + i), 4, 64, 256), 255});
        return list;
    };
    std::vector<std::pair<TimImage, int32_t>> pagesFiveToFourteen;
    // One small image is forced onto each of pages 5-14, which leaves page 15 as the upper row's
    // only empty page. A two-page image cannot start there, so it goes to page 21 at (320, 256).
    for (int p = 5; p < 15; ++p) pagesFiveToFourteen.push_back({image(uint16_t(100 + p), 4, 16, 16), p});
    std::vector<std::pair<TimImage, int32_t>> twentyTables;
    for (int i = 0; i < 20; ++i) twentyTables.push_back({image(uint16_t(200 + i), 4, 16, 64, {Table{1}}), 255});

    // info.width is words x 4 at either depth, while u counts the image's own texels, so the
    // second cell, 16 words in, is u 64 at 4 bits and u 32 at 8 bits. The 21st table goes to (0,
    // 1) as clut 0x40, and its image to page 6 at v 64, x 384. An 8-bit table with entries 1..40
    // ends at entry 41, rounded up to 48.
    return {
        {"a whole page on an empty store goes to page 5", {}, image(1, 4, 64, 256), 255,
         {0x225, 0, 0, 256, 256}, {{320, 0, 64, 256}}, ""},
        {"a second small image takes the next cell", {{image(1, 4, 16, 64), 255}}, image(2, 4, 16, 64), 255,
         {0x225, 64, 0, 64, 64}, {{336, 0, 16, 64}}, ""},
        {"8-bit u counts 8-bit texels", {{image(1, 4, 16, 64), 255}}, image(2, 8, 16, 64), 255,
         {0x2A5, 32, 0, 64, 64}, {{336, 0, 16, 64}}, ""},
        {"a tall image fills a column of cells first", {{image(1, 4, 16, 64), 255}}, image(2, 4, 16, 256), 255,
         {0x225, 64, 0, 64, 256}, {{336, 0, 16, 256}}, ""},
        {"a 4-bit image wider than a page takes two", {}, image(1, 4, 80, 64), 255,
         {0x225, 0, 0, 320, 64}, {{320, 0, 80, 64}}, ""},
        {"two pages never start at the end of a row", pagesFiveToFourteen, image(2, 8, 128, 256), 255,
         {0x2B5, 0, 0, 512, 256}, {{320, 256, 128, 256}}, ""},
        {"the lower page row sets bit 4", wholePages(11), image(1, 4, 16, 64), 255, {0x235, 0, 0, 64, 64},
         {{320, 256, 16, 64}}, ""},
        {"no free cell", wholePages(22), image(1, 4, 16, 64), 255, {}, {},
         "[ERROR] t.tim: failed to find free space for a texture of size (64, 64)\n"},
        {"too tall for automatic placement", {}, image(1, 4, 16, 300), 255, {}, {},
         "[ERROR] t.tim: textures with height > 256 are not supported\n"},
        {"wider than two pages", {}, image(1, 8, 129, 16), 255, {}, {},
         "[ERROR] t.tim: only with 256x256 max 8bit textures are supported\n"},
        {"a forced page takes the page's origin", {}, image(1, 4, 16, 16), 31, {0x23F, 0, 0, 64, 16},
         {{960, 256, 16, 16}}, ""},
        {"a forced page outside 0-31", {}, image(1, 4, 16, 16), 32, {}, {},
         "[ERROR] t.tim: forced texture page 32 is out of range 0-31\n"},
        {"a forced two-page image at the end of a row", {}, image(1, 8, 100, 16), 15, {}, {},
         "[ERROR] t.tim: a texture two pages wide does not fit on page 15\n"},
        {"a forced image taller than a page", {}, image(1, 4, 16, 257), 28, {}, {},
         "[ERROR] t.tim: textures with height > 256 are not supported\n"},
        {"one 4-bit table: id 0, 16 entries", {}, image(1, 4, 16, 64, {Table{0, 0x7FFF}}), 255,
         {0x225, 0, 0, 64, 64, 0, 16}, {{320, 0, 16, 64}, {0, 0, 16, 1}}, ""},
        {"the 21st table goes to the next line", twentyTables, image(1, 4, 16, 64, {Table{1}}), 255,
         {0x226, 0, 64, 64, 64, 0x40, 16}, {{384, 64, 16, 64}, {0, 1, 16, 1}}, ""},
        {"an 8-bit table ends at its first zero after entry 0", {}, image(1, 8, 16, 64, {nonZeroUpTo(40)}), 255,
         {0x2A5, 0, 0, 64, 64, 0, 48}, {{320, 0, 16, 64}, {0, 0, 48, 1}}, ""},
        {"several tables are listed", {}, image(1, 4, 16, 64, {Table{1}, Table{2}, Table{3}}), 255,
         {0x225, 0, 0, 64, 64, 0, 0, {0x100000, 0x100001, 0x100002}},
         {{320, 0, 16, 64}, {0, 0, 16, 1}, {16, 0, 16, 1}, {32, 0, 16, 1}}, ""},
    };
}

TEST(VramManager, PlacesTexturesAndColourTablesFirstFit) {
    for (const PlacementCase& c : placementCases()) {
        SCOPED_TRACE(c.name);
        RecordingVram store;
        testing::internal::CaptureStdout();
        // The setup uploads must succeed. Their output is captured only to be discarded, and their
        // recorded uploads are cleared below so only this case's remain.
        for (const auto& [tim, page] : c.before) ASSERT_TRUE(store.vram.uploadTexture("before", tim, page).placed());
        testing::internal::GetCapturedStdout();
        store.uploads.clear();
        // This snapshot of every page mask and of the record count is compared below when the
        // placement fails.
        TexturePage masks[VramManager::kPageCount];
        std::copy(std::begin(store.vram.pages), std::end(store.vram.pages), masks);
        const size_t recordsBefore = store.vram.textures.size();

        testing::internal::CaptureStdout();
        const TextureInfo info = store.vram.uploadTexture("t.tim", c.tim, c.page);
        const std::string printed = testing::internal::GetCapturedStdout();

        // Every call prints the header line first, whether it fails or not; any error line follows
        // it.
        EXPECT_EQ(printed, "[!] Uploading texture 't.tim' to VRAM\n" + c.printedAfterHeader);
        EXPECT_EQ(info.tpage, c.expected.tpage);
        EXPECT_EQ(info.u, c.expected.u);
        EXPECT_EQ(info.v, c.expected.v);
        EXPECT_EQ(info.width, c.expected.width);
        EXPECT_EQ(info.height, c.expected.height);
        EXPECT_EQ(info.clut, c.expected.clut);
        EXPECT_EQ(info.clutEntries, c.expected.clutEntries);
        EXPECT_EQ(std::vector<uint32_t>(info.cluts.begin(), info.cluts.end()), c.expected.cluts);
        ASSERT_EQ(store.uploads.size(), c.rects.size());
        for (size_t i = 0; i < c.rects.size(); ++i) {
            EXPECT_EQ(store.uploads[i].rect.x, c.rects[i].x) << "upload " << i;
            EXPECT_EQ(store.uploads[i].rect.y, c.rects[i].y) << "upload " << i;
            EXPECT_EQ(store.uploads[i].rect.width, c.rects[i].width) << "upload " << i;
            EXPECT_EQ(store.uploads[i].rect.height, c.rects[i].height) << "upload " << i;
        }
        if (!info.placed()) {
            // A failed placement changes nothing.
            for (int p = 0; p < VramManager::kPageCount; ++p) EXPECT_EQ(store.vram.pages[p].mask, masks[p].mask);
            EXPECT_EQ(store.vram.textures.size(), recordsBefore);
        } else {
            // A placed texture is recorded under its id with the same info that was returned.
            ASSERT_NE(store.vram.findTexture(c.tim.id), nullptr);
            EXPECT_EQ(*store.vram.findTexture(c.tim.id), info);
        }
    }
}

TEST(VramManager, DisplayPagesStartFull) {
    VramManager vram;
    for (int p = 0; p < VramManager::kPageCount; ++p) {
        // Page columns 0-4 of both rows (pages 0-4 and 16-20) start full, which is why automatic
        // placement begins at page 5, x 320.
        const bool display = p % 16 < 5;
        EXPECT_EQ(vram.pages[p].mask, display ? 0xFFFF : 0) << "page " << p;
    }
}

// entries is the larger of two counts, rounded up to 16: the table's length up to its first zero
// after entry 0, and the highest texel + 1. So 21 vs 4 gives 32 and 41 vs 61 gives 64. A table
// with no zero gives 256, and a table of zeros still gives 16.
TEST(VramManager, ColourTablesCoverEveryEntryTheImageUses) {
    struct Case {
        const char* name;
        Table table;
        uint8_t highestTexel;
        uint16_t entries;
    } cases[] = {
        {"entry 0 may be zero", [] { auto t = nonZeroUpTo(20); return t; }(), 3, 32},
        {"texels past the first zero keep their colours", nonZeroUpTo(40), 60, 64},
        {"a table without zero keeps all its entries", nonZeroUpTo(255), 0, 256},
        {"only entry 0", Table(256, 0), 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingVram store;
        TimImage tim = image(1, 8, 16, 64, {c.table});
        // At 8 bits each word holds two texels; the high byte puts highestTexel into the image as
        // its largest index.
        tim.pixels[5] = uint16_t(c.highestTexel << 8);
        testing::internal::CaptureStdout();
        const TextureInfo info = store.vram.uploadTexture("t.tim", tim, 255);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(info.clutEntries, c.entries);
        ASSERT_EQ(store.uploads.size(), 2u);
        EXPECT_EQ(store.uploads[1].rect.width, c.entries);
        // Upload 0 is the pixels and upload 1 the table, cut to entries.
        EXPECT_EQ(store.uploads[1].pixels, std::vector<uint16_t>(c.table.begin(), c.table.begin() + c.entries));
    }
}

TEST(VramManager, UploadingAnIdTwiceReturnsTheFirstPlacement) {
    RecordingVram store;
    testing::internal::CaptureStdout();
    const TextureInfo first = store.vram.uploadTexture("a.tim", image(7, 4, 16, 64, {Table{1}}), 255);
    store.uploads.clear();
    // The reused id 7 comes with a different size and no table, yet the first placement is
    // returned and nothing is uploaded; only an error line is printed.
    const TextureInfo second = store.vram.uploadTexture("b.tim", image(7, 4, 64, 256), 255);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(second, first);
    EXPECT_TRUE(store.uploads.empty());
    EXPECT_NE(printed.find("[!] Uploading texture 'b.tim' to VRAM\n[ERROR] b.tim: texture with this id was already uploaded\n"),
              std::string::npos);
}

TEST(VramManager, ForcedPageTakesTheWholePageWhateverItHeld) {
    RecordingVram store;
    testing::internal::CaptureStdout();
    // Fill pages 5-30 so the small one lands on page 31.
    for (int i = 0; i < 21; ++i) store.vram.uploadTexture("fill", image(uint16_t(50 + i), 4, 64, 256), 255);
    const TextureInfo small = store.vram.uploadTexture("small", image(1, 4, 16, 64), 255);
    ASSERT_EQ(small.tpage & 0x1F, 31);
    // The forced 32 x 64 image needs only part of page 31, but it marks the whole mask, although
    // the small image already sits there.
    store.vram.uploadTexture("font", image(2, 4, 32, 64), 31);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.vram.pages[31].mask, 0xFFFF);
}

TEST(VramManager, ReleasingGivesBackOnlyWhatTheTextureHolds) {
    RecordingVram store;
    testing::internal::CaptureStdout();
    const TextureInfo a = store.vram.uploadTexture("a", image(1, 4, 16, 64, {Table{1}}), 255);
    const TextureInfo b = store.vram.uploadTexture("b", image(2, 4, 32, 128, {Table{1}}), 255);
    // a holds cell 0 (bit 0). b, 128 x 128 texels, takes the 2 x 2 block at columns 1-2, rows 0-1,
    // which is bits 1, 2, 5 and 6.
    EXPECT_EQ(store.vram.pages[5].mask, 0x0001 | 0x0066);

    store.vram.releaseTexture(a);
    EXPECT_EQ(store.vram.pages[5].mask, 0x0066);
    EXPECT_EQ(store.vram.findTexture(1), nullptr);
    // a's table held the first slot of the first region, and the release frees it.
    EXPECT_TRUE(store.vram.clutRegions.front().freeSlots[0]);

    // The freed cell and colour table go to the next texture...
    const TextureInfo c = store.vram.uploadTexture("c", image(3, 4, 16, 64, {Table{1}}), 255);
    EXPECT_EQ(c.u, 0);
    EXPECT_EQ(c.clut, a.clut);
    // ...and releasing the old one again, or an empty TextureInfo, frees nothing of it.
    store.vram.releaseTexture(a);
    store.vram.releaseTexture(TextureInfo{});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.vram.pages[5].mask, 0x0001 | 0x0066);
    EXPECT_FALSE(store.vram.clutRegions.front().freeSlots[0]);
    ASSERT_NE(store.vram.findTexture(3), nullptr);
    // Releasing a a second time is reported because id 1 is no longer placed; c, which reuses a's
    // cell and table slot, keeps both.
    EXPECT_NE(printed.find("[error]: releaseTextureSpaceNew: texture 1 is not placed\n"), std::string::npos);

    store.vram.releaseTexture(b);
    store.vram.releaseTexture(c);
    // Releasing b and c empties page 5 and the record list.
    EXPECT_EQ(store.vram.pages[5].mask, 0);
    EXPECT_TRUE(store.vram.textures.empty());
}

TEST(VramManager, ReleasingAnEmptyTextureKeepsTextureIdZero) {
    RecordingVram store;
    testing::internal::CaptureStdout();
    store.vram.uploadTexture("zero", image(0, 4, 16, 64), 255);
    // A default TextureInfo does not remove the texture stored under id 0, nor free its cell.
    store.vram.releaseTexture(TextureInfo{});
    testing::internal::GetCapturedStdout();
    EXPECT_NE(store.vram.findTexture(0), nullptr);
    EXPECT_EQ(store.vram.pages[5].mask, 0x0001);
}

TEST(VramManager, ReleasingTwoPageAndWholePageTextures) {
    RecordingVram store;
    testing::internal::CaptureStdout();
    // At 8 bits, 100 words is 200 texels, which is 400 in the 4-bit units info.width uses, so the
    // image spans pages 5 and 6. Both masks go full although it is only 200 high, and the
    // whole-page image then lands on page 7.
    const TextureInfo wide = store.vram.uploadTexture("wide", image(1, 8, 100, 200), 255);
    const TextureInfo whole = store.vram.uploadTexture("whole", image(2, 4, 64, 256), 255);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(store.vram.pages[5].mask, 0xFFFF);
    EXPECT_EQ(store.vram.pages[6].mask, 0xFFFF);
    EXPECT_EQ(store.vram.pages[7].mask, 0xFFFF);
    store.vram.releaseTexture(wide);
    store.vram.releaseTexture(whole);
    EXPECT_EQ(store.vram.pages[5].mask, 0);
    EXPECT_EQ(store.vram.pages[6].mask, 0);
    EXPECT_EQ(store.vram.pages[7].mask, 0);
}

TEST(VramManager, NoRoomForAColourTableLeavesNoTrace) {
    RecordingVram store;
    // Marks every colour-table slot in every region as taken.
    for (auto& region : store.vram.clutRegions) std::fill(region.freeSlots.begin(), region.freeSlots.end(), false);
    testing::internal::CaptureStdout();
    EXPECT_EQ(errorOf([&] { store.vram.uploadTexture("t", image(1, 4, 16, 64, {Table{1}}), 255); }),
              "Failed to upload CLUT - no space left");
    testing::internal::GetCapturedStdout();
    // The thrown error leaves neither a page cell nor a texture record behind.
    EXPECT_EQ(store.vram.pages[5].mask, 0);
    EXPECT_EQ(store.vram.findTexture(1), nullptr);
}

TEST(ClutAllocator, ReleaseByReference) {
    RecordingVram store;
    const uint32_t first = ClutAllocator::allocate(store.vram, eastl::vector<uint16_t>(16, 1), true);
    // A 16-entry table goes to the first slot, (0, 0), so its reference is 16 << 16 over clutId 0.
    EXPECT_EQ(first, 0x00100000u);
    // A reference with no entries frees nothing and is no error.
    ClutAllocator::release(store.vram, 0x00000000u);
    EXPECT_FALSE(store.vram.clutRegions.front().freeSlots[0]);
    ClutAllocator::release(store.vram, first);
    EXPECT_TRUE(store.vram.clutRegions.front().freeSlots[0]);
    // Lower strip: line 496.
    ClutAllocator::release(store.vram, 0x00100000u | ClutAllocator::clutId(16, 497));
    EXPECT_EQ(errorOf([&] { ClutAllocator::release(store.vram, 0x00100000u | ClutAllocator::clutId(320, 0)); }),
              "Failed to free CLUT - wasn't uploaded");
    EXPECT_EQ(errorOf([&] { ClutAllocator::release(store.vram, 0x00100000u | ClutAllocator::clutId(0, 16)); }),
              "Failed to free CLUT - wasn't uploaded");
    // A claim past the end of its line stops there.
    ClutAllocator::release(store.vram, 0x01000000u | ClutAllocator::clutId(304, 0));
    // 0x01000000 claims 256 entries from x 304, but only slot 19 (x 304-319) is freed on that
    // line; slot 20 was already free.
    EXPECT_TRUE(store.vram.clutRegions.front().freeSlots[19]);
    EXPECT_TRUE(store.vram.clutRegions.front().freeSlots[20]);
}

TEST(VramManager, RejectedUploadsAreErrors) {
    VramManager vram;
    testing::internal::CaptureStdout();
    // With no uploadTarget set, the upload is an error.
    EXPECT_EQ(errorOf([&] { vram.uploadTexture("t", image(1, 4, 16, 16), 255); }),
              "video memory upload before the GPU was set");
    vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return false; };
    // A refusing target is reported with the rectangle's size in words and its origin; page 5's
    // mask stays 0 in both cases.
    EXPECT_EQ(errorOf([&] { vram.uploadTexture("t", image(1, 4, 16, 16), 255); }),
              "video memory rejected an upload of 16 x 16 at (320, 0)");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(vram.pages[5].mask, 0);
}

// A colour table whose upload is refused keeps no slot: the same table goes
// into the first slot once the memory takes it.
TEST(VramManager, ARefusedColourTableLeavesItsSlotFree) {
    VramManager vram;
    bool refuse = true;
    vram.uploadTarget = [&](eastl::span<const uint16_t>, const VramRect&) { return !refuse; };
    const eastl::vector<uint16_t> table(16, 0x7FFF);
    EXPECT_FALSE(errorOf([&] { ClutAllocator::allocate(vram, table, true); }).empty());
    EXPECT_TRUE(vram.clutRegions.front().freeSlots[0]);
    refuse = false;
    // Once the memory accepts it, the same table gets slot 0, with 16 entries over clutId(0, 0).
    EXPECT_EQ(ClutAllocator::allocate(vram, table, true), 0x00100000u | ClutAllocator::clutId(0, 0));
}

}  // namespace
