// The snow world as the player meets it, on the real game: the level start
// (fog sky, snow, the ground, Kama asleep, Yuki and Tori wandering), an igloo
// walked into and out of with the music sinking and rising, the pink sea in
// the last igloo (standing and seated), elsewhere and after it, the item Yuki
// gives, photo mode's pose, and the way back to the house.
#include "../WorldFixture.h"

#include <RecordingAudioManager.h>

#include <game/levels/snowworld/SnowWorldScript.h>

#include <characters/ai/WanderBehaviour.h>
#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gte/Gte.h>

#include <string>
#include <vector>

namespace {

// A fixture that starts the harness in the level tagged "korum_sw" and gives each test helpers for
// the igloo doorways, the wanderers' behaviour and the level's colliders, on top of what
// WorldFixture already supplies.
class SnowWorldScriptTest : public WorldFixture {
protected:
    void SetUp() override {
        // ASSERT_TRUE here stops the test at once if the level cannot be started, so no test runs
        // against a half-loaded world.
        ASSERT_TRUE(harness.startInLevel("korum_sw"));
        // Five frames run before any test looks at the level, so checks start from a level that
        // has already stepped rather than from the moment of loading.
        harness.step(5);
    }
    // The running level script, seen as a SnowWorldScript; tests read the level's own state
    // through it, such as iglooId, drawGround, groundDrawn and musicVoice.
    SnowWorldScript& snow() { return script<SnowWorldScript>(); }
    // Looks a level point up by the hash of its tag, passing the tag text as well, and keeps only
    // its position; the spawn checks compare player and Kama positions against these.
    psyqo::Vec3 point(const char* tag) { return game().level.getPointByTag(hashName(tag), tag).position; }

