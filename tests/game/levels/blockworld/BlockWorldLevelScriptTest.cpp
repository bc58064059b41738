// The block world as the player meets it, on the real game: the level start
// (music, fog, sky, the figures, Mafu wandering), the figures drifting, the
// toilet, Mafu's two teleports, the hat and scarf, the locked door, the bed
// and the way back to the house.
#include "../WorldFixture.h"

#include <RecordingAudioManager.h>

#include <game/levels/blockworld/BlockWorldLevelScript.h>

#include <characters/ai/WanderBehaviour.h>
#include <engine/core/Random.h>
#include <engine/view/Fog.h>

#include <algorithm>
#include <memory>

namespace {

// Each test begins with the block world already running, reached from the menu by a level switch,
// with every sound recorded from just before that switch.
class BlockWorldLevelScriptTest : public WorldFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startAtMenu());
        // Over the game's own, from before the level starts, so that what the
        // level start plays is heard.
        audio = std::make_unique<RecordingAudioManager>();
        ASSERT_TRUE(harness.switchToLevel("korum_bw"));
        // Steps a few frames so each test begins after the level start has run rather than during
        // it.
        harness.step(5);
    }
    // Destroys the recorder after each test, and the next SetUp makes a fresh one, so no recorded
    // sounds carry from one test to the next.
    void TearDown() override { audio.reset(); }
    BlockWorldLevelScript& blocks() { return script<BlockWorldLevelScript>(); }
    psyqo::Vec3 point(const char* tag) { return game().level.getPointByTag(hashName(tag), tag).position; }
    // Searches the level's spawners in order and returns the first position with the tag. A
    // missing tag records a non-fatal failure and gives a zero vector, so the test goes on and its
    // position checks fail as well.
    psyqo::Vec3 spawn(StringHash tag) {
        for (const Spawner& s : game().level.spawners)
            if (s.tag == tag) return s.position;
        ADD_FAILURE() << "no spawn " << StringHash::nameOf(tag.hash);
        return {};
    }
    StaticObject& object(const char* tag) { return game().level.getObjectByTag(hashName(tag), tag); }
    // True when any recorded file name contains the stem anywhere in it. A trailing dot in the
    // stem, as in "kv_no.", narrows the match to names with that exact stem before the dot.
    bool played(const char* stem) const {
        return std::any_of(audio->played.begin(), audio->played.end(),
                           [stem](const std::string& f) { return f.find(stem) != std::string::npos; });
    }
    // Null when the character has no behaviour or one of another type, which is why callers assert
    // on it before reading any field.
    static const WanderBehaviour* wanderOf(const CharacterObject& c) {
        return dynamic_cast<const WanderBehaviour*>(c.behaviour.get());
    }

    // A talk to Mafu from the fixed seed; the teleport it leads to.
    void talkToMafu() {
        stepUpTo("Mafu");
        ASSERT_NE(game().targetedNpc, -1);
        // Reseeding just before the press makes every draw of this talk the same on each run, and
        // indexFromSeed replays those draws. The log is cleared so that logged() finds only this
        // talk's teleport line.
        randomState = kRandomSeed;
        harness.clearLog();
        pressCross();
        ASSERT_TRUE(Game::isActionListPlaying("mafu_interact"));
        // Waits at most 120 frames for the talk's list to lead into the level transition.
        ASSERT_TRUE(harness.stepUntil([&] { return game().gameState == GameState::LevelTransition; }, 120));
        ASSERT_TRUE(waitForPlay());
    }
    // The index the shared generator gives from the fixed seed, n draws in.
    static int32_t indexFromSeed(int n) {
        uint32_t state = kRandomSeed;
        // Replays the shared generator's step, a linear congruential update kept to 31 bits, n
        // times from the fixed seed.
        for (int i = 0; i < n; ++i) state = (state * 1103515245u + 12345u) & 0x7fffffffu;
        // The top 12 bits of the 31-bit state (0 to 4095) are multiplied by 4 and rounded off by
        // 4096, which gives 0 to 4. For example, 1000 gives (4000 + 2048) >> 12 = 1, and 4095
        // gives 18428 >> 12 = 4.
        return int32_t((((state >> 19) * 4) + 2048) >> 12);
    }

    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(BlockWorldLevelScriptTest, TheLevelStartsWithItsMusicFogSkyFiguresAndMafuWandering) {
    // Counted as exactly once, because the recorder was in place before the switch and so it heard
    // the whole level start.
    EXPECT_EQ(audio->timesPlayedMatching("kv_bw_music."), 1u);
    EXPECT_TRUE(game().isDreaming);
    EXPECT_TRUE(fogEnabled);
    EXPECT_EQ(fogMode, kFogDepthCue);
    EXPECT_EQ(fogDqa, -10276);
    EXPECT_EQ(fogDqb, 0x1917000);
    EXPECT_EQ(farPlane, 17203);
    EXPECT_EQ(game().sky.bandCount, 4);
    EXPECT_EQ(game().sky.bands[0].colour, 0x0C1E08u);
    EXPECT_EQ(game().sky.bands[1].colour, 0x200420u);
    EXPECT_EQ(game().sky.bands[1].height, 2048);
    EXPECT_EQ(game().sky.bands[3].height, -2048);
    EXPECT_TRUE(game().wrapBox.enabled);
    EXPECT_EQ(game().wrapBox.max, point("WarpMax"));
    EXPECT_FALSE(object("BlanketWithSefa").part.enabled);
    for (int n = 0; n < BlockWorldLevelScript::kDudeCount; ++n) {
        const std::string tag = "Dude" + std::to_string(n);
        EXPECT_EQ(object(tag.c_str()).cullDistance.raw(), 0xC000) << tag;
        EXPECT_FALSE(object(tag.c_str()).boundsValid) << tag;
    }
    const WanderBehaviour* wander = wanderOf(npc("Mafu"));
    ASSERT_NE(wander, nullptr);
    // Before any talk, Mafu wanders freely around MafuAfterTeleport rather than inside a box. The
    // teleport tests below switch him to a box and back.
    EXPECT_EQ(wander->centre(), point("MafuAfterTeleport"));
    EXPECT_EQ(wander->radius().raw(), 1024);
    EXPECT_EQ(wander->minWait.raw(), 2048);
    EXPECT_EQ(wander->maxWait.raw(), 20480);
    EXPECT_EQ(blocks().teleportBoxTags.size(), 10u);
    EXPECT_EQ(blocks().teleportBoxTags[3], StringHash("MafuTeleportPoint1.Max"));
    EXPECT_EQ(blocks().afterTeleportPointTags[4], StringHash("MafuAfterTeleportPoint4"));
}

