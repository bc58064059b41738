// The eggs on the real game in the dream hall of the house: L2 lays the worn
// effect's egg where the player stood, Cross at an egg takes it back with its
// effect, and pressing Cross all through the pickup starts nothing twice.
#include <GameHarness.h>
#include <GameInLevel.h>
#include <RecordingAudioManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

const StringHash kHatEgg = "HatAndScarfEgg";
const StringHash kYukiEgg = "YukiOnnaEgg";

class EggCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Nexus"));
        audio = std::make_unique<RecordingAudioManager>();
        game().isDreaming = true;
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    StaticObject& egg(StringHash tag) { return game().level.getObjectByTag(tag.hash, tag.text); }
    size_t played(const std::string& file) const { return audio->timesPlayedMatching(file); }
    // Wears the effect and lays its egg with L2; the egg's lowest and
    // highest pitch on the way.
    void lay(KV::Item item) {
        game().addItem(item);
        game().onItemEquipped(item);
        harness.step(20);
        harness.press("L2");
        harness.step();
        ASSERT_TRUE(Game::isActionListPlaying("lay_egg"));
        const StringHash tag = item == KV::Item::HatAndScarf ? kHatEgg : kYukiEgg;
        lowest = highest = 0;
        for (int i = 0; i < 300 && Game::isActionListPlaying("lay_egg"); ++i) {
            harness.step();
            lowest = std::min(lowest, egg(tag).pitch);
            highest = std::max(highest, egg(tag).pitch);
        }
        ASSERT_FALSE(Game::isActionListPlaying("lay_egg"));
    }
    // Puts the player beside the egg, facing it, so that Cross reaches it.
    void standAt(StringHash tag) {
        game().player.position = egg(tag).position + psyqo::Vec3::fromRaw(0, 0, 300);
        game().player.yaw = 1024;
        harness.step(3);
        ASSERT_EQ(game().pendingEgg.hash, tag.hash);
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
    Angle lowest = 0, highest = 0;
};

TEST_F(EggCutscenesTest, L2LaysTheWornEffectsEggWhereThePlayerStood) {
    const psyqo::Vec3 stood = game().player.position;
    const psyqo::Vec3 forward = game().player.getForwardVector();
    const Angle yaw = game().player.yaw;
    ASSERT_NO_FATAL_FAILURE(lay(KV::Item::HatAndScarf));

    ASSERT_EQ(game().laidEggs.count(kHatEgg), 1u);
    EXPECT_EQ(game().laidEggs[kHatEgg], stood) << "where she stood, not where the step ends";
    EXPECT_EQ(egg(kHatEgg).position, stood);
    EXPECT_EQ(egg(kHatEgg).yaw, yaw);
    EXPECT_EQ(egg(kHatEgg).pitch, 0) << "the wobble settles upright";
    EXPECT_EQ(lowest, -205);
    EXPECT_EQ(highest, 205);
    // She stepped 410 forward.
    const int32_t ahead = int32_t((int64_t(game().player.position.x.raw() - stood.x.raw()) * forward.x.raw() +
                                   int64_t(game().player.position.z.raw() - stood.z.raw()) * forward.z.raw()) /
                                  4096);
    EXPECT_NEAR(ahead, 410, 80);

    EXPECT_EQ(std::count(game().ownedItems.begin(), game().ownedItems.end(), KV::Item::HatAndScarf), 0);
    EXPECT_EQ(game().ownedItemSet.count(KV::Item::HatAndScarf), 1u) << "owned still: the egg holds it";
    EXPECT_EQ(game().equippedItem, KV::Item::Chair);
    EXPECT_FALSE(game().sparkleRing.visible);
    EXPECT_TRUE(game().playerControl);
    EXPECT_TRUE(game().collisionEnabled);
    EXPECT_EQ(played("kv_effect_unequip."), 1u);
    EXPECT_EQ(played("kv_lay_egg."), 1u);
}

TEST_F(EggCutscenesTest, L2OutsideTheHallOrWithoutAnEffectLaysNothing) {
    harness.press("L2");
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("lay_egg")) << "the chair lays no egg";
    game().addItem(KV::Item::YukiOnna);
    game().onItemEquipped(KV::Item::YukiOnna);
    game().teleportToSpawn("Bedroom");
    for (int i = 0; i < 200 && game().gameState != GameState::Gameplay; ++i) harness.step();
    harness.step(30);
    harness.press("L2");
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("lay_egg")) << "only in the dream hall";
}