    // Builds the doorway tag from the number, so igloo 3 uses "IglooEnter3". The log is cleared
    // first so a later logged() check sees only this entry's messages. Standing in the doorway
    // must start teleport_to_igloo at once, and waitFor runs it to its end, so on return the
    // player is inside.
    void enterIgloo(int n) {
        const std::string tag = "IglooEnter" + std::to_string(n);
        harness.clearLog();
        standIn(tag.c_str(), 1024);
        ASSERT_TRUE(Game::isActionListPlaying("teleport_to_igloo")) << tag;
        ASSERT_TRUE(waitFor("teleport_to_igloo"));
    }
    // The same pattern through the single "IglooExit" doorway and teleport_from_igloo; the exit
    // list is asserted to start, so the player must already be inside an igloo.
    void leaveIgloo() {
        standIn("IglooExit", 0);
        ASSERT_TRUE(Game::isActionListPlaying("teleport_from_igloo"));
        ASSERT_TRUE(waitFor("teleport_from_igloo"));
    }
    // dynamic_cast gives nullptr both when the character has no behaviour and when it has one of
    // another type, so tests read a null result as "not wandering".
    static const WanderBehaviour* wanderOf(const CharacterObject& c) {
        return dynamic_cast<const WanderBehaviour*>(c.behaviour.get());
    }
    // Returns the flag of the first collider whose tag matches; with no match it records a
    // non-fatal failure and returns false, so a misspelled tag fails the test instead of passing
    // as an inactive collider.
    bool colliderActive(const char* tag) {
        for (const Collider& c : game().level.colliders)
            if (c.tag == StringHash(tag)) return c.active;
        ADD_FAILURE() << "no collider " << tag;
        return false;
    }
};

// Checks the world right after SetUp's five frames: the fog settings, the snow emitter with
// particles already spawned, the wrap box anchored at the WarpMin point, the ground tiles and draw
// counts, the music voice, Kama asleep and the two wanderers' settings.
TEST_F(SnowWorldScriptTest, TheLevelStartsInFogWithFallingSnowItsGroundKamaAsleepAndTheOthersWandering) {
    EXPECT_TRUE(game().isDreaming);
    EXPECT_TRUE(fogEnabled);
    EXPECT_EQ(fogMode, kFogOverlay);
    EXPECT_EQ(fogOverlayColor, 0x74646Cu);
    EXPECT_EQ(fogDqa, -1465);
    EXPECT_EQ(fogDqb, 0x110D000);
    EXPECT_EQ(farPlane, 0x6000);
    EXPECT_TRUE(game().snowEmitter.enabled);
    EXPECT_FALSE(game().particles.empty());
    EXPECT_TRUE(game().wrapBox.enabled);
    EXPECT_EQ(game().wrapBox.min, point("WarpMin"));
    EXPECT_FALSE(game().level.getObjectByTag(hashName("BlanketWithSefa"), nullptr).part.enabled);

    ASSERT_NE(snow().tileset, nullptr);
    ASSERT_EQ(snow().groundTiles.size(), 4u);
    // The tiles moved onto the tile set's place in video memory.
    EXPECT_EQ(snow().groundTiles[3].u0, uint8_t(16 + snow().tileset->u));
    EXPECT_EQ(snow().groundTiles[3].v1, uint8_t(31 + snow().tileset->v));
    EXPECT_GT(snow().groundDrawn.fine, 0);
    EXPECT_GT(snow().groundDrawn.coarse, 0);
    EXPECT_GE(snow().musicVoice, 0) << "the music plays on a voice";

    CharacterObject& kama = npc("Kama");
    EXPECT_TRUE(kama.hasModel) << "Kama's model is the script's own load";
    EXPECT_TRUE(kama.sleeping);
    ASSERT_NE(kama.animator.current, nullptr);
    EXPECT_EQ(kama.animator.current->name, StringHash("Sleep"));
    EXPECT_FALSE(kama.lookAtEnabled);
    // Both wanderers share a radius of 1024 with no box and keep moving rules alike; only maxWait
    // differs, checked after the loop.
    for (const char* tag : {"Yuki", "Tori"}) {
        const WanderBehaviour* wander = wanderOf(npc(tag));
        ASSERT_NE(wander, nullptr) << tag;
        EXPECT_FALSE(wander->useBox);
        EXPECT_EQ(wander->radius().raw(), 1024);
        EXPECT_FALSE(npc(tag).onlyWhenMoving);
    }
    EXPECT_EQ(wanderOf(npc("Yuki"))->maxWait.raw(), 8192);
    EXPECT_EQ(wanderOf(npc("Tori"))->maxWait.raw(), 20480);
}

// Entering swaps overlay fog for depth cue, turns off ground drawing, the wrap box and the follow
// camera, and sets a fixed camera pose; leaving restores each of them and puts the player at the
// outside spawn numbered for the igloo entered.
TEST_F(SnowWorldScriptTest, IglooThreeIsEnteredAndLeftByItsOwnDoorway) {
    enterIgloo(3);
    EXPECT_TRUE(harness.logged("Enter igloo 3\n"));
    EXPECT_EQ(snow().iglooId, 3);
    EXPECT_TRUE(game().playerControl);
    EXPECT_EQ(game().player.position, point("IglooSpawn"));
    EXPECT_FALSE(snow().drawGround);
    EXPECT_FALSE(game().wrapBox.enabled);
    EXPECT_FALSE(game().followCamera.active);
    EXPECT_EQ(fogMode, kFogDepthCue);
    EXPECT_EQ(fogDqa, -11233);
    EXPECT_EQ(fogDqb, 0x1B6D000);
    EXPECT_EQ(game().camera.pose().position, psyqo::Vec3::fromRaw(54507, 1812, -50643));
    EXPECT_EQ(game().camera.pitch, 174);
    EXPECT_TRUE(game().level.getObjectByTag(hashName("IglooInside"), nullptr).part.enabled);
    EXPECT_FALSE(game().level.getObjectByTag(hashName("IglooInsidePinkSea"), nullptr).part.enabled);
    // Entering igloo 3 moves Kama to KamaHide, while entering igloo 2 puts Kama at KamaSpawn, as
    // the test below shows.
    EXPECT_EQ(npc("Kama").position, point("KamaHide")) << "Kama sleeps in another igloo";
    EXPECT_EQ(game().screenFade.level, 0);

    leaveIgloo();
    EXPECT_EQ(game().player.position, point("IglooOutsideSpawn3"));
    EXPECT_TRUE(snow().drawGround);
    EXPECT_TRUE(game().wrapBox.enabled);
    EXPECT_TRUE(game().followCamera.active);
    EXPECT_EQ(fogMode, kFogOverlay);
    EXPECT_EQ(fogDqa, -1465);
    EXPECT_EQ(game().followCamera.yaw, 512);
    EXPECT_TRUE(game().playerControl);
    // Two more frames are needed before the ground is drawn again after drawGround comes back on,
    // which the positive fine count confirms.
    harness.step(2);
    EXPECT_GT(snow().groundDrawn.fine, 0);
}

// What the player sees inside the igloo where Kama sleeps (kept in
// tests/game/levels/snowworld/reference and shown in docs/testing.md).
class SnowWorldPicturesTest : public SnowWorldScriptTest {
protected:
    // Pixel drawing is switched on in the constructor, which runs before SetUp starts the level,
    // so every frame from the start is rendered.
    SnowWorldPicturesTest() { harness.drawPixels(); }
};

TEST_F(SnowWorldPicturesTest, InsideKamasIglooLooksAsItDid) {
    enterIgloo(2);
    // Twenty frames settle the picture before the frame is compared with the stored "igloo_inside"
    // reference; the problem text is empty on a match and is printed otherwise.
    harness.step(20);
    const reference::Comparison result =
        reference::compareWithReference(harness.frame(), "game/levels/snowworld", "igloo_inside");
    EXPECT_TRUE(result.problem.empty()) << result.problem;
}

TEST_F(SnowWorldScriptTest, KamaSleepsInTheThirdIgloo) {
    enterIgloo(2);
    EXPECT_EQ(npc("Kama").position, point("KamaSpawn"));
    EXPECT_EQ(game().camera.pose().position, psyqo::Vec3::fromRaw(54622, 390, -50416));
    bool kamaBlocks = false;
    // Unlike colliderActive, this loop keeps the flag of the last collider tagged "Kama" and
    // reports no failure when none is found.
    for (const Collider& c : game().level.colliders)
        if (c.tag == StringHash("Kama")) kamaBlocks = c.active;
    EXPECT_TRUE(kamaBlocks);
    EXPECT_TRUE(npc("Kama").sleeping);
}

// Either doorway list still playing keeps the other from starting: no
// second fade, no igloo changed, nothing thrown.
TEST_F(SnowWorldScriptTest, ADoorwayWalkedIntoWhileAnIglooListPlaysStartsNothing) {
    // The entry list is left running for five frames, then the triggers are called directly:
    // onTriggerEnter still returns true for both, but nothing is logged, iglooId stays 3 and no
    // exit list starts.
    standIn("IglooEnter3", 1024);
    ASSERT_TRUE(Game::isActionListPlaying("teleport_to_igloo"));
    harness.step(5);
    harness.clearLog();
    harness.capturing([&] {
        EXPECT_TRUE(snow().onTriggerEnter(StringHash("IglooEnter5")));
        EXPECT_TRUE(snow().onTriggerEnter(StringHash("IglooExit")));
    });
    EXPECT_FALSE(harness.logged("Enter igloo"));
    EXPECT_EQ(snow().iglooId, 3);
    EXPECT_FALSE(Game::isActionListPlaying("teleport_from_igloo"));
    ASSERT_TRUE(waitFor("teleport_to_igloo"));
    EXPECT_EQ(game().player.position, point("IglooSpawn"));

    // The rule holds the other way too: with the exit list playing, an entry doorway starts
    // nothing and the player still lands at the outside spawn for igloo 3.
    standIn("IglooExit", 0);
    ASSERT_TRUE(Game::isActionListPlaying("teleport_from_igloo"));
    harness.capturing([&] { EXPECT_TRUE(snow().onTriggerEnter(StringHash("IglooEnter1"))); });
    EXPECT_FALSE(Game::isActionListPlaying("teleport_to_igloo"));
    ASSERT_TRUE(waitFor("teleport_from_igloo"));
    EXPECT_EQ(game().player.position, point("IglooOutsideSpawn3"));
}

// Standing, the player says no and refuses before the notice; seated, only
// the notice.
TEST_F(SnowWorldScriptTest, ThePinkSeaRefusesInTheLastIglooAndIsNothingElsewhere) {
    // In igloo 3 Cross at the pink sea starts no notification and leaves control with the player;
    // only igloo 6 swaps in the pink-sea interior and changes the fog colour.
    enterIgloo(3);
    standIn("PinkSea", 1024);
    pressCross();
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("notification")) << "elsewhere the pink sea is nothing";
    EXPECT_TRUE(game().playerControl);
    leaveIgloo();

