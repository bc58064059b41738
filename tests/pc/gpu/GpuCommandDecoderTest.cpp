// Which vertices and state changes each GP0 packet produces, without OpenGL.
#include "GpuPackets.h"

#include <pc/gpu/GpuCommandDecoder.h>
#include <pc/gpu/PsxGpu.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

using namespace gputest;

namespace {

// Records each state call as formatted text in call order, and each triangle whole. mode and area
// are also handed back to the decoder as current state, and the setters overwrite them. Tests
// preset them to control what the decoder reads.
struct RecordingSink : GpuCommandSink {
    uint16_t mode = 0;
    // The default area matters to the lone E3 test, which keeps this bottom-right corner.
    DrawArea area{0, 16, 319, 255};
    std::vector<std::string> calls;
    std::vector<std::array<GpuVertex, 3>> triangles;

    uint16_t currentDrawMode() const override { return mode; }
    DrawArea currentDrawArea() const override { return area; }
    void setDrawMode(uint16_t m) override {
        mode = m;
        calls.push_back(fmt::format("drawMode {:#06x}", m));
    }
    void setSemiTransparent(bool on) override { calls.push_back(fmt::format("semi {}", on)); }
    void setTextureWindow(const gp0::TextureWindow& w) override {
        calls.push_back(fmt::format("window {} {} {} {}", w.andU, w.andV, w.orU, w.orV));
    }
    void setDrawArea(const DrawArea& a) override {
        area = a;
        calls.push_back(fmt::format("area {} {} {} {}", a.left, a.top, a.right, a.bottom));
    }
    void setDrawOffset(int32_t x, int32_t y) override { calls.push_back(fmt::format("offset {} {}", x, y)); }
    void setMask(bool set, bool check) override { calls.push_back(fmt::format("mask {} {}", set, check)); }
    void fill(const VramRect& r, uint32_t colour) override {
        calls.push_back(fmt::format("fill {} {} {} {} {:#08x}", r.x, r.y, r.width, r.height, colour));
    }
    void copy(const VramCopy& c) override {
        calls.push_back(
            fmt::format("copy {} {} -> {} {} size {} {}", c.sourceX, c.sourceY, c.destX, c.destY, c.width, c.height));
    }
    void pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) override {
        triangles.push_back({a, b, c});
    }
};

// u, v and clut default to zero, which is what the decoder leaves in untextured vertices.
GpuVertex vertex(int x, int y, uint32_t colour, uint16_t mode, uint32_t u = 0, uint32_t v = 0, uint32_t clutId = 0) {
    GpuVertex out;
    out.x = x;
    out.y = y;
    out.colour = colour;
    out.mode = mode;
    out.u = u;
    out.v = v;
    out.clut = clutId;
    return out;
}

// Every run in one test shares this sink and decoder, so draw mode and area carry over between
// runs. Loops that need isolation build their own pair.
class DecoderTest : public ::testing::Test {
protected:
    void run(const std::vector<uint32_t>& words) { decoder.execute(words); }

    RecordingSink sink;
    GpuCommandDecoder decoder{sink};
};

}  // namespace

// 0x20123456: the command byte 0x20 is dropped, leaving colour 0x123456. Untextured vertices get
// mode 0x8000 while the draw mode has no dither bit.
TEST_F(DecoderTest, FlatTriangleTakesTheColourWithoutTheCommandByteAndMayDither) {
    run({0x20123456, xy(1, 2), xy(30, 4), xy(5, 60)});
    ASSERT_EQ(sink.triangles.size(), 1u);
    const uint16_t m = 0x8000;
    EXPECT_EQ(sink.triangles[0], (std::array{vertex(1, 2, 0x123456, m), vertex(30, 4, 0x123456, m),
                                             vertex(5, 60, 0x123456, m)}));
    // A polygon always reports its semi-transparency, even when it is off.
    EXPECT_EQ(sink.calls, std::vector<std::string>{"semi false"});

    sink.mode = 0x0200;  // dithering on in the draw mode
    run({0x22000080, xy(1, 2), xy(3, 4), xy(5, 6)});
    // Command 0x22 is 0x20 with the 0x02 semi-transparent bit, so "semi true" is reported. The
    // draw mode's 0x0200 dither bit is ORed onto 0x8000, giving 0x8200.
    EXPECT_EQ(sink.triangles[1][0].mode, 0x8200);
    EXPECT_EQ(sink.calls.back(), "semi true");
}

