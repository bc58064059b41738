/*
 * Checks the gp0 word types that pack GPU packet fields into a 32-bit raw value and read them
 * back. Builders such as make, at and page set raw, and the accessors decode it. with and dithered
 * return changed copies that must leave every other field as it was. The kCommands table gives
 * each of the 256 command bytes a kind and a length, and commandLength must agree with it.
 */
#include <pc/gpu/GpuCommand.h>

#include <gtest/gtest.h>

#include <cstdint>

using namespace gp0;

namespace {

// Each coordinate is kept as 16 bits in two's complement: -500 becomes 0xFE0C and 65536 + 5
// becomes 5.
TEST(GpuCommandWords, PositionsAndSizesReadBackWithTheirSign) {
    const struct {
        int32_t x, y;
        uint32_t raw;
    } cases[] = {
        {0, 0, 0x00000000},          {319, 239, 0x00EF013F}, {-1, 0, 0x0000FFFF},
        {0, -1, 0xFFFF0000},         {-500, 500, 0x01F4FE0C}, {32767, -32768, 0x80007FFF},
        {65536 + 5, 7, 0x00070005},  // only the low 16 bits of each survive, as on the console
    };
    for (const auto& c : cases) {
        const VertexWord w = VertexWord::make(c.x, c.y);
        EXPECT_EQ(w.raw, c.raw) << c.x << ", " << c.y;
        EXPECT_EQ(w.x(), int16_t(c.x));
        EXPECT_EQ(w.y(), int16_t(c.y));
    }
}

TEST(GpuCommandWords, CommandWordKeepsItsByteWhateverTheColour) {
    EXPECT_EQ(CommandWord::make(kGouraudQuad, 0x123456).raw, 0x38123456u);
    // A colour with bits above 24 must not change the command.
    const CommandWord w = CommandWord::make(kFill, 0xFF00FF00);
    EXPECT_EQ(w.command(), kFill);
    EXPECT_EQ(w.colour(), 0x00FF00u);
    // semiTransparent sets the 0x02 bit of the command byte: 0x20 becomes 0x22.
    EXPECT_EQ(CommandWord::make(kFlatTriangle, 0xFF).semiTransparent().raw, 0x220000FFu);
}

TEST(GpuCommandWords, ColourTablesNameTheirPlaceInSixteenEntrySteps) {
    const struct {
        uint32_t x, y;
        uint16_t raw;
        uint32_t readX;
    } cases[] = {
        {0, 0, 0x0000, 0}, {16, 0, 0x0001, 16}, {304, 15, 0x03D3, 304}, {0, 496, 0x7C00, 0}, {1008, 511, 0x7FFF, 1008},
        {40, 2, 0x0082, 32},  // not on a step: the step it lies in
    };
    for (const auto& c : cases) {
        const ClutWord w = ClutWord::at(c.x, c.y);
        EXPECT_EQ(w.raw, c.raw) << c.x << ", " << c.y;
        EXPECT_EQ(w.x(), c.readX);
        EXPECT_EQ(w.y(), c.y);
    }
}

TEST(GpuCommandWords, DrawModeFieldsChangeOnlyThemselves) {
    // Trace: page 13 gives x bits 0xD plus the y-page bit 0x10, Clut8 adds 0x80 and dithering adds
    // 0x200, for 0x029D.
    const DrawModeWord base = DrawModeWord::page(13, true).with(TextureDepth::Clut8).dithered();
    EXPECT_EQ(base.raw, 0x029Du);
    for (SemiTransparency mode : {SemiTransparency::Average, SemiTransparency::Add, SemiTransparency::Subtract,
                                  SemiTransparency::AddQuarter}) {
        // AddQuarter is set first so that each following with() must clear bits as well as set
        // them.
        const DrawModeWord w = base.with(SemiTransparency::AddQuarter).with(mode);
        EXPECT_EQ(w.semiTransparency(), mode);
        EXPECT_EQ(w.textureDepth(), TextureDepth::Clut8);
        EXPECT_TRUE(w.dither());
        EXPECT_EQ(w.raw & (DrawModeWord::kPageXMask | DrawModeWord::kPageYBit), 0x1Du);
    }
    for (TextureDepth depth : {TextureDepth::Clut4, TextureDepth::Clut8, TextureDepth::Direct15}) {
        const DrawModeWord w = base.with(SemiTransparency::Subtract).with(depth);
        EXPECT_EQ(w.textureDepth(), depth);
        EXPECT_EQ(w.semiTransparency(), SemiTransparency::Subtract);
    }
    EXPECT_EQ(base.dithered(false).raw, 0x009Du);
    // command() puts the E1 byte above the mode bits.
    EXPECT_EQ(base.command(), 0xE100029Du);
}

TEST(GpuCommandWords, EnvironmentWordsReadBackTheirCorners) {
    const DrawAreaCornerWord corner = DrawAreaCornerWord::make(kDrawAreaBottomRight, 319, 495);
    EXPECT_EQ(corner.raw >> 24, kDrawAreaBottomRight);
    EXPECT_EQ(corner.x(), 319);
    EXPECT_EQ(corner.y(), 495);
    const DrawOffsetWord offset = DrawOffsetWord::make(0, 256);
    // y sits from bit 11: 256 << 11 = 0x80000, under the E5 byte.
    EXPECT_EQ(offset.raw, 0xE5080000u);
    EXPECT_EQ(offset.y(), 256);
    for (bool set : {false, true})
        for (bool check : {false, true}) {
            const MaskWord mask = MaskWord::make(set, check);
            EXPECT_EQ(mask.setMask(), set);
            EXPECT_EQ(mask.checkMask(), check);
        }
}

TEST(GpuCommandWords, EveryCommandByteHasOneKindAndTheLengthOfItsKind) {
    for (uint32_t code = 0; code < 256; ++code) {
        const CommandInfo info = kCommands[code];
        // A byte has length 0 exactly when it is Unknown. The low 24 bits are filled so the length
        // depends only on the command byte.
        EXPECT_EQ(info.kind == CommandKind::Unknown, info.length == 0) << std::hex << code;
        EXPECT_EQ(commandLength(CommandWord{code << 24 | 0xABCDEF}), info.length) << std::hex << code;
    }
    EXPECT_EQ(kCommands[0x3E].kind, CommandKind::Polygon);
    EXPECT_EQ(kCommands[0x5A].kind, CommandKind::Line);
    EXPECT_EQ(kCommands[0x7D].kind, CommandKind::Rectangle);
    // The bottom-right area byte is Unknown alone; it is read only as part of a draw-environment
    // packet.
    EXPECT_EQ(kCommands[kDrawAreaBottomRight].kind, CommandKind::Unknown);
}

}  // namespace
