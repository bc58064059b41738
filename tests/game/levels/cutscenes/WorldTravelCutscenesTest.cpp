// Doors on the real game in the demo house: the yaw that opens a door, the
// house's own doors within the level, a world door approached the wrong
// way, a door without an object, the trip through the dream hall into the
// block world and back, the door-close flag of a declined door, and the
// refusal when the data lacks its clip.
#include <HouseVisit.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <game/overlays/IrisMask.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Names of the action lists the tests look for with `isActionListPlaying`: the one that carries
// the player through a door, and the one in which the player turns down the trip.
const StringHash kTeleportTag = "teleport_to_world";
const StringHash kRefuse = "refuse_to_leave";

// Standing in a door's trigger, in front of its door.
const psyqo::Vec3 kBlockWorldDoorStep = psyqo::Vec3::fromRaw(35100, 0, -7000);
// The hall door's step lies 1200 units further along x than the block-world door's step, at the
// same z.
const psyqo::Vec3 kHallDoorStep = psyqo::Vec3::fromRaw(36300, 0, -7000);
const psyqo::Vec3 kBedroomDoorStep = psyqo::Vec3::fromRaw(-300, 0, -38400);
constexpr Angle kFacingNorth = 1024;

// Fixture helpers on top of `HouseVisit`. They place the player at a door, wait for a cutscene to
// end fully, and look up spawn points of the loaded level.
class WorldTravelTest : public HouseVisit {
protected:
    // Puts the player at a door facing `yaw` and lets the triggers notice.
    void standAt(const psyqo::Vec3& where, Angle yaw) {
        Game& g = game();
        g.player.position = where;
        g.player.yaw = yaw;
        g.player.velocity = {};
        // Three frames let the door triggers see the new position. The yaw is then set again, so
        // the facing under test is exactly `yaw` whatever those frames did to it.
        harness.step(3);
        g.player.yaw = yaw;
    }
    bool inPlay() {
        // All three conditions must hold before the game counts as back in play: plain gameplay
        // state, no action list left running, and control returned to the player.
        return game().gameState == GameState::Gameplay && playingActionLists.empty() && game().playerControl;
    }
    bool stepUntil(const std::function<bool()>& done, int limit = 1200) { return harness.stepUntil(done, limit); }
    // Returns the position of the first spawner whose tag hash matches. If none matches, a
    // non-fatal failure is recorded and the zero vector is returned, so later position checks fail
    // instead of crashing.
    psyqo::Vec3 spawn(const char* tag) {
        for (const Spawner& s : game().level.spawners)
            if (s.tag.hash == hashName(tag)) return s.position;
        ADD_FAILURE() << "no spawn " << tag;
        return {};
    }
};

// Calls the door cutscene directly with each yaw and checks the result. From the table, 0, ±153
// and 2048+153 give only the locked sound; 154 and ±511 give nothing; ±512 and 1024 start the
// trip. No case ever starts the refusal list.
TEST_F(WorldTravelTest, TheDoorOpensOnlyForAPlayerFacingIt) {
    Game& g = game();
    struct Case {
        Angle yaw;
        bool locked;
        bool opens;
    } cases[] = {
        {0, true, false},     {153, true, false},  {-153, true, false}, {154, false, false},
        {511, false, false},  {-511, false, false}, {512, false, true}, {-512, false, true},
        {1024, false, true},  {2048 + 153, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        // Each case starts clean: no list from the previous case is still playing, control is
        // back, and the sound counts start at zero.
        playingActionLists.clear();
        g.playerControl = true;
        audio->played.clear();
        g.player.yaw = c.yaw;
        g.playTeleportToWorldCutscene("BlockWorldDoor", "BlockWorldDoorRot", "korum_bw", "korum", false);
        EXPECT_EQ(played("door_locked."), c.locked ? 1u : 0u);
        EXPECT_EQ(Game::isActionListPlaying(kTeleportTag), c.opens);
        EXPECT_FALSE(Game::isActionListPlaying(kRefuse));
    }
    // Drops any trip list the last cases started, so it cannot run on after the loop.
    playingActionLists.clear();
}

TEST_F(WorldTravelTest, TheHallDoorLeadsToTheBedroomAndLeavesItsLeafClosed) {
    Game& g = game();
    g.isDreaming = true;
    ASSERT_TRUE(harness.switchToLevel("korum", "Nexus"));
    standAt(kHallDoorStep, kFacingNorth);
    // Samples the first textured quad's colour before the leaf moves, to check later that it never
    // darkened.
    const auto leafColour = object("HouseDoorRot").part.mesh->texturedQuads[0].color0[0];
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kTeleportTag));
    EXPECT_FALSE(g.playerControl);
    EXPECT_FALSE(g.followCamera.active);
    // Steps until the leaf has turned past yaw 100, so the colour is compared while the door is
    // clearly swinging.
    ASSERT_TRUE(stepUntil([&] { return object("HouseDoorRot").yaw > 100; }));
    EXPECT_EQ(object("HouseDoorRot").part.mesh->texturedQuads[0].color0[0], leafColour)
        << "the house's own doors do not darken";
    EXPECT_EQ(g.iris.radius.raw(), kNoIris) << "a plain door has no iris";
    EXPECT_EQ(played("kv_teleport_world."), 0u);
    EXPECT_EQ(played("kv_door_open."), 1u);
    ASSERT_TRUE(stepUntil([&] { return inPlay(); }));
    EXPECT_EQ(g.level.id, StringHash("korum"));
    EXPECT_EQ(g.player.position, spawn("Bedroom"));
    EXPECT_EQ(played("kv_door_close."), 1u) << "the door closes behind the player";
    // The close sound has played once and the flag is back to false, so no later door can play it
    // again.
    EXPECT_FALSE(g.playDoorCloseSound);
    const StaticObject& leaf = object("HouseDoorRot");
    EXPECT_EQ(leaf.yaw, 0);
    // Rotation entries of 4096 and 0 describe an unturned matrix in 4096-based fixed point,
    // matching the yaw of 0 checked above.
    EXPECT_EQ(leaf.rotation.m[0], 4096) << "the leaf is drawn closed for the way back";
    EXPECT_EQ(leaf.rotation.m[2], 0);

    // And back into the hall through the bedroom's door.
    standAt(kBedroomDoorStep, kFacingNorth);
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kTeleportTag));
    ASSERT_TRUE(stepUntil([&] { return inPlay(); }));
    EXPECT_EQ(g.player.position, spawn("Nexus"));
    EXPECT_EQ(played("kv_door_close."), 2u);
}