TEST_F(DecoderTest, FlatQuadIsTwoTrianglesSharingTheMiddleEdge) {
    // A quad v0..v3 becomes (v0,v1,v2) then (v1,v2,v3), so the two triangles share the v1–v2 edge.
    run({0x28FF0000, xy(0, 0), xy(10, 0), xy(0, 10), xy(10, 10)});
    ASSERT_EQ(sink.triangles.size(), 2u);
    EXPECT_EQ(sink.triangles[0][0].x, 0);
    EXPECT_EQ(sink.triangles[0][2].y, 10);
    EXPECT_EQ(sink.triangles[1][0], vertex(10, 0, 0xFF0000, 0x8000));
    EXPECT_EQ(sink.triangles[1][1], vertex(0, 10, 0xFF0000, 0x8000));
    EXPECT_EQ(sink.triangles[1][2], vertex(10, 10, 0xFF0000, 0x8000));
}

TEST_F(DecoderTest, GouraudTexturedQuadTakesItsPageAndKeepsTheDrawModesDitherAndDisplayBits) {
    sink.mode = 0x0600 | 0x0001;
    const uint16_t pageWord = page(128, 256, 1, 2) | 0x0200;  // asks for dither: ignored
    // The colour-table id comes from vertex 0's uv word and the page from vertex 1's; the high
    // halves of vertices 2 and 3 are ignored. Only the first word loses its top byte: vertex 1
    // keeps 0xAA000040 as its colour.
    run({0x3C102030, xy(-5, 7), uv(1, 2, clut(32, 480)),  //
         0xAA000040, xy(20, 7), uv(3, 4, pageWord),      //
         0x00000050, xy(-5, 30), uv(5, 6, 0x7777),       //
         0x00FFFFFF, xy(20, 30), uv(7, 8, 0x9999)});
    // Trace: page(128, 256, 1, 2) = 0x02|0x10|0x40|0x80 = 0xD2, and with 0x0200 this is 0x2D2. The
    // result is 0x0600 | (0x2D2 & ~0x0600) = 0x06D2, so the draw mode's 0x0001 is replaced and the
    // requested dither is dropped.
    const uint16_t mode = uint16_t(0x0600 | (pageWord & ~0x0600));
    EXPECT_EQ(sink.mode, mode);
    // The new draw mode is set once, after the semi call.
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"semi false", fmt::format("drawMode {:#06x}", mode)}));
    ASSERT_EQ(sink.triangles.size(), 2u);
    const uint32_t c = clut(32, 480);
    const GpuVertex v0 = vertex(-5, 7, 0x102030, mode, 1, 2, c), v1 = vertex(20, 7, 0xAA000040, mode, 3, 4, c),
                    v2 = vertex(-5, 30, 0x50, mode, 5, 6, c), v3 = vertex(20, 30, 0x00FFFFFF, mode, 7, 8, c);
    EXPECT_EQ(sink.triangles[0], (std::array{v0, v1, v2}));
    EXPECT_EQ(sink.triangles[1], (std::array{v1, v2, v3}));
}