TEST_F(BlockWorldLevelScriptTest, TheFiguresDriftEveryFrame) {
    const psyqo::Vec3 before = object("Dude3").position;
    // At a frame time of 68 (out of 4096 per second), driftStep gives 6 per frame, so ten frames
    // move x and z by 60 each while y stays put.
    harness.step(10);
    const psyqo::Vec3 after = object("Dude3").position;
    EXPECT_EQ(after.x.raw() - before.x.raw(), 60);
    EXPECT_EQ(after.z.raw() - before.z.raw(), 60);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(BlockWorldLevelScriptTest, TheToiletTakesThePlayerInAndOutBehindItsDoor) {
    standIn("Toilet", 1024);
    pressCross();
    ASSERT_TRUE(Game::isActionListPlaying("toilet"));
    EXPECT_FALSE(game().playerControl);
    EXPECT_FALSE(game().followCamera.active);
    EXPECT_FALSE(game().collisionEnabled);
    // The door opens towards negative yaw, so the smallest yaw seen is how far it swung. The fog
    // offset rises while the player is inside, so the largest offset seen is the darkest moment.
    Angle widest = 0;
    int32_t darkest = 0;
    // Each step records the door and the fog before checking whether the list has ended, capped at
    // 2400 frames.
    ASSERT_TRUE(harness.stepUntil(
        [&] {
            widest = std::min(widest, object("ToiletDoor").yaw);
            darkest = std::max(darkest, fogDepthOffset);
            return !Game::isActionListPlaying("toilet");
        },
        2400));
    EXPECT_EQ(widest, -615) << "the door swings open";
    EXPECT_EQ(object("ToiletDoor").yaw, 0) << "and shut again";
    EXPECT_EQ(darkest, 3000);
    EXPECT_EQ(fogDepthOffset, 0);
    EXPECT_TRUE(played("kv_toilet"));
    EXPECT_TRUE(played("kv_door_open"));
    EXPECT_TRUE(played("kv_door_close"));
    EXPECT_TRUE(game().playerControl);
    EXPECT_TRUE(game().followCamera.active);
    EXPECT_TRUE(game().collisionEnabled);
    EXPECT_EQ(game().followCamera.pitch, 102);
    EXPECT_EQ(game().followCamera.yaw, 973);
    EXPECT_NEAR(game().player.position.x.raw(), -53348, 64);
    EXPECT_NEAR(game().player.position.z.raw(), -20158, 64);
}

// Neither the snowman nor a player riding the chair fits the stall: the
// refusal sound, and control stays.
TEST_F(BlockWorldLevelScriptTest, TheToiletRefusesTheSnowmanAndTheSeated) {
    struct Case {
        const char* who;
        bool transformed, seated;
    } const cases[] = {{"the snowman", true, false}, {"seated", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        // Cleared for each case, so the sound check sees only this attempt.
        audio->played.clear();
        game().playerTransformed = c.transformed;
        game().player.seated = c.seated;
        standIn("Toilet", 1024);
        pressCross();
        EXPECT_FALSE(Game::isActionListPlaying("toilet"));
        // Either refusal sound is accepted.
        EXPECT_TRUE(played("kv_cursor_error") || played("kv_muri"));
        EXPECT_TRUE(game().playerControl);
        // Both flags are put back before the next case, so the seated case is not also
        // transformed.
        game().playerTransformed = false;
        game().player.seated = 0;
    }
}

TEST_F(BlockWorldLevelScriptTest, MafuTakesThePlayerAwayAndBackOnAlternateTalks) {
    talkToMafu();
    const int32_t first = indexFromSeed(1);
    EXPECT_EQ(blocks().teleportIndex, first);
    const std::string away = "MafuTeleportPoint" + std::to_string(first);
    EXPECT_TRUE(harness.logged("teleport to spawn: " + away + "\n")) << harness.log();
    EXPECT_TRUE(blocks().mafuTeleported);
    // The player is placed at the chosen place's spawner, while Mafu is moved to the level point
    // of the same name; only Mafu's x is compared.
    EXPECT_EQ(game().player.position, spawn(StringHash(away.c_str())));
    EXPECT_EQ(npc("Mafu").position.x, point(away.c_str()).x);
    const WanderBehaviour* boxed = wanderOf(npc("Mafu"));
    ASSERT_NE(boxed, nullptr);
    // After the away teleport, Mafu wanders inside the box given by the chosen place's .Min and
    // .Max points.
    EXPECT_TRUE(boxed->useBox);
    EXPECT_EQ(boxed->areaMin, point((away + ".Min").c_str()));
    EXPECT_EQ(boxed->areaMax, point((away + ".Max").c_str()));

    // This second talk reseeds as well, so its draws start again from the fixed seed.
    talkToMafu();
    // The second draw of the talk chooses the place back.
    const std::string back = "MafuAfterTeleportPoint" + std::to_string(indexFromSeed(2));
    EXPECT_TRUE(harness.logged("teleport to spawn: " + back + "\n")) << harness.log();
    EXPECT_FALSE(blocks().mafuTeleported);
    EXPECT_EQ(game().player.position, spawn(StringHash(back.c_str())));
    EXPECT_EQ(npc("Mafu").position, point("MafuAfterTeleport"));
    const WanderBehaviour* home = wanderOf(npc("Mafu"));
    ASSERT_NE(home, nullptr);
    // Back home, Mafu wanders freely again, with no box.
    EXPECT_FALSE(home->useBox);
}

TEST_F(BlockWorldLevelScriptTest, TheSnowmanIsTakenToTheGoodPlaceOnTheWayBack) {
    talkToMafu();
    // The player is transformed only between the two talks, so the first talk goes away as usual
    // and only the way back changes.
    game().playerTransformed = true;
    talkToMafu();
    EXPECT_TRUE(harness.logged("teleport to spawn: MafuTeleportGood\n")) << harness.log();
    EXPECT_EQ(game().player.position, spawn("MafuTeleportGood"));
    EXPECT_FALSE(blocks().mafuTeleported);
}

TEST_F(BlockWorldLevelScriptTest, NoOneButMafuAnswers) {
    // A character of another kind, tagged Stranger, is spawned where the player stands and given
    // one frame before the player steps up to it.
    game().spawnCharacter(hashName("SefaTwin"), game().player.position, 0, StringHash("Stranger"));
    harness.step();
    stepUpTo("Stranger");
    ASSERT_NE(game().targetedNpc, -1);
    pressCross();
    harness.step();
    // Cross at the stranger starts neither Mafu's list nor a level change.
    EXPECT_FALSE(Game::isActionListPlaying("mafu_interact"));
    EXPECT_NE(game().gameState, GameState::LevelTransition);
}

TEST_F(BlockWorldLevelScriptTest, TheHatAndScarfAreFoundOnce) {
    standIn("HatScarf", 1024);
    pressCross();
    ASSERT_TRUE(Game::isActionListPlaying("get_item"));
    ASSERT_TRUE(confirmingNotices([&] {
        return game().ownedItemSet.count(KV::Item::HatAndScarf) && !Game::isActionListPlaying("get_item") &&
               game().playerControl;
    }));
    // Ten frames after the first pickup, Cross at the same spot starts no second pickup, and
    // control stays with the player.
    harness.step(10);
    standIn("HatScarf", 1024);
    pressCross();
    EXPECT_FALSE(Game::isActionListPlaying("get_item"));
    EXPECT_TRUE(game().playerControl);
}

// The locked door's list is named like the notice it ends with: the notice
// takes its place from its last step, without a second list of the name.
// Standing, the player says no and refuses first; seated, only the notice.
TEST_F(BlockWorldLevelScriptTest, TheLockedDoorAnswersWithTheNoticeFromItsOwnList) {
    for (const bool seated : {false, true}) {
        SCOPED_TRACE(seated ? "seated" : "standing");
        // Cleared for each case, so the sound checks count only this attempt.
        audio->played.clear();
        game().player.seated = seated;
        standIn("LockedDoor", 1024);
        pressCross();
        ASSERT_TRUE(Game::isActionListPlaying("notification"));
        EXPECT_TRUE(played("door_locked"));
        EXPECT_FALSE(game().playerControl);
        EXPECT_EQ(gesturedUntilTheNotice(), !seated);
        EXPECT_EQ(played("kv_no."), !seated);
        EXPECT_EQ(noticeText(), "This way is closed in the demo.");
        expectTheNoticeTakesOverAndCrossDismissesIt();
    }
}

TEST_F(BlockWorldLevelScriptTest, TheBedPutsThePlayerToSleepInTheDream) {
    // Cleared first, so the check that follows shows the bed is what sets it.
    game().isDreaming = false;
    standIn("Bed", 1024);
    pressCross();
    EXPECT_TRUE(game().isDreaming);
    EXPECT_TRUE(Game::isActionListPlaying("go_to_bed_cutscene"));
    harness.step(120);
}

TEST_F(BlockWorldLevelScriptTest, TheBedIsHandledButDoesNothingWhileSeated) {
    game().player.seated = 1;
    // The bed still reports the interaction as handled while the player is seated, yet the next
    // frame shows no cutscene started.
    EXPECT_TRUE(blocks().onTriggerInteract(StringHash("Bed")));
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("go_to_bed_cutscene"));
    game().player.seated = 0;
    // A trigger tag the script does not know is reported as not handled.
    EXPECT_FALSE(blocks().onTriggerInteract(StringHash("Somewhere")));
}

// The fixture's shared door check, given this level's name and the FromBlockWorld tag.
TEST_F(BlockWorldLevelScriptTest, TheDoorLeadsBackToTheHouse) { expectTheDoorLeadsHome("korum_bw", "FromBlockWorld"); }

}  // namespace