// Cross is pressed every other frame from the first press to the end: the
// pickup plays once, the notice is confirmed by the presses, and the egg
// flies to the player only once the notice is gone and 2 s have passed.
TEST_F(EggCutscenesTest, CrossAtAnEggGivesItsEffectBackAndARepeatedCrossIsSafe) {
    ASSERT_NO_FATAL_FAILURE(lay(KV::Item::HatAndScarf));
    ASSERT_NO_FATAL_FAILURE(standAt(kHatEgg));
    const psyqo::Vec3 laid = egg(kHatEgg).position;
    int frames = 0, flightStart = -1;
    bool getItemSeen = false;
    for (; frames < 600; ++frames) {
        if (frames % 2 == 0) harness.press("Cross");
        harness.step();
        getItemSeen |= Game::isActionListPlaying("get_item");
        if (flightStart < 0 && !(egg(kHatEgg).position == laid)) {
            flightStart = frames;
            EXPECT_FALSE(Game::isActionListPlaying("get_item")) << "the egg waits for the notice";
        }
        if (frames > 0 && !Game::isActionListPlaying("pickup_egg")) break;
    }
    EXPECT_TRUE(getItemSeen);
    EXPECT_GE(flightStart, 8192 / 68);
    EXPECT_FALSE(Game::isActionListPlaying("pickup_egg"));
    const LevelPoint& hide = game().level.getPointByTag(hashName("EggHide"), "EggHide");
    EXPECT_EQ(egg(kHatEgg).position, hide.position);
    EXPECT_EQ(game().laidEggs.count(kHatEgg), 0u);
    EXPECT_EQ(game().ownedItems.front(), KV::Item::HatAndScarf);
    EXPECT_TRUE(game().playerControl);
}

// The house starts the final cutscene once both eggs lie in the hall, and
// only after the second egg's own cutscene has ended.
TEST_F(EggCutscenesTest, TwoEggsLaidStartTheFinalCutsceneOnceAfterTheSecondLay) {
    ASSERT_NO_FATAL_FAILURE(lay(KV::Item::HatAndScarf));
    harness.step(30);
    EXPECT_FALSE(game().finalCutscenePlayed) << "one egg is not enough";

    game().addItem(KV::Item::YukiOnna);
    game().onItemEquipped(KV::Item::YukiOnna);
    harness.step(20);
    harness.press("L2");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying("lay_egg"));
    bool bothLaidWhileLaying = false;
    for (int i = 0; i < 300 && Game::isActionListPlaying("lay_egg"); ++i) {
        harness.step();
        bothLaidWhileLaying |= game().laidEggs.size() == 2 && Game::isActionListPlaying("lay_egg");
        if (Game::isActionListPlaying("lay_egg")) { EXPECT_FALSE(Game::isActionListPlaying("final_cutscene")); }
    }
    EXPECT_TRUE(bothLaidWhileLaying);
    harness.step();
    EXPECT_TRUE(game().finalCutscenePlayed);
    EXPECT_TRUE(Game::isActionListPlaying("final_cutscene"));
    // To its end: the notice confirmed, then nothing starts it again.
    for (int i = 0; i < 900 && Game::isActionListPlaying("final_cutscene"); ++i) {
        if (game().notification.arrowLit) harness.press("Cross");
        harness.step();
    }
    EXPECT_FALSE(Game::isActionListPlaying("final_cutscene"));
    harness.step(60);
    EXPECT_FALSE(Game::isActionListPlaying("final_cutscene")) << "the final cutscene plays once";
    EXPECT_TRUE(game().playerControl);
}

// Whatever was laid as the snow spirit's egg, it gives the snow spirit back.
TEST_F(EggCutscenesTest, TheSnowSpiritsEggAlwaysGivesTheSnowSpirit) {
    game().laidEggs[kYukiEgg] = game().player.position;
    game().playPickupEggCutscene(kYukiEgg);
    for (int i = 0; i < 200 && !game().notification.active; ++i) harness.step();
    EXPECT_EQ(game().ownedItems.front(), KV::Item::YukiOnna);
    EXPECT_EQ(game().laidEggs.count(kYukiEgg), 0u);
}

}  // namespace