// Packet layout: the command/colour word comes first. Each vertex then has its xy word, then a uv
// word if textured. A gouraud vertex after the first is preceded by its own colour word. Each
// vertex gets distinct values so a misread word shows up.
TEST_F(DecoderTest, EveryPolygonLayoutReadsItsVerticesFromTheRightWords) {
    struct Case {
        uint32_t command;
        int vertices;
        bool textured, gouraud;
    } cases[] = {
        {0x20, 3, false, false}, {0x24, 3, true, false}, {0x28, 4, false, false}, {0x2C, 4, true, false},
        {0x30, 3, false, true},  {0x34, 3, true, true},  {0x38, 4, false, true},  {0x3C, 4, true, true},
    };
    for (const Case& c : cases) {
        RecordingSink s;
        GpuCommandDecoder d{s};
        std::vector<uint32_t> words;
        for (int i = 0; i < c.vertices; ++i) {
            if (i == 0)
                words.push_back((c.command << 24) | 0x000011);
            else if (c.gouraud)
                words.push_back(0x000011u * uint32_t(i + 1));
            words.push_back(xy(100 + i, 200 + i));
            if (c.textured) words.push_back(uv(10 + i, 20 + i, i == 1 ? page(64, 0, 2) : clut(16, 1)));
        }
        d.execute(words);
        std::vector<GpuVertex> pushed;
        for (const auto& t : s.triangles) pushed.insert(pushed.end(), t.begin(), t.end());
        // Quads push six vertices in the shared-edge order 0,1,2 then 1,2,3.
        const std::vector<int> order = c.vertices == 4 ? std::vector<int>{0, 1, 2, 1, 2, 3} : std::vector<int>{0, 1, 2};
        ASSERT_EQ(pushed.size(), order.size()) << std::hex << c.command;
        for (size_t k = 0; k < order.size(); ++k) {
            const int i = order[k];
            EXPECT_EQ(pushed[k].x, 100 + i) << std::hex << c.command;
            EXPECT_EQ(pushed[k].y, 200 + i) << std::hex << c.command;
            EXPECT_EQ(pushed[k].colour, c.gouraud ? 0x11u * uint32_t(i + 1) : 0x11u) << std::hex << c.command;
            EXPECT_EQ(pushed[k].u, c.textured ? uint32_t(10 + i) : 0u);
            EXPECT_EQ(pushed[k].clut, c.textured ? clut(16, 1) : 0u);
            // A fresh sink has draw mode 0, so textured vertices carry the page word unchanged as
            // their mode. Untextured vertices get 0x8000.
            EXPECT_EQ(pushed[k].mode, c.textured ? page(64, 0, 2) : 0x8000);
        }
    }
}

// Bit 0x01 of a polygon command asks for raw texture. It is refused, as 0x25 with texture and as
// 0x21 without. The message is checked, then the exception is rethrown so EXPECT_THROW still sees
// it.
TEST_F(DecoderTest, RawTexturedPolygonsAreRefused) {
    EXPECT_THROW(
        try { run({0x25808080, xy(0, 0), uv(0, 0), xy(1, 0), uv(0, 0), xy(0, 1), uv(0, 0)}); } catch (
            const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "raw texture mode is not supported in polys yet");
            throw;
        },
        std::runtime_error);
    EXPECT_THROW(run({0x21000000, xy(0, 0), xy(1, 0), xy(0, 1)}), std::runtime_error);
}

// 0x60 reads its size from a trailing word; 0x68, 0x70 and 0x78 fix it at 1, 8 and 16. The right
// and bottom edges sit at x+width and y+height.
TEST_F(DecoderTest, RectangleSizesComeFromTheCommandOrFromASizeWord) {
    struct Case {
        uint32_t w0;
        std::vector<uint32_t> rest;
        int width, height;
    } cases[] = {
        {0x60000010, {xy(10, 20), xy(7, 3)}, 7, 3},
        {0x68000010, {xy(10, 20)}, 1, 1},
        {0x70000010, {xy(10, 20)}, 8, 8},
        {0x78000010, {xy(10, 20)}, 16, 16},
    };
    for (const Case& c : cases) {
        RecordingSink s;
        GpuCommandDecoder d{s};
        std::vector<uint32_t> words{c.w0};
        words.insert(words.end(), c.rest.begin(), c.rest.end());
        d.execute(words);
        ASSERT_EQ(s.triangles.size(), 2u);
        const uint16_t m = 0x8000;
        const GpuVertex tl = vertex(10, 20, 0x10, m), tr = vertex(10 + c.width, 20, 0x10, m),
                        br = vertex(10 + c.width, 20 + c.height, 0x10, m), bl = vertex(10, 20 + c.height, 0x10, m);
        EXPECT_EQ(s.triangles[0], (std::array{tl, tr, br})) << std::hex << c.w0;
        // The second triangle runs br, bl, tl, closing the rectangle back at its first corner.
        EXPECT_EQ(s.triangles[1], (std::array{br, bl, tl})) << std::hex << c.w0;
    }
}