    enterIgloo(6);
    EXPECT_TRUE(game().level.getObjectByTag(hashName("IglooInsidePinkSea"), nullptr).part.enabled);
    EXPECT_FALSE(game().level.getObjectByTag(hashName("IglooInside"), nullptr).part.enabled);
    EXPECT_EQ(fogColor, 0x514u);
    for (const bool seated : {false, true}) {
        SCOPED_TRACE(seated ? "seated" : "standing");
        // A new recorder is built on each pass, so the sound counts below belong to that pose
        // alone.
        RecordingAudioManager audio;
        game().player.seated = seated;
        standIn("PinkSea", 1024);
        // The interaction trigger is held as an index into the level's triggers, so the expected
        // value is the found trigger's pointer minus the start of the vector.
        ASSERT_EQ(game().currentInteractionTrigger,
                  int32_t(&game().level.getTriggerByTag(hashName("PinkSea"), nullptr) - game().level.triggers.data()));
        pressCross();
        ASSERT_TRUE(Game::isActionListPlaying("notification"));
        EXPECT_FALSE(game().playerControl);
        // Exactly one of the two refusal sounds plays, whichever pose the player is in.
        EXPECT_EQ(audio.timesPlayedMatching("kv_muri.") + audio.timesPlayedMatching("kv_cursor_error."), 1u);
        // The refusal, the "no" when standing, then the notice takes the
        // list's place from its own last step.
        EXPECT_EQ(gesturedUntilTheNotice(), !seated);
        EXPECT_EQ(audio.timesPlayedMatching("kv_no."), seated ? 0u : 1u);
        EXPECT_EQ(noticeText(), "This way is closed in the demo.");
        expectTheNoticeTakesOverAndCrossDismissesIt();
    }
}