// The player is not dreaming here, so the bedroom door goes straight to the refusal list. It plays
// `kv_no` and the refusal clip without the locked-sound pause, and ends on the idle clip.
TEST_F(WorldTravelTest, AwakeTheBedroomDoorRefuses) {
    Game& g = game();
    standAt(kBedroomDoorStep, kFacingNorth);
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kRefuse));
    EXPECT_FALSE(Game::isActionListPlaying(kTeleportTag));
    EXPECT_EQ(played("door_locked."), 0u) << "no locked sound, so no pause";
    EXPECT_EQ(played("kv_no."), 1u);
    EXPECT_EQ(g.player.animator.current->name, StringHash("RefuseToLeave"));
    ASSERT_TRUE(stepUntil([&] { return inPlay(); }));
    EXPECT_EQ(g.player.animator.current->name, StringHash("Idle"));
    EXPECT_FALSE(g.playDoorCloseSound);
}

TEST_F(WorldTravelTest, AWorldDoorApproachedTheWrongWayOnlyRattles) {
    Game& g = game();
    g.isDreaming = true;
    ASSERT_TRUE(harness.switchToLevel("korum", "Nexus"));
    // Per the yaw table, a facing of 0 only rattles the door: the locked sound plays, no list
    // starts and control stays with the player.
    standAt(kBlockWorldDoorStep, 0);
    harness.press("Cross");
    harness.step();
    EXPECT_EQ(played("door_locked."), 1u);
    EXPECT_TRUE(playingActionLists.empty());
    EXPECT_TRUE(g.playerControl);
    harness.step(60);
    EXPECT_EQ(g.level.id, StringHash("korum"));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
}

// Declined the wrong way, the hall door must not leave its closing sound to
// the next trip through another door.
TEST_F(WorldTravelTest, ADeclinedDoorLeavesNoClosingSoundBehind) {
    Game& g = game();
    g.isDreaming = true;
    ASSERT_TRUE(harness.switchToLevel("korum", "Nexus"));
    // Declining the hall door must leave `playDoorCloseSound` false. Otherwise the next trip,
    // through the block-world door, would play a close sound, which the final check rules out.
    standAt(kHallDoorStep, 0);
    harness.press("Cross");
    harness.step();
    EXPECT_TRUE(playingActionLists.empty());
    EXPECT_FALSE(g.playDoorCloseSound);
    standAt(kBlockWorldDoorStep, kFacingNorth);
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(stepUntil([&] { return g.level.id == StringHash("korum_bw") && inPlay(); }));
    EXPECT_EQ(played("kv_door_close."), 0u);
}