// 0x7C is a 16x16 textured sprite. Its page is the sink's draw mode with the 0x0200 dither bit
// removed.
TEST_F(DecoderTest, TexturedSpriteTakesPageFromTheDrawModeWithoutDitherAndDoesNotWrapU) {
    sink.mode = page(640, 0, 0, 1) | 0x0200;
    run({0x7C404040, xy(100, 50), uv(240, 8, clut(0, 500))});
    ASSERT_EQ(sink.triangles.size(), 2u);
    const uint16_t m = page(640, 0, 0, 1);
    const uint32_t c = clut(0, 500);
    EXPECT_EQ(sink.triangles[0][0], vertex(100, 50, 0x404040, m, 240, 8, c));
    // u runs 240 + 16 = 256 at the right edge rather than wrapping to 0 within its byte.
    EXPECT_EQ(sink.triangles[0][1], vertex(116, 50, 0x404040, m, 256, 8, c));
    EXPECT_EQ(sink.triangles[0][2], vertex(116, 66, 0x404040, m, 256, 24, c));
    EXPECT_EQ(sink.triangles[1][1], vertex(100, 66, 0x404040, m, 240, 24, c));
    EXPECT_EQ(sink.calls, std::vector<std::string>{"semi false"});
}

TEST_F(DecoderTest, RawRectanglesAreDrawnWithTheNeutralColourAndNeverDithered) {
    sink.mode = 0x0200;
    // 0x6B is 0x68 with semi-transparency (0x02) and raw (0x01). Raw replaces the colour with
    // 0x808080, and the mode stays 0x8000 despite dither in the draw mode.
    run({0x6B123456, xy(3, 4)});  // raw, semi-transparent, untextured 1x1
    ASSERT_EQ(sink.triangles.size(), 2u);
    EXPECT_EQ(sink.triangles[0][0], vertex(3, 4, 0x808080, 0x8000));
    EXPECT_EQ(sink.calls, std::vector<std::string>{"semi true"});
}

// Each line becomes a 1-pixel-thick band of two triangles that includes both end pixels.
TEST_F(DecoderTest, LinesAreOnePixelBandsCoveringBothEnds) {
    struct Case {
        std::vector<uint32_t> words;
        std::array<GpuVertex, 3> first, second;
    };
    const uint16_t m = 0x8000;
    const uint32_t c = 0x00FF00, d = 0x0000FF;
    const Case cases[] = {
        // Mostly horizontal, leftward: pixels 3 to 10 of row 5.
        {{0x4000FF00, xy(10, 5), xy(3, 5)},
         {vertex(11, 5, c, m), vertex(3, 5, c, m), vertex(3, 6, c, m)},
         {vertex(3, 6, c, m), vertex(11, 6, c, m), vertex(11, 5, c, m)}},
        // Mostly vertical, downward, gouraud: the far end takes the second colour whole.
        {{0x5000FF00, xy(2, 1), 0x0000FF, xy(3, 9)},
         {vertex(2, 1, c, m), vertex(3, 10, d, m), vertex(4, 10, d, m)},
         {vertex(4, 10, d, m), vertex(3, 1, c, m), vertex(2, 1, c, m)}},
        // A single point: a 1x1 square.
        {{0x4000FF00, xy(7, 7), xy(7, 7)},
         {vertex(7, 7, c, m), vertex(8, 7, c, m), vertex(8, 8, c, m)},
         {vertex(8, 8, c, m), vertex(7, 8, c, m), vertex(7, 7, c, m)}},
    };
    for (const Case& k : cases) {
        RecordingSink s;
        GpuCommandDecoder dec{s};
        dec.execute(k.words);
        ASSERT_EQ(s.triangles.size(), 2u);
        EXPECT_EQ(s.triangles[0], k.first);
        EXPECT_EQ(s.triangles[1], k.second);
    }
}

