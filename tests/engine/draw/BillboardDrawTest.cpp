/*
 * Tests Camera::drawBillboard and Camera::drawParticle through DrawFixture with a camera at height
 * 500, so a base at the same height projects onto row 120. Each helper starts a fresh
 * FramePackets, loads the camera rotation, draws once and returns the sorted packets, so each call
 * is checked on its own. Cases cover corner placement and texture words, centring, distance and
 * projection limits, overlay fog and depth cueing, shadows, and the particle form.
 */
#include "DrawFixture.h"

#include <engine/view/Camera.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class BillboardDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        camera = gameCamera(0, 0, psyqo::Vec3::fromRaw(0, 500, 0));
    }
    std::vector<SeenPacket> billboard(int32_t x, int32_t z, int32_t width = 1024, bool centred = false,
                                      uint32_t colour = 0x808080) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        camera.loadRotation();
        camera.drawBillboard(0x0025, 0x7C10, psyqo::Vec3::fromRaw(x, 500, z), Fixed::fromRaw(width),
                             Fixed::fromRaw(1024), 1, 2, 17, 18, centred, colour);
        return sorted();
    }
    std::vector<SeenPacket> particle(int32_t z, bool semi, uint32_t colour) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        camera.loadRotation();
        camera.drawParticle(0x0025, 0x7C10, psyqo::Vec3::fromRaw(0, 500, z), Fixed::fromRaw(512), Fixed::fromRaw(512),
                            1, 2, 17, 18, semi, colour);
        return sorted();
    }
    Camera camera;
};

TEST_F(BillboardDrawTest, StandingBillboardIsATexturedQuadOnItsBasePoint) {
    const auto p = billboard(0, 4000);
    ASSERT_EQ(p.size(), 1u);
    const auto& w = p[0].words;
    ASSERT_EQ(w.size(), 12u);
    // Corners 0 and 1 a whole height above the base, 2 and 3 on it; the
    // camera's x runs right to left on screen.
    const int16_t top = gpuprim::yOf(w[1]), base = gpuprim::yOf(w[7]);
    EXPECT_EQ(base, 120);
    // The top sits 1024 * 250 / 4000 = 64 pixels above row 120, at y 56.
    EXPECT_EQ(top, 120 - 1024 * 250 / 4000);
    EXPECT_EQ(gpuprim::yOf(w[4]), top);
    EXPECT_EQ(gpuprim::yOf(w[10]), base);
    // Half the width, 512 * 250 / 4000 = 32 pixels, lies on each side of column 160, putting
    // corner 1 at 128.
    EXPECT_EQ(gpuprim::xOf(w[1]), 160 - 512 * 250 / 4000);
    EXPECT_EQ(gpuprim::xOf(w[4]), 160 + 512 * 250 / 4000);
    EXPECT_EQ(w[0], 0x3C808080u);
    // The first two texture words also carry, in their upper halves, the two words passed first to
    // drawBillboard.
    EXPECT_EQ(w[2], texcoord(1, 2, 0x7C10));
    EXPECT_EQ(w[5], texcoord(17, 2, 0x0025));
    EXPECT_EQ(w[8], texcoord(1, 18));
    EXPECT_EQ(w[11], texcoord(17, 18));
    for (size_t i : {3, 6, 9}) EXPECT_EQ(w[i], 0x808080u);
    // Depth: a quarter of the average depth plus 20.
    EXPECT_EQ(p[0].depth, 4000 / 4 + 20);
}

TEST_F(BillboardDrawTest, CentredBillboardReachesHalfItsHeightEachWay) {
    const auto p = billboard(0, 4000, 1024, true);
    ASSERT_EQ(p.size(), 1u);
    // Centred, the quad spans 512 * 250 / 4000 = 32 pixels above and below row 120.
    EXPECT_EQ(gpuprim::yOf(p[0].words[1]), 120 - 512 * 250 / 4000);
    EXPECT_EQ(gpuprim::yOf(p[0].words[7]), 120 + 512 * 250 / 4000);
}

TEST_F(BillboardDrawTest, DistanceLimitsAndOffsetsTheProjectionCannotHold) {
    // farPlaneSquared is set high so that only the projection's own limits decide.
    farPlaneSquared = 0x7FFFFFFF / 2;
    const struct {
        int32_t z;
        bool drawn;
    } cases[] = {{0x7000, true}, {0x7F00, true}, {0x8000, false}, {0x9FFF, false}, {0xA000, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(billboard(0, c.z).size(), c.drawn ? 1u : 0u) << std::hex << c.z;
        // A drawn billboard leaves arenaUsed() at 64; a dropped one takes none.
        EXPECT_EQ(arenaUsed(), c.drawn ? 64u : 0u);
    }
}

TEST_F(BillboardDrawTest, ACornerBeyondTheProjectionsReachCullsTheBillboard) {
    farPlaneSquared = 0x7FFFFFFF / 2;
    // Pitched down, the camera's up axis leans away from it: the top corners
    // of a tall billboard lie farther along z than its base.
    camera = gameCamera(128, 0, psyqo::Vec3::fromRaw(0, 500, 0));
    auto draw = [&](int32_t height) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        camera.loadRotation();
        camera.drawBillboard(0x0025, 0x7C10, psyqo::Vec3::fromRaw(0, 500, 0x7E00), Fixed::fromRaw(1024),
                             Fixed::fromRaw(height), 1, 2, 17, 18, false, 0x808080);
        return sorted();
    };
    // At z 0x7E00 a 256-tall billboard draws. A 4096-tall one puts its top corners past the limit,
    // so the whole billboard is dropped without taking arena space.
    EXPECT_EQ(draw(256).size(), 1u);
    EXPECT_TRUE(draw(4096).empty());
    EXPECT_EQ(arenaUsed(), 0u);
}

