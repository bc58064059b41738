// The snowman transformation on the real game: Circle with the hat and scarf
// where snow falls turns the player into the snowman and back, each time
// with the ring and two flashes that end on the fog of before.
#include <GameHarness.h>
#include <GameInLevel.h>
#include <RecordingAudioManager.h>

#include <engine/view/Fog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class TransformCutsceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum"));
        audio = std::make_unique<RecordingAudioManager>();
        game().addItem(KV::Item::HatAndScarf);
        game().onItemEquipped(KV::Item::HatAndScarf);
        game().snowEmitter.enabled = true;
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    size_t played(const std::string& file) const { return audio->timesPlayedMatching(file); }
    // Circle, then the cutscene to its end; the frames it played.
    int transform() {
        harness.press("Circle");
        harness.step();
        int frames = 0;
        for (; frames < 200 && Game::isActionListPlaying("transform"); ++frames) {
            harness.step();
            if (Game::isActionListPlaying("transform")) { EXPECT_FALSE(game().playerControl); }
            deepest = std::min(deepest, fogDepthOffset);
        }
        return frames;
    }
    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
    int32_t deepest = 0;
};

TEST_F(TransformCutsceneTest, CircleTurnsThePlayerIntoTheSnowmanAndBack) {
    fogMode = kFogOverlay;
    fogDepthOffset = 64;
    deepest = 64;
    const Fixed walk = game().player.walkSpeed;

    const int frames = transform();
    EXPECT_TRUE(game().playerTransformed);
    EXPECT_EQ(game().playerModel.hash, hashName("sefa_snowman.fm"));
    EXPECT_EQ(game().player.walkSpeed.raw(), walk.raw() / 2);
    EXPECT_EQ(played("kv_transform."), 1u);
    // The ring's 0.75 s.
    EXPECT_NEAR(frames, 3072 / 68, 2);
    EXPECT_EQ(deepest, -4096);
    EXPECT_EQ(fogDepthOffset, 64);
    EXPECT_FALSE(game().sparkleRing.visible);
    EXPECT_TRUE(game().playerControl);

    fogMode = kFogDepthCue;
    deepest = 64;
    transform();
    EXPECT_FALSE(game().playerTransformed);
    EXPECT_EQ(game().playerModel.hash, hashName("sefa.fm"));
    // Halving an odd speed drops its last unit.
    EXPECT_NEAR(game().player.walkSpeed.raw(), walk.raw(), 1);
    EXPECT_EQ(played("kv_untransform."), 1u);
    EXPECT_EQ(deepest, -2048);
    EXPECT_EQ(fogDepthOffset, 64);
    EXPECT_TRUE(game().playerControl);
}

// Circle again while the change plays does not start a second one.
TEST_F(TransformCutsceneTest, CircleDuringTheChangeIsIgnored) {
    harness.press("Circle");
    harness.step(5);
    harness.press("Circle");
    harness.step(5);
    EXPECT_TRUE(game().playerTransformed);
    harness.step(60);
    EXPECT_TRUE(game().playerTransformed);
    EXPECT_EQ(played("kv_untransform."), 0u);
}

}  // namespace

// Changing effects in the item menu while in the snowman form: the form
// goes with the hat, so the model, the flag and the speed all come back.
TEST_F(TransformCutsceneTest, ChangingEffectsAsTheSnowmanLeavesTheFormWhole) {
    const Fixed walk = game().player.walkSpeed;
    game().isDreaming = true;
    game().addItem(KV::Item::YukiOnna);
    struct Row {
        const char* name;
        KV::Item chosen;
        KV::Item worn;
        const char* model;
    };
    const Row rows[] = {
        {"the hat taken off", KV::Item::HatAndScarf, KV::Item::Chair, "sefa.fm"},
        {"another effect put on", KV::Item::YukiOnna, KV::Item::YukiOnna, "sefa_yukionna.fm"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        game().onItemEquipped(KV::Item::HatAndScarf);
        game().snowEmitter.enabled = true;
        transform();
        ASSERT_TRUE(game().playerTransformed);
        game().gameState = GameState::PauseMenu;
        game().onItemSelected(row.chosen);
        for (int i = 0; i < 200 && Game::isActionListPlaying("equip_item"); ++i) harness.step();
        EXPECT_FALSE(game().playerTransformed);
        EXPECT_EQ(game().equippedItem, row.worn);
        EXPECT_EQ(game().playerModel.hash, hashName(row.model));
        EXPECT_NEAR(game().player.walkSpeed.raw(), walk.raw(), 1);
        EXPECT_TRUE(game().playerControl);
        game().onItemUnequipped(game().equippedItem, false);
        harness.step(30);
    }
}