TEST_F(DecoderTest, PolylinesAreSkippedSilently) {
    // 0x48 is a polyline. Its words up to the 0x55555555 terminator are taken without drawing,
    // calling the sink or throwing.
    run({0x4800FF00, xy(0, 0), xy(5, 5), 0x55555555});
    EXPECT_TRUE(sink.triangles.empty());
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(DecoderTest, StateCommands) {
    run({0xE1000625});
    run({0xE2000000});
    // E2 fields, low to high, 5 bits each: mask U 0x0F, mask V 0x1E, offset U 0x03, offset V 0x1F.
    // The and-masks are ~(mask*8), and the or-values are (offset & mask)*8, e.g. (0x1F & 0x1E)*8 =
    // 240. A zero word therefore gives -1 -1 0 0.
    run({0xE2000000u | (0x1Fu << 15) | (0x03u << 10) | (0x1Eu << 5) | 0x0Fu});
    // In E6, bit 0 sets the mask bit and bit 1 checks it.
    run({0xE6000001});
    run({0xE6000002});
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"drawMode 0x0625", "window -1 -1 0 0",
                                                    fmt::format("window {} {} {} {}", ~(0x0F * 8), ~(0x1E * 8),
                                                                (0x03 & 0x0F) * 8, (0x1F & 0x1E) * 8),
                                                    "mask true false", "mask false true"}));
}

TEST_F(DecoderTest, DrawEnvironmentOfEachBufferSetsAreaAndOffset) {
    PsxGpu gpuForWords;
    // Buffer 1 draws from row 16 and buffer 0 from row 256, each 240 rows tall; the offset follows
    // the area's top.
    for (int index : {1, 0}) {
        gpuForWords.bufferIndex = index;
        uint32_t words[3];
        gpuForWords.buildDrawEnvironment(words);
        sink.calls.clear();
        // buildDrawEnvironment produces one three-word E3/E4/E5 packet, which is decoded into one
        // area call and one offset call.
        run({words[0], words[1], words[2]});
        const int top = index == 1 ? 16 : 256;
        EXPECT_EQ(sink.calls, (std::vector<std::string>{fmt::format("area 0 {} 319 {}", top, top + 239),
                                                        fmt::format("offset 0 {}", top)}));
    }
}

TEST_F(DecoderTest, DrawAreaCornerAloneKeepsTheOldBottomRight) {
    sink.area = {0, 16, 319, 255};
    // E3 puts y in bits 10 and up and x in the low bits. Alone, it sets only the top-left corner,
    // here (40, 100), and takes the bottom-right from the sink.
    run({0xE3000000u | (100u << 10) | 40u});
    EXPECT_EQ(sink.calls, std::vector<std::string>{"area 40 100 319 255"});
}

TEST_F(DecoderTest, DrawAreaOfAnotherSizeIsReportedAndIgnored) {
    testing::internal::CaptureStdout();
    // A two-word E3/E4 packet is printed as unsupported and sets nothing.
    run({0xE3000000, 0xE4000000});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "TODO: support DrawAreaStart prim, elem->size: 2\n");
    EXPECT_TRUE(sink.calls.empty());
}

TEST_F(DecoderTest, DrawOffsetWithOddYKeepsBit11ForY) {
    // In E5, y starts at bit 11, so 1 << 11 reads as y = 1; x is 5.
    run({0xE3000000, 0xE4000000, 0xE5000000u | (1u << 11) | 5u});
    EXPECT_EQ(sink.calls.back(), "offset 5 1");
}

TEST_F(DecoderTest, FillsAndCopiesAreClippedToVideoMemory) {
    struct Case {
        std::vector<uint32_t> words;
        std::vector<std::string> calls;
    } cases[] = {
        {{0x02112233, xy(8, 16), xy(320, 240)}, {"fill 8 16 320 240 0x112233"}},
        {{0x02000000, xy(1000, 500), xy(100, 100)}, {"fill 1000 500 24 12 0x000000"}},
        {{0x02000000, xy(-10, -20), xy(30, 40)}, {"fill 0 0 20 20 0x000000"}},
        {{0x02FFFFFF, xy(10, 10), xy(-5, 100)}, {}},  // negative width: nothing at all
        {{0x02FFFFFF, xy(10, 10), xy(5, 0)}, {}},
        {{0x02FFFFFF, xy(2000, 10), xy(5, 5)}, {}},
        {{0x80000000, xy(0, 0), xy(64, 16), xy(32, 8)}, {"copy 0 0 -> 64 16 size 32 8"}},
        {{0x80000000, xy(1000, 0), xy(0, 500), xy(100, 100)}, {"copy 1000 0 -> 0 500 size 24 12"}},
        {{0x80000000, xy(-4, 0), xy(10, 10), xy(8, 8)}, {"copy 0 0 -> 14 10 size 4 8"}},
        {{0x80000000, xy(0, 0), xy(10, 10), xy(8, -8)}, {}},
    };
    for (const Case& c : cases) {
        RecordingSink s;
        GpuCommandDecoder d{s};
        d.execute(c.words);
        EXPECT_EQ(s.calls, c.calls) << std::hex << c.words[0] << " " << c.words[1];
    }
}