// The pink sea is solid only in the last igloo: the next igloo entered
// takes it away again, and puts Kama's bed where Kama sleeps.
TEST_F(SnowWorldScriptTest, ThePinkSeaIsGoneAgainInTheIglooAfterTheLast) {
    // Each case first enters igloo 6, which makes the PinkSea collider active, then the given
    // igloo: both turn it off again, igloo 2 also makes Kama's collider active and igloo 0 leaves
    // it off.
    struct Case {
        int igloo;
        bool kamaSolid;
    } const cases[] = {{2, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "igloo " << c.igloo);
        enterIgloo(6);
        EXPECT_TRUE(colliderActive("PinkSea"));
        leaveIgloo();
        enterIgloo(c.igloo);
        EXPECT_FALSE(colliderActive("PinkSea"));
        EXPECT_EQ(colliderActive("Kama"), c.kamaSolid);
        leaveIgloo();
    }
}

// The music sinks to a third as the player goes into an igloo and comes back
// to full on the way out, each over half a second from the doorway.
TEST_F(SnowWorldScriptTest, TheMusicFadesDownInsideTheIgloosAndUpOutside) {
    // The fade is read from voiceFades at the music voice's index. A third of 0x3FFF (16383) is
    // 5461, which is 0x1555. Each case samples the volume once a frame from the doorway until the
    // fade ends, at most 100 samples plus the final one.
    const int voice = snow().musicVoice;
    ASSERT_GE(voice, 0);
    struct Case {
        const char* doorway;
        uint16_t from, to;
    } const cases[] = {{"IglooEnter4", 0x3FFF, 0x1555}, {"IglooExit", 0x1555, 0x3FFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doorway);
        const VoiceFade& fade = voiceFades[size_t(voice)];
        standIn(c.doorway, 0);
        // The fade may begin a few frames after the player stands in the doorway; stepUntil allows
        // up to five.
        ASSERT_TRUE(harness.stepUntil([&] { return fade.active; }, 5)) << "the fade starts at the doorway";
        std::vector<uint16_t> volumes;
        while (fade.active && volumes.size() < 100) {
            volumes.push_back(voiceFadeVolume(fade));
            harness.step();
        }
        volumes.push_back(voiceFadeVolume(fade));
        EXPECT_EQ(volumes.front(), c.from);
        EXPECT_EQ(volumes.back(), c.to);
        EXPECT_EQ(fade.duration, 2048);
        // The samples must move one way only: never rising on the way in and never falling on the
        // way out.
        for (size_t i = 1; i < volumes.size(); ++i)
            EXPECT_TRUE(c.to < c.from ? volumes[i] <= volumes[i - 1] : volumes[i] >= volumes[i - 1]) << "step " << i;
        ASSERT_TRUE(waitFor(c.doorway == std::string("IglooExit") ? "teleport_from_igloo" : "teleport_to_igloo"));
        EXPECT_EQ(voiceFadeVolume(fade), c.to) << "and stays";
    }
}

