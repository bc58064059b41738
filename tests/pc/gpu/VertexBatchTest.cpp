#include <pc/gpu/VertexBatch.h>

#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

namespace {

GpuVertex at(int x, int y, uint16_t mode = 0x8000) {
    GpuVertex v;
    v.x = x;
    v.y = y;
    v.mode = mode;
    return v;
}

// Bytes of the process's memory resident in RAM.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST(VertexBatch, TrianglesWhollyOutsideTheDrawAreaAreDropped) {
    // Draw area of buffer 1 with its offset: x 0..319, y 16..255, offset 0,16.
    const struct {
        int x0, y0, x1, y1;
        bool kept;
    } cases[] = {
        {300, 0, 319, 10, true},   // touches the right column
        {320, 0, 330, 10, false},  // wholly right of it
        {-20, 0, 0, 10, true},     // touches the left column
        {-20, 0, -1, 10, false},
        {0, -10, 10, 0, true},     // y 0 + offset 16 is the top row
        {0, -10, 10, -1, false},
        {0, 239, 10, 250, true},   // y 239 + 16 is the bottom row
        {0, 240, 10, 250, false},
    };
    for (const auto& c : cases) {
        VertexBatch batch;
        batch.setClip({0, 16, 319, 255}, 0, 16);
        EXPECT_EQ(batch.pushTriangle(at(c.x0, c.y0), at(c.x1, c.y0), at(c.x0, c.y1), 0.5f), c.kept)
            << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
        EXPECT_EQ(batch.size(), c.kept ? 3 : 0);
    }
}

TEST(VertexBatch, KeptTrianglesCarryTheirDepthAndTheSolidPartMark) {
    VertexBatch batch;
    batch.setClip({0, 0, 1023, 511}, 0, 0);
    batch.pushTriangle(at(0, 0), at(1, 0), at(0, 1), 0.25f);
    batch.pushTriangle(at(0, 0, 0x0105), at(1, 0, 0x0105), at(0, 1, 0x0105), 0.5f, true);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(batch[i].depth, 0.25f);
        EXPECT_EQ(batch[i].solidPartOnly, 0);
        EXPECT_EQ(batch[3 + i].depth, 0.5f);
        EXPECT_EQ(batch[3 + i].solidPartOnly, 1);
    }
    batch.clear();
    EXPECT_TRUE(batch.empty());
}

TEST(VertexBatch, HoldsTwentyThousandTriangles) {
    VertexBatch batch;
    batch.setClip({0, 0, 1023, 511}, 0, 0);
    int triangles = 0;
    while (batch.hasRoomForTriangle()) {
        batch.pushTriangle(at(0, 0), at(1, 0), at(0, 1), 0.5f);
        ++triangles;
    }
    EXPECT_EQ(triangles, 20000);
    EXPECT_EQ(batch.size(), VertexBatch::kCapacity);
}

TEST(VertexBatch, TheCoveredBlockIsTheKeptTrianglesBoxWithinTheDrawAreaUntilCleared) {
    VertexBatch batch;
    batch.setClip({0, 16, 319, 255}, 0, 16);
    EXPECT_TRUE(batch.covered().empty());
    // Moved by the offset and cut at the left and bottom edges of the area.
    batch.pushTriangle(at(-10, 200), at(20, 200), at(-10, 300), 0.5f);
    EXPECT_EQ(batch.covered(), (VramRect{0, 216, 21, 40}));
    batch.pushTriangle(at(100, 0), at(110, 0), at(100, 4), 0.5f);
    EXPECT_EQ(batch.covered(), (VramRect{0, 16, 111, 240}));
    // A dropped triangle adds nothing.
    batch.pushTriangle(at(400, 0), at(410, 0), at(400, 4), 0.5f);
    EXPECT_EQ(batch.covered(), (VramRect{0, 16, 111, 240}));
    batch.clear();
    EXPECT_TRUE(batch.covered().empty());
}

TEST(VertexBatch, AnEmptyBatchLeavesItsStorageUntouched) {
    // Filling the storage at construction would cost start-up 2 MB of page
    // faults per batch for vertices that are written before they are read.
    constexpr int kBatches = 16;
    const long reserved = long(kBatches) * VertexBatch::kCapacity * long(sizeof(GpuVertex));
    const long before = residentBytes();
    std::vector<std::unique_ptr<VertexBatch>> batches;
    for (int i = 0; i < kBatches; ++i) batches.push_back(std::make_unique<VertexBatch>());
    EXPECT_LT(residentBytes() - before, reserved / 4);
    // Still whole: a kept triangle reads back as written.
    batches.back()->setClip({0, 0, 1023, 511}, 0, 0);
    batches.back()->pushTriangle(at(3, 4), at(5, 4), at(3, 6), 0.75f);
    ASSERT_EQ(batches.back()->size(), 3);
    EXPECT_EQ((*batches.back())[2].y, 6);
    EXPECT_EQ((*batches.back())[2].depth, 0.75f);
}