TEST_F(DecoderTest, PacketsShorterThanTheirCommandAreReportedAndSkipped) {
    // Each packet is shorter than its command needs. It is reported on standard output and skipped
    // without throwing. Not even the semi call is made, so the length is checked before any sink
    // call.
    const std::vector<uint32_t> cases[] = {
        {0x3C808080, xy(0, 0), uv(0, 0), 0, xy(1, 0), uv(0, 0), 0, xy(0, 1), uv(0, 0), 0, xy(1, 1)},
        {0x20FFFFFF, xy(0, 0), xy(1, 0)},
        {0x64808080, xy(0, 0), uv(0, 0)},
        {0x7C808080, xy(0, 0)},
        {0x50FFFFFF, xy(0, 0), 0xFF},
        {0x02FFFFFF, xy(0, 0)},
        {0x80000000, xy(0, 0), xy(1, 1)},
    };
    for (const auto& words : cases) {
        testing::internal::CaptureStdout();
        run(words);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("[ERROR] GPU packet"), std::string::npos) << std::hex << words[0];
        EXPECT_NE(out.find("skipped"), std::string::npos);
    }
    EXPECT_TRUE(sink.triangles.empty());
    EXPECT_TRUE(sink.calls.empty());
}

// Lengths count every word including the first. The polyline 0x48 counts only 1, since its end
// comes from a terminator. Commands the decoder does not know, and E4/E5 on their own, give 0.
TEST_F(DecoderTest, WordsNeededByEachCommand) {
    const struct {
        uint32_t w0;
        uint32_t words;
    } cases[] = {
        {0x20000000, 4},  {0x24000000, 7},  {0x28000000, 5}, {0x2C000000, 9}, {0x30000000, 6},
        {0x34000000, 9},  {0x38000000, 8},  {0x3C000000, 12}, {0x40000000, 3}, {0x50000000, 4},
        {0x48000000, 1},  {0x60000000, 3},  {0x64000000, 4}, {0x68000000, 2}, {0x7C000000, 3},
        {0x02000000, 3},  {0x80000000, 4},  {0xE1000000, 1}, {0xE2000000, 1}, {0xE3000000, 1},
        {0xE6000000, 1},  {0xE4000000, 0},  {0xE5000000, 0}, {0x01000000, 0}, {0xA0000000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(gp0::commandLength(gp0::CommandWord{c.w0}), c.words) << std::hex << c.w0;
}

// The reported group is w0 >> 29, e.g. 0x81 → 4 and 0xBF → 5. 0x00000001 throws, so only a whole
// zero word is passed over.
TEST_F(DecoderTest, UnknownCommandsReportTheirTopThreeBits) {
    const struct {
        uint32_t w0;
        int group;
    } cases[] = {
        {0x01000000, 0}, {0x00000001, 0}, {0x1F000000, 0}, {0x81000000, 4}, {0xA0000000, 5},
        {0xBF000000, 5}, {0xC0000000, 6}, {0xE0000000, 7}, {0xE4000000, 7}, {0xE5000000, 7}, {0xFF000000, 7},
    };
    for (const auto& c : cases) {
        try {
            run({c.w0, 0, 0, 0});
            ADD_FAILURE() << std::hex << c.w0 << " was accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), fmt::format("unknown prim type: {}", c.group)) << std::hex << c.w0;
        }
    }
}

// A zero first word and an empty packet both leave the sink untouched.
TEST_F(DecoderTest, AZeroFirstWordDoesNothing) {
    run({0, 0xFFFFFFFF, 0xFFFFFFFF});
    run({});
    EXPECT_TRUE(sink.calls.empty());
    EXPECT_TRUE(sink.triangles.empty());
}
