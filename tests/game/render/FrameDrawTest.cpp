// The frame draw on the real game: the fixed words that frame every frame,
// the background by fog mode, and the shadows by fog mode and character.
#include <GameHarness.h>

#include <engine/view/Fog.h>
#include <game/camera/CameraMatrix.h>
#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct Seen {
    std::vector<uint32_t> words;
    uint8_t code() const { return uint8_t(words[0] >> 24); }
};

class FrameDrawTest : public testing::Test {
protected:
    void SetUp() override {
        harness.prepare();
        for (int i = 0; i < 600 && !game().initialLoadDone; ++i) harness.step();
        ASSERT_TRUE(game().initialLoadDone);
        game().gameState = GameState::Gameplay;
        game().sky.bandCount = 0;
        // Looking down at 45 degrees onto the player 3 units ahead.
        game().player.position = psyqo::Vec3::fromRaw(0, 0, 3000);
        game().camera.position = psyqo::Vec3::fromRaw(0, 3000, 0);
        game().camera.pitch = 256;
        game().camera.rotation = cameraMatrix(256, 0);
    }
    Game& game() { return harness.game(); }

    // One frame drawn on its own: what the GPU walks, in order.
    std::vector<Seen> draw() {
        PsxGpu& gpu = game().psxGpu;
        gpu.endFrame();
        game().render(true);
        std::vector<Seen> out;
        for (const Fragment* f = gpu.head; f; f = f->next)
            if (f->count != 0) out.push_back({std::vector<uint32_t>(f->words(), f->words() + f->count)});
        return out;
    }
    GameHarness harness;
};

std::vector<uint32_t> oneWord(uint32_t w) { return {w}; }

TEST_F(FrameDrawTest, FixedWordsFrameTheFrameInOrder) {
    const std::vector<Seen> seen = draw();
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0].words, oneWord(0xE1000200));
    EXPECT_EQ(seen[1].words, oneWord(0xE6000000));
    std::vector<uint32_t> clear(3);
    game().psxGpu.buildClearCommand(clear.data(), 0);
    EXPECT_EQ(seen[2].words, clear) << "the screen is cleared to black";
    EXPECT_EQ(seen[3].words, oneWord(0xE1000240));
    // After the scene: the plain draw mode before the iris and overlays, the
    // mask off last.
    const auto plain = std::find_if(seen.begin() + 4, seen.end(), [](const Seen& s) {
        return s.words == std::vector<uint32_t>{0xE1000000};
    });
    EXPECT_NE(plain, seen.end());
    EXPECT_EQ(seen.back().words, oneWord(0xE6000000));
}

TEST_F(FrameDrawTest, OverlayFogDrawsItsColourInsteadOfClearSkyStarsAndThePlayersShadow) {
    game().sky.bandCount = 4;
    game().sky.stars = {psyqo::Vec3::fromRaw(0, 2000, 9000)};
    CharacterObject npc;
    npc.position = psyqo::Vec3::fromRaw(500, 0, 3000);
    npc.active = true;
    game().characters.push_back(std::move(npc));
    auto shadowSegments = [](const std::vector<Seen>& seen) {
        size_t n = 0;
        // Blob shadow segments: dark at the rim, 0x505050 at the centre.
        for (const Seen& s : seen) n += s.code() == 0x32 && s.words[4] == 0x505050;
        return n;
    };
    const std::vector<Seen> clear = draw();
    EXPECT_EQ(clear[2].code(), 0x02) << "fill";
    size_t dots = 0, bands = 0;
    for (const Seen& s : clear) {
        dots += s.code() == 0x68;
        bands += s.code() == 0x38;
    }
    EXPECT_EQ(dots, 1u) << "the star";
    EXPECT_GE(bands, 4u) << "the sky";
    const size_t bothShadows = shadowSegments(clear);

    fogEnabled = true;
    fogMode = kFogOverlay;
    fogOverlayColor = 0x74646C;
    const std::vector<Seen> fog = draw();
    EXPECT_EQ(fog[2].words, oneWord(0xE6000001));
    EXPECT_EQ(fog[3].words, (std::vector<uint32_t>{0x2874646C, 0, 320, 240u << 16, 240u << 16 | 320}));
    EXPECT_EQ(fog[4].words, oneWord(0xE6000000));
    for (const Seen& s : fog) {
        EXPECT_NE(s.code(), 0x02);
        EXPECT_NE(s.code(), 0x68);
    }
    const size_t npcShadowOnly = shadowSegments(fog);
    EXPECT_GT(npcShadowOnly, 0u) << "NPC shadows stay";
    EXPECT_LT(npcShadowOnly, bothShadows) << "the player's goes";
    fogEnabled = false;
}

}  // namespace

namespace {

// The background is projected with this frame's camera, whatever the GTE
// held from the frame before.
TEST_F(FrameDrawTest, StarsAreProjectedWithThisFramesCamera) {
    const psyqo::Vec3 star = psyqo::Vec3::fromRaw(400, 3300, 2500);
    game().sky.stars = {star};
    game().camera.loadRotation();
    gte.VXY[0] = {};
    gte.VZ[0] = 0;
    uint32_t expected = 0;
    game().camera.project(star, expected);
    gte.RT = {0, 4096, 0, 4096, 0, 0, 0, 0, 4096};  // last frame's matrix, say
    const std::vector<Seen> seen = draw();
    const auto dot = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.code() == 0x68; });
    ASSERT_NE(dot, seen.end());
    EXPECT_EQ(dot->words[1], expected);
}

// The debug overlay of the running game marks the floor face under the
// player in green (nothing else it draws in the house is that green once the
// NPCs are gone).
TEST(FrameDrawDebugOverlay, MarksTheFaceThePlayerStandsOn) {
    GameHarness harness;
    harness.drawPixels();
    Game& game = harness.game();
    game.levelScriptFactory = createPlainLevelScript;
    ASSERT_TRUE(harness.startInLevel("korum"));
    game.characters.clear();
    harness.step(10);
    ASSERT_GE(game.player.groundFace, 0) << "standing on a face of the house";
    game.debugOverlayEnabled = true;
    harness.step();
    const reference::Picture picture = harness.frame();
    size_t green = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3)
        green += picture.rgb[i] < 0x20 && picture.rgb[i + 1] > 0xF0 && picture.rgb[i + 2] < 0x20;
    EXPECT_GT(green, 0u);
}

}  // namespace