// The first talk starts mafu_interact, which reaches get_item within 300 frames; confirmingNotices
// then dismisses notices until the list ends, after which the item is owned and Yuki wanders
// again. A second talk starts neither list.
TEST_F(SnowWorldScriptTest, YukiGivesHerItemOnceAndThenFallsSilent) {
    ASSERT_FALSE(game().ownedItemSet.count(KV::Item::YukiOnna));
    stepUpTo("Yuki");
    ASSERT_NE(game().targetedNpc, -1);
    pressCross();
    ASSERT_TRUE(Game::isActionListPlaying("mafu_interact"));
    EXPECT_FALSE(game().playerControl);
    ASSERT_TRUE(harness.stepUntil([&] { return Game::isActionListPlaying("get_item"); }, 300));
    ASSERT_TRUE(confirmingNotices([&] { return !Game::isActionListPlaying("mafu_interact"); }));
    EXPECT_TRUE(game().ownedItemSet.count(KV::Item::YukiOnna));
    EXPECT_NE(wanderOf(npc("Yuki")), nullptr) << "Yuki wanders again";
    harness.step(10);
    EXPECT_TRUE(game().playerControl);

    stepUpTo("Yuki");
    pressCross();
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("mafu_interact"));
    EXPECT_FALSE(Game::isActionListPlaying("get_item"));
    // Tori has nothing to give.
    stepUpTo("Tori");
    pressCross();
    EXPECT_FALSE(Game::isActionListPlaying("mafu_interact"));
}

// With photo mode on, Tori's behaviour is removed and the look-at point is fixed 2048 above the
// camera, within 64 units on each axis; switching photo mode off restores a wander behaviour and
// frees the look-at.
TEST_F(SnowWorldScriptTest, ToriTurnsToTheCameraWhilePhotoModeIsOnAndWandersAgainAfter) {
    CharacterObject& tori = npc("Tori");
    game().photoMode.active = true;
    harness.step();
    EXPECT_EQ(tori.behaviour, nullptr);
    EXPECT_TRUE(tori.lookAtFixed);
    EXPECT_EQ(tori.headPitch, -123);
    // Set before the camera's own move in the same frame.
    const psyqo::Vec3 above = game().camera.position + psyqo::Vec3::fromRaw(0, 2048, 0);
    EXPECT_NEAR(tori.lookAtPoint.x.raw(), above.x.raw(), 64);
    EXPECT_NEAR(tori.lookAtPoint.y.raw(), above.y.raw(), 64);
    EXPECT_NEAR(tori.lookAtPoint.z.raw(), above.z.raw(), 64);
    game().photoMode.active = false;
    harness.step();
    EXPECT_FALSE(tori.lookAtFixed);
    EXPECT_NE(wanderOf(tori), nullptr);
}

// Hands the shared check this level's tag and the tag "FromSnowWorld".
TEST_F(SnowWorldScriptTest, TheDoorLeadsBackToTheHouse) { expectTheDoorLeadsHome("korum_sw", "FromSnowWorld"); }

// Only the start of go_to_bed_cutscene is checked; the 120 frames that follow run the cutscene
// without asserting anything about it.
TEST_F(SnowWorldScriptTest, TheBedPutsThePlayerToSleepInTheDream) {
    standIn("Bed", 1024);
    pressCross();
    EXPECT_TRUE(Game::isActionListPlaying("go_to_bed_cutscene"));
    harness.step(120);
}

}  // namespace