TEST_F(WorldTravelTest, ADoorWithoutAnObjectRefusesAfterItsLockedSound) {
    Game& g = game();
    // The flag is set beforehand to show that a door with empty object names clears it, even
    // though it refuses.
    g.playDoorCloseSound = true;
    g.playTeleportToWorldCutscene(StringHash(), StringHash(), "korum_cw", "korum", false);
    EXPECT_FALSE(g.playDoorCloseSound);
    EXPECT_EQ(played("door_locked."), 1u);
    ASSERT_TRUE(Game::isActionListPlaying(kRefuse));
    EXPECT_FALSE(Game::isActionListPlaying(kTeleportTag));
    // A second's pause before the player says no.
    int frames = 0;
    // Counts the frames from the locked sound until `kv_no`. The expected 61 is roughly the
    // second's pause, plus the frame on which the sound registers.
    while (played("kv_no.") == 0 && frames < 120) {
        harness.step();
        ++frames;
    }
    EXPECT_EQ(frames, 61);
    ASSERT_TRUE(stepUntil([&] { return inPlay(); }));
    EXPECT_EQ(g.level.id, StringHash("korum"));
}

TEST_F(WorldTravelTest, ARefusalWithoutItsClipInTheDataEndsInsteadOfWaiting) {
    Game& g = game();
    // Renames the refusal clip so it cannot be found. The refusal must then end within 30 frames
    // and still play `kv_no` once.
    for (Animation& a : g.playerAnimations)
        if (a.name == StringHash("RefuseToLeave")) a.name = StringHash("NotInThisSet");
    g.playRefuseToLeaveCutscene(false);
    ASSERT_TRUE(stepUntil([&] { return inPlay(); }, 30));
    EXPECT_EQ(played("kv_no."), 1u);
}

TEST_F(WorldTravelTest, SeatedThePlayerDoesNotRefuse) {
    Game& g = game();
    g.player.seated = 1;
    // While seated, the refusal starts no list at all. `seated` is reset afterwards so the player
    // is not left seated.
    g.playRefuseToLeaveCutscene(true);
    EXPECT_TRUE(playingActionLists.empty());
    g.player.seated = 0;
}

TEST_F(WorldTravelTest, ATripThroughTheDreamHallIntoTheBlockWorldAndBack) {
    Game& g = game();
    g.isDreaming = true;
    ASSERT_TRUE(harness.switchToLevel("korum", "Nexus"));
    // The dream sound plays as it does after falling asleep.
    g.dreamVoice = playSFX(SoundHandle(g.sounds.dream), 0, kFullVolume, true);
    ASSERT_NE(g.dreamVoice, -1);
    standAt(kBlockWorldDoorStep, kFacingNorth);
    const uint8_t leafRed = object("BlockWorldDoorRot").part.mesh->texturedQuads[0].color0[0];
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kTeleportTag));
    ASSERT_TRUE(stepUntil([&] { return played("kv_teleport_world.") == 1; }));
    // The iris closes to 78 pixels while the camera moves.
    int32_t smallest = 1 << 30;
    ASSERT_TRUE(stepUntil([&] {
        if (g.iris.radius.raw() != kNoIris) smallest = std::min(smallest, g.iris.radius.raw());
        return played("kv_door_open.") == 1;
    }));
    EXPECT_EQ(smallest, 319488);
    // Waits until the leaf has opened to yaw 204, then checks that its red channel has dropped
    // below the value sampled before the trip.
    ASSERT_TRUE(stepUntil([&] { return object("BlockWorldDoorRot").yaw >= 204; }));
    EXPECT_LT(object("BlockWorldDoorRot").part.mesh->texturedQuads[0].color0[0], leafRed)
        << "a dream door's leaf darkens as it swings";
    ASSERT_TRUE(stepUntil([&] { return g.level.id == StringHash("korum_bw") && inPlay(); }));
    EXPECT_EQ(g.player.position, spawn("korum"));
    EXPECT_EQ(g.iris.radius.raw(), kNoIris);
    EXPECT_TRUE(g.followCamera.active);
    EXPECT_EQ(g.dreamVoice, -1) << "the dream sound stays in the house";
    EXPECT_TRUE(g.isDreaming);

    // The way back, through the block world's own door.
    g.player.yaw = kFacingNorth;
    g.playTeleportToWorldCutscene("BlockWorldDoor", "BlockWorldDoorRot", "korum", "FromBlockWorld", true);
    ASSERT_TRUE(Game::isActionListPlaying(kTeleportTag));
    ASSERT_TRUE(stepUntil([&] { return g.level.id == StringHash("korum") && inPlay(); }));
    EXPECT_EQ(g.player.position, spawn("FromBlockWorld"));
    EXPECT_EQ(played("kv_teleport_world."), 1u) << "the block world's door is a plain one";
    // The house is set up anew: the TV is off on the dream picture.
    SefaHouseLevelScript* house = SefaHouseLevelScript::of(g);
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->tvOn);
    // Reloading the house runs its setup again, leaving the TV off with image 1 selected.
    EXPECT_EQ(house->tvImage, 1);
}

}  // namespace