TEST_F(BillboardDrawTest, FarPlaneAllowsOneAndAHalfTimesItsSquare) {
    farPlaneSquared = 65536;
    EXPECT_EQ(billboard(0, 20066).size(), 1u);  // 20066^2 / 4096 = 98301
    EXPECT_TRUE(billboard(0, 20067).empty());   // 98311 > 98304
}

TEST_F(BillboardDrawTest, BillboardOffScreenTakesNoArenaSpace) {
    EXPECT_TRUE(billboard(5000, 1000).empty());  // the camera's x is mirrored: far left
    EXPECT_EQ(arenaUsed(), 0u);
}

TEST_F(BillboardDrawTest, FogColoursTheCorners) {
    fogEnabled = true;
    // In overlay fog the top corners keep 0x808080 and the base corners are darkened to 0x404040.
    fogMode = kFogOverlay;
    auto p = billboard(0, 4000);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].words[0] & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(p[0].words[3], 0x808080u);
    EXPECT_EQ(p[0].words[6], 0x404040u);
    EXPECT_EQ(p[0].words[9], 0x404040u);
    p = billboard(0, 4000, 1024, true);
    EXPECT_EQ(p[0].words[6], 0x808080u);  // centred ones keep their colour
}

TEST_F(BillboardDrawTest, DeepDepthCueFogTurnsNarrowBillboardsIntoFlatFogQuads) {
    fogEnabled = true;
    fogMode = kFogDepthCue;
    fogDepthOffset = 500;  // shadows on, but not for the flat form
    flatCue(3072);         // 0x808080 cued to 0x202020
    struct Case {
        int32_t z;
        int32_t width;
        std::vector<uint32_t> heads;
    };
    const Case cases[] = {
        {7924, 0x3FF, {0x28404040}},                      // z 2001: flat, each channel at least 0x40
        {7924, 0x400, {0x3C202020, 0x202020, 0}},         // wide: textured in the fog colour, base darkened
        {7920, 0x3FF, {0x3C808080, 0x808080, 0x404040}},  // z 2000: not fogged, base darkened
    };
    for (const Case& c : cases) {
        const auto p = billboard(0, c.z, c.width);
        ASSERT_FALSE(p.empty());
        // Only the quad sits at its own depth; the shadow lies nearer the camera.
        const SeenPacket* quad = nullptr;
        for (const SeenPacket& s : p)
            if (s.code() == 0x28 || s.code() == 0x3C) quad = &s;
        ASSERT_NE(quad, nullptr);
        EXPECT_EQ(quad->words[0], c.heads[0]) << c.z << " " << c.width;
        if (c.heads.size() > 1) {
            EXPECT_EQ(quad->words[3], c.heads[1]);
            EXPECT_EQ(quad->words[6], c.heads[2]);
        }
        const bool flat = quad->code() == 0x28;
        // The flat form chains nothing else. The textured forms also chain 16 * 3 = 48 shadow
        // packets, because fogDepthOffset is set.
        EXPECT_EQ(p.size(), flat ? 1u : 1u + 16u * 3) << c.z << " " << c.width;
    }
}

TEST_F(BillboardDrawTest, OnlyStandingBillboardsCastShadowsAndOnlyWithAFogOffset) {
    EXPECT_EQ(billboard(0, 4000).size(), 1u);  // fogDepthOffset 0
    fogDepthOffset = 500;
    const auto p = billboard(0, 4000);
    // With a fog offset, a standing billboard at z 4000 adds 48 shadow packets.
    ASSERT_EQ(p.size(), 1u + 16u * 3);
    // GTE vertex register 0 must read zero after the draw.
    EXPECT_EQ(gte.VXY[0], (GteXy{0, 0}));
    EXPECT_EQ(gte.VZ[0], 0);
    // A centred billboard casts no shadow even with the offset set.
    EXPECT_EQ(billboard(0, 4000, 1024, true).size(), 1u);
    EXPECT_EQ(billboard(0, 16000).size(), 1u);  // z beyond 3999
}

TEST_F(BillboardDrawTest, ParticleIsAFlatTexturedQuadInItsOwnColour) {
    auto p = particle(4000, false, 0x123456);
    ASSERT_EQ(p.size(), 1u);
    // A colour head, then four pairs of position and texture word: 1 + 4 * 2 = 9 words.
    ASSERT_EQ(p[0].words.size(), 9u);
    EXPECT_EQ(p[0].words[0], 0x2C123456u);
    EXPECT_EQ(p[0].words[2], texcoord(1, 2, 0x7C10));
    EXPECT_EQ(p[0].words[4], texcoord(17, 2, 0x0025));
    // The particle is centred: half its 512 height, 256 * 250 / 4000 = 16 pixels, lies above row
    // 120.
    EXPECT_EQ(gpuprim::yOf(p[0].words[1]), 120 - 256 * 250 / 4000);
    p = particle(4000, true, 0x123456);
    // Setting semi changes the head code from 0x2C to 0x2E; the colour is kept.
    EXPECT_EQ(p[0].words[0], 0x2E123456u);
    fogEnabled = true;
    fogMode = kFogDepthCue;
    flatCue(2048);
    p = particle(7924, true, 0x123456);
    // Depth-cued at z 7924 with flatCue(2048), the particle's own colour is replaced by 0x404040.
    EXPECT_EQ(p[0].words[0], 0x2E404040u);
}

}  // namespace
