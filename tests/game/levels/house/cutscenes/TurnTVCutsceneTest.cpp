// The house TV switched on and off on the real game: awake it only lights
// and darkens; in a dream each switch-on picks its picture from the game's
// random state (the run's fixed seed gives a known sequence), and the
// kalimba picture opens its scene; switching off brings the dream sound back.
#include <HouseVisit.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <engine/core/Random.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const StringHash kTurnTV = "turn_tv";
// Inside the TV's trigger, facing the set.
const psyqo::Vec3 kInFrontOfTheTV = psyqo::Vec3::fromRaw(-1450, 0, -37600);

class TurnTVTest : public HouseVisit {
protected:
    uint32_t screenWord() {
        uint32_t w;
        std::memcpy(&w, game().level.getObjectByTag(hashName("TVScreen"), "TVScreen").part.mesh->texturedQuads[0].color1, 4);
        return w;
    }
    Light& light() { return game().level.getLightByTag(hashName("TVLight"), "TVLight"); }
    void crossAtTheTV() {
        game().player.position = kInFrontOfTheTV;
        game().player.yaw = 1024;
        harness.step(2);
        harness.press("Cross");
        harness.step();
    }
    bool done() { return playingActionLists.empty() && game().playerControl; }
};

TEST_F(TurnTVTest, AwakeCrossSwitchesTheTVOnAndOffWithoutDrawingChance) {
    Game& g = game();
    const uint32_t before = randomState;
    crossAtTheTV();
    ASSERT_TRUE(Game::isActionListPlaying(kTurnTV));
    EXPECT_EQ(randomState, before) << "awake the picture is not chosen";
    EXPECT_FALSE(g.playerControl);
    EXPECT_EQ(g.player.animator.current->name, StringHash("TurnTV"));
    ASSERT_TRUE(harness.stepUntil([&] { return done(); }, 600));
    EXPECT_TRUE(house->tvOn);
    EXPECT_EQ(screenWord(), 0xFFFFFFu);
    EXPECT_TRUE(shown("TVGlowVolume"));
    EXPECT_EQ(house->tvImage, 2) << "the day picture stays";
    EXPECT_EQ(light().color, SefaHouseLevelScript::kTVLightColour);
    EXPECT_EQ(played("kv_tv_on."), 1u);

    crossAtTheTV();
    ASSERT_TRUE(Game::isActionListPlaying(kTurnTV));
    // Switching off shrinks the halo to 1.0 for the frame it happens in; the
    // house's update has it back at its full size from the side after that.
    std::vector<int32_t> sizes;
    ASSERT_TRUE(harness.stepUntil(
        [&] {
            if (sizes.empty() || sizes.back() != light().size.raw()) sizes.push_back(light().size.raw());
            return done();
        },
        600));
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 4096), sizes.end());
    EXPECT_FALSE(house->tvOn);
    EXPECT_EQ(screenWord(), 0u);
    EXPECT_FALSE(shown("TVGlowVolume"));
    EXPECT_EQ(played("kv_tv_on."), 2u);
    EXPECT_EQ(randomState, before);
}

TEST_F(TurnTVTest, DreamSwitchOnsFromTheFixedSeedShowTheirPictures) {
    Game& g = game();
    g.isDreaming = true;
    randomState = kRandomSeed;
    // The second switch-on of a run always shows the last frame; from the
    // fixed seed the fourth does too.
    const bool frame[] = {false, true, false, true, false};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n + 1);
        house->playTurnTVCutscene(true);
        EXPECT_EQ(house->tvShowsFrame, frame[n]);
        EXPECT_EQ(shown("TVScreenFake"), frame[n]);
        EXPECT_EQ(shown("TVScreen"), !frame[n]);
        EXPECT_EQ(house->tvImage, 1);
        house->turnTVOff();
    }
    EXPECT_EQ(randomState, 1510700049u) << "two draws per switch-on";
}

TEST_F(TurnTVTest, TheKalimbaPictureOpensItsSceneAndSwitchingOffBringsTheDreamBack) {
    Game& g = game();
    g.isDreaming = true;
    g.dreamVoice = playSFX(SoundHandle(g.sounds.dream), 0, kFullVolume, true);
    // Thirteen draws into the run: a first draw below an eighth and a second
    // above a quarter.
    randomState = 1722201060u;
    house->playTurnTVCutscene(true);
    EXPECT_EQ(house->tvImage, 3);
    EXPECT_FALSE(house->tvShowsFrame);
    ASSERT_TRUE(harness.stepUntil([&] { return played("kv_kalimba.") == 1; }, 300));
    EXPECT_EQ(g.dreamVoice, -1) << "the kalimba takes over from the dream sound";
    ASSERT_NE(g.kalimba.voice, -1);
    EXPECT_EQ(voiceFades[size_t(g.kalimba.voice)].topVolume, 5461);
    // The camera glides to the TV while the player jams.
    ASSERT_TRUE(harness.stepUntil([&] { return !g.followCamera.active; }, 600));
    EXPECT_FALSE(g.playerControl);
    const CameraTransform target{psyqo::Vec3::fromRaw(-2282, 839, -37406), {102, 556}};
    ASSERT_TRUE(harness.stepUntil([&] { return g.camera.position == target.position; }, 1200));
    EXPECT_EQ(g.camera.pitch, 102);
    EXPECT_EQ(g.camera.yaw, 556);
    EXPECT_EQ(g.player.animator.current->name, StringHash("IdleJam"));

    playingActionLists.clear();
    audio->played.clear();
    house->playTurnTVCutscene(false);
    ASSERT_TRUE(harness.stepUntil([&] { return played("kv_dream.") == 1; }, 300));
    EXPECT_EQ(g.kalimba.voice, -1);
    ASSERT_NE(g.dreamVoice, -1);
    EXPECT_EQ(voiceFades[size_t(g.dreamVoice)].duration, 40960);
}

TEST_F(TurnTVTest, AwakeTheKalimbaDrawNeverComes) {
    randomState = 1722201060u;
    house->playTurnTVCutscene(true);
    EXPECT_EQ(house->tvImage, 2);
    EXPECT_EQ(randomState, 1722201060u);
}

TEST_F(TurnTVTest, ANewRequestReplacesTheOneStillPlaying) {
    house->playTurnTVCutscene(true);
    harness.step(5);
    house->playTurnTVCutscene(false);
    EXPECT_TRUE(Game::isActionListPlaying(kTurnTV));
    ASSERT_TRUE(harness.stepUntil([&] { return done(); }, 600));
    EXPECT_FALSE(house->tvOn);
}

// The run's switch-on count belongs to the game: a second game in one
// process (as the tests make them) starts its own run, so its second dream
// switch-on shows the frame again.
TEST(TurnTVRun, EachGameCountsItsOwnDreamSwitchOns) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first game" : "second game");
        GameHarness harness;
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(2);
        SefaHouseLevelScript* house = SefaHouseLevelScript::of(harness.game());
        ASSERT_NE(house, nullptr);
        harness.game().isDreaming = true;
        // From this state neither switch-on's own draw shows the frame.
        randomState = 102907981u;
        house->playTurnTVCutscene(true);
        house->turnTVOff();
        house->playTurnTVCutscene(true);
        EXPECT_TRUE(house->tvShowsFrame);
        house->turnTVOff();
        Game::clearActionLists();
    }
}

}  // namespace
