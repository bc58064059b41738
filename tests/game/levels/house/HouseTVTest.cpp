// The house TV on a one-quad fixture: the picture's grey and the glow's
// colours at the ends of the brightness range and past them, the fake
// screen's limit, switching off, and scrolling between the pictures.
#include <GameHarness.h>
#include <LevelFixtures.h>

#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using datawriter::Rgb;

constexpr uint8_t kSemiTransparent = 0x02;

datawriter::TexturedFaceDesc face(std::vector<Rgb> colours, uint8_t code, uint16_t scroll) {
    datawriter::TexturedFaceDesc f = levelfixture::quad({0, 0, 0}, {512, 0, 0}, {0, 0, 512}, {512, 0, 512});
    f.uvs = {{0, 0}, {31, 0}, {0, 23}, {31, 23}};
    f.colors = std::move(colours);
    f.code = code;
    f.scroll = scroll;
    return f;
}

// The TV's three objects, one quad each, and its light.
Level tvFixture() {
    levelfixture::LevelBuilder b;
    b.addMesh({face({{128, 128, 128}}, kSemiTransparent, 1)});
    b.addMesh({face({{100, 90, 80}}, 0, 0)});
    // The glow: a lit top edge, a black bottom edge.
    b.addMesh({face({{12, 13, 20}, {12, 13, 20}, {0, 0, 0}, {0, 0, 0}}, kSemiTransparent, 0)});
    b.desc.objectTags = {{hashName("TVScreen"), 0}, {hashName("TVScreenFake"), 1}, {hashName("TVGlowVolume"), 2}};
    b.desc.lights = {{hashName("TVLight"), {0, 500, 0}, 4096, 0x302010}};
    return b.build();
}

uint32_t word(const TexturedQuad& q, int i) {
    const uint8_t* c = i == 0 ? q.color0 : i == 1 ? q.color1 : i == 2 ? q.color2 : q.color3;
    uint32_t w;
    std::memcpy(&w, c, 4);
    return w;
}

class HouseTVTest : public testing::Test {
protected:
    void SetUp() override {
        harness.game().level = tvFixture();
        script = std::make_unique<SefaHouseLevelScript>(harness.game());
    }
    const TexturedQuad& quad(const char* tag) {
        return harness.game().level.getObjectByTag(hashName(tag), tag).part.mesh->texturedQuads[0];
    }
    bool shown(const char* tag) { return harness.game().level.getObjectByTag(hashName(tag), tag).part.enabled; }
    const Light& light() { return harness.game().level.getLightByTag(hashName("TVLight"), "TVLight"); }

    GameHarness harness;
    std::unique_ptr<SefaHouseLevelScript> script;
};

TEST_F(HouseTVTest, BrightnessLightsThePictureAndTheGlowRoundedAndClamped) {
    struct Case {
        int32_t t;
        uint32_t grey;
        // The glow of picture 2 (50, 50, 80) at t, as 0xBBGGRR.
        uint32_t glow;
        bool fakeLit;
    } cases[] = {
        // Black would be no glow at all: the lit edge keeps a trace.
        {0, 0, 0x010101, true},
        {4096, 255, 0x503232, false},
        // Halves round away from zero: 2048 x 255 = 127.5 grey.
        {2048, 128, 0x281919, true},
        // 140 is where the fake screen stops following: 2240 gives 139.95.
        {2241, 140, 0x2C1B1B, false},
        {2240, 139, 0x2C1B1B, true},
        // Below zero the grey wraps as a byte; the glow stays at its trace.
        {-4096, 1, 0x010101, true},
        {-16, 255, 0x010101, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        SetUp();
        script->setTVImage(2);
        script->setTVBrightness(Fixed::fromRaw(c.t));
        EXPECT_TRUE(script->tvOn);
        const TexturedQuad& screen = quad("TVScreen");
        EXPECT_EQ(word(screen, 0), 0x3E000000u | c.grey * 0x010101u) << "the command kept semi-transparent";
        for (int i = 1; i < 4; ++i) EXPECT_EQ(word(screen, i), c.grey * 0x010101u);
        if (c.fakeLit)
            EXPECT_EQ(word(quad("TVScreenFake"), 0), 0x3C000000u | c.grey * 0x010101u);
        else
            EXPECT_EQ(word(quad("TVScreenFake"), 0) & 0xFFFFFFu, 0x505A64u) << "the fake screen keeps its colours";
        const TexturedQuad& glow = quad("TVGlowVolume");
        EXPECT_EQ(word(glow, 0), 0x3E000000u | c.glow);
        EXPECT_EQ(word(glow, 1), c.glow);
        EXPECT_EQ(word(glow, 2), 0u) << "a black corner stays black";
        EXPECT_EQ(word(glow, 3), 0u);
        EXPECT_TRUE(shown("TVGlowVolume"));
    }
}

TEST_F(HouseTVTest, GlowColourFollowsThePicture) {
    const uint32_t expected[] = {0x1E1414, 0x1E1414, 0x503232, 0x0A0F19};
    for (int image = 3; image >= 0; --image) {
        SCOPED_TRACE(image);
        script->setTVImage(image);
        script->setTVBrightness(Fixed::fromRaw(4096));
        EXPECT_EQ(word(quad("TVGlowVolume"), 1), expected[image]);
    }
}

TEST_F(HouseTVTest, SwitchingOffBlacksOutBothScreensAndHidesTheGlow) {
    script->setTVBrightness(Fixed::fromRaw(1000));
    harness.game().level.showObject(hashName("TVScreenFake"), "TVScreenFake");
    script->tvShowsFrame = true;
    script->turnTVOff();
    EXPECT_FALSE(script->tvOn);
    EXPECT_FALSE(script->tvShowsFrame);
    EXPECT_EQ(word(quad("TVScreen"), 0), 0x3E000000u);
    EXPECT_EQ(word(quad("TVScreenFake"), 0), 0x3C000000u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(word(quad("TVScreen"), i), 0u);
        EXPECT_EQ(word(quad("TVScreenFake"), i), 0u);
    }
    EXPECT_TRUE(shown("TVScreen"));
    EXPECT_FALSE(shown("TVScreenFake"));
    EXPECT_FALSE(shown("TVGlowVolume"));
    EXPECT_EQ(light().size.raw(), 4096);
    EXPECT_EQ(light().color, 0x80u);
}

TEST_F(HouseTVTest, PicturesScrollFromWhereTheLastOneLeftThem) {
    const auto uv0 = [&] { return quad("TVScreen").uv0; };
    script->setTVImage(2);
    EXPECT_EQ(uv0(), (TexelCoord{0, 24}));
    script->setTVImage(2);
    EXPECT_EQ(uv0(), (TexelCoord{0, 24})) << "the picture shown already does not scroll again";
    script->setTVImage(1);
    EXPECT_EQ(uv0(), (TexelCoord{32, 0}));
    script->setTVImage(3);
    EXPECT_EQ(uv0(), (TexelCoord{32, 24}));
    EXPECT_EQ(quad("TVScreen").uv3, (TexelCoord{63, 47}));
    script->setTVImage(0);
    EXPECT_EQ(uv0(), (TexelCoord{0, 0}));
    EXPECT_EQ(quad("TVScreenFake").uv0, (TexelCoord{0, 0})) << "only the flagged picture quads scroll";
    script->setTVImage(7);
    EXPECT_EQ(script->tvImage, 0) << "there is no eighth picture";
}

}  // namespace
