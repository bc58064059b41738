// The house's script on the real game in the demo house: how a visit starts
// awake and in a dream, what Cross does at each of the house's triggers,
// entering zones, the dream sound, the bed bounce, the neon door's blink
// (and that each game has its own), the TV light, the desk chair's steering
// and its thresholds, and the TV showing the frame drawn last.
#include <HouseVisit.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <engine/level/LevelMeshEdits.h>
#include <pc/gpu/PsxGpu.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SefaHouseLevelScriptTest : public HouseVisit {
protected:
    // Comes back into the house with the flags set as a test needs them.
    void revisit() {
        ASSERT_TRUE(harness.switchToLevel("korum_bw"));
        ASSERT_TRUE(harness.switchToLevel("korum"));
        harness.step(2);
        house = SefaHouseLevelScript::of(game());
        ASSERT_NE(house, nullptr);
    }
    void stopAllLists() { playingActionLists.clear(); }
};

uint32_t colourWord(const TexturedQuad& q) {
    uint32_t w;
    std::memcpy(&w, q.color0, 4);
    return w;
}

TEST_F(SefaHouseLevelScriptTest, AnAwakeVisitStartsWithTheBedMadeTheTVOffAndTheConsoleThere) {
    EXPECT_FALSE(shown("BlanketWithSefa"));
    EXPECT_FALSE(shown("LampLight"));
    EXPECT_FALSE(shown("TVScreenFake"));
    EXPECT_TRUE(shown("TVScreen"));
    EXPECT_FALSE(shown("TVGlowVolume"));
    EXPECT_TRUE(shown("Console") && shown("ZIBOCables") && shown("Gamepad"));
    EXPECT_TRUE(shown("ChairTop") && shown("ChairBottom") && shown("ChairShadow"));
    EXPECT_FALSE(house->tvOn);
    EXPECT_EQ(house->tvImage, 2);
    EXPECT_EQ(house->tvImageOffsetU, 0);
    EXPECT_EQ(house->tvImageOffsetV, 24);
    // The dream doors are drawn at half their file colours, as shaded quads;
    // the two that lead somewhere keep theirs.
    EXPECT_EQ(colourWord(object("BlockWorldDoor").part.mesh->texturedQuads[0]), 0x808080u);
    const uint32_t door = colourWord(object("ForestWorldDoor").part.mesh->texturedQuads[0]);
    EXPECT_EQ(door, 0x3C404040u);
    // The glow volume is stored at half: doubled, it is (48, 52, 80).
    EXPECT_EQ(colourWord(object("TVGlowVolume").part.mesh->texturedQuads[0]), 0x3E503430u);
}

TEST_F(SefaHouseLevelScriptTest, ADreamVisitHidesTheConsoleAndTunesTheTVToTheDreamPicture) {
    Game& g = game();
    g.isDreaming = true;
    g.player.seated = 1;
    g.laidEggs[StringHash("YukiOnnaEgg")] = psyqo::Vec3::fromRaw(36000, 0, -5000);
    revisit();
    EXPECT_FALSE(shown("Console") || shown("ZIBOCables") || shown("Gamepad"));
    EXPECT_EQ(house->tvImage, 1);
    EXPECT_EQ(house->tvImageOffsetU, 32);
    EXPECT_EQ(house->tvImageOffsetV, 0);
    EXPECT_FALSE(shown("ChairTop") || shown("ChairBottom") || shown("ChairShadow")) << "the player rides the chair";
    const StaticObject& egg = object("YukiOnnaEgg");
    EXPECT_EQ(egg.position, psyqo::Vec3::fromRaw(36000, 0, -5000));
    EXPECT_EQ(egg.worldBounds.min.x.raw(), 36000 + egg.localBounds.min.x.raw()) << "the bounds follow the egg";
}

TEST_F(SefaHouseLevelScriptTest, EnteringAnyZoneIsHandledSoTheHouseNeverSwitchesLevelByItself) {
    for (const char* zone : {"SceneBedroom", "SceneNexus", "SceneBalcony", "korum_bw", "Elsewhere"})
        EXPECT_TRUE(house->onTriggerEnter(StringHash(zone))) << zone;
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_EQ(played("kv_dream."), 0u) << "awake there is no dream sound";
}

TEST_F(SefaHouseLevelScriptTest, TheDreamSoundStartsInTheFirstRoomAndOnlyOnce) {
    Game& g = game();
    g.isDreaming = true;
    house->onTriggerEnter(StringHash("SceneNexus"));
    house->onTriggerEnter(StringHash("SceneBalcony"));
    EXPECT_EQ(g.dreamVoice, -1) << "the hall and the balcony have none of their own";
    house->onTriggerEnter(StringHash("SceneBedroom"));
    EXPECT_NE(g.dreamVoice, -1);
    EXPECT_EQ(played("kv_dream."), 1u);
    EXPECT_TRUE(voiceFades[size_t(g.dreamVoice)].active);
    EXPECT_EQ(voiceFades[size_t(g.dreamVoice)].duration, 40960);
    house->onTriggerEnter(StringHash("Carpet"));
    EXPECT_EQ(played("kv_dream."), 1u) << "it plays on; no second voice";
}

TEST_F(SefaHouseLevelScriptTest, CrossAtEachTriggerOfTheHouse) {
    Game& g = game();
    struct Case {
        const char* tag;
        bool handled;
        const char* list;
    } cases[] = {
        {"Bed", true, "go_to_bed_cutscene"},
        // The TV leaves the player's idle to the game.
        {"TV", false, "turn_tv"},
        {"Table", true, "sit_at_desk"},
        {"Nexus", true, "refuse_to_leave"},
        {"SceneBedroom", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        stopAllLists();
        g.playerControl = true;
        EXPECT_EQ(house->onTriggerInteract(StringHash(c.tag)), c.handled);
        if (c.list) EXPECT_TRUE(Game::isActionListPlaying(c.list));
        else EXPECT_TRUE(playingActionLists.empty());
    }
}

// The desk refuses the snowman, but riding the chair (seated) Cross there
// ends the ride whatever the form.
TEST_F(SefaHouseLevelScriptTest, CrossAtTheDeskSeatedOrAsTheSnowman) {
    Game& g = game();
    struct Case {
        bool seated, transformed, handled;
        const char* list;
    } const cases[] = {
        {false, false, true, "sit_at_desk"},
        {false, true, false, nullptr},
        {true, false, true, "chair_effect_stop"},
        {true, true, true, "chair_effect_stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.seated ? "seated" : "standing")
                                        << (c.transformed ? ", the snowman" : ""));
        stopAllLists();
        g.playerControl = true;
        g.player.seated = c.seated;
        g.playerTransformed = c.transformed;
        EXPECT_EQ(house->onTriggerInteract(StringHash("Table")), c.handled);
        if (c.list)
            EXPECT_TRUE(Game::isActionListPlaying(c.list));
        else
            EXPECT_TRUE(playingActionLists.empty());
    }
}

TEST_F(SefaHouseLevelScriptTest, CrossAtTheConsoleOpensThePromptOnlyAwakeAndWithTheHeadStraight) {
    Game& g = game();
    g.isDreaming = true;
    EXPECT_TRUE(house->onTriggerInteract(StringHash("ZIBO")));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    g.isDreaming = false;
    g.headTurnedOnWake = true;
    EXPECT_TRUE(house->onTriggerInteract(StringHash("ZIBO")));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_EQ(played("kv_zibo_console."), 0u);
    EXPECT_EQ(played("kv_muri.") + played("kv_cursor_error."), 1u) << "the refusal sound";

    g.headTurnedOnWake = false;
    g.prompt.choice = 1;
    g.prompt.slideMode = 2;
    EXPECT_TRUE(house->onTriggerInteract(StringHash("ZIBO")));
    EXPECT_EQ(g.gameState, GameState::ZiboPrompt);
    EXPECT_EQ(g.prompt.choice, 0);
    EXPECT_EQ(g.prompt.slide.raw(), 32768);
    EXPECT_EQ(g.prompt.slideMode, 0);
    EXPECT_EQ(played("kv_zibo_console."), 1u);
    EXPECT_EQ(played("kv_zibo_instr_music."), 1u);
    ASSERT_NE(g.prompt.musicVoice, -1);
    EXPECT_EQ(voiceFades[size_t(g.prompt.musicVoice)].duration, 4096);
}

TEST_F(SefaHouseLevelScriptTest, StandingOnTheBedBouncesThePlayer) {
    Game& g = game();
    g.player.position = psyqo::Vec3::fromRaw(2250, 400, -38150);
    ASSERT_TRUE(harness.stepUntil([&] { return played("bed_boing.") > 0; }, 60));
    EXPECT_EQ(g.player.velocity.y.raw(), 4096);
    EXPECT_TRUE(harness.stepUntil([&] { return g.player.position.y.raw() > 400; }, 10)) << "thrown up off the bed";
    EXPECT_TRUE(harness.stepUntil([&] { return played("bed_boing.") > 1; }, 120)) << "and again on landing";
    g.player.position = psyqo::Vec3::fromRaw(0, 0, -37000);
    g.player.velocity = {};
    audio->played.clear();
    harness.step(30);
    EXPECT_EQ(played("bed_boing."), 0u) << "the floor does not bounce";
}

TEST_F(SefaHouseLevelScriptTest, TheNeonDoorBlinksEveryFifthOfASecond) {
    // Frames between toggles and which leaf shows; the blink's phase goes on
    // from earlier visits, so the count starts at the first toggle seen.
    const auto rot = [&] { return shown("NeonWorldDoorRot"); };
    const auto rot2 = [&] { return shown("NeonWorldDoorRot2"); };
    auto last = std::make_pair(rot(), rot2());
    ASSERT_TRUE(harness.stepUntil([&] { return std::make_pair(rot(), rot2()) != last; }, 20));
    std::vector<int> gaps;
    for (int toggles = 0; toggles < 4; ++toggles) {
        last = std::make_pair(rot(), rot2());
        EXPECT_NE(last.first, last.second) << "exactly one leaf shows";
        int frames = 0;
        while (std::make_pair(rot(), rot2()) == last && frames < 30) {
            harness.step();
            ++frames;
        }
        gaps.push_back(frames);
    }
    // 819 / 68: twelve whole steps, the thirteenth goes below zero.
    EXPECT_EQ(gaps, std::vector<int>(4, 13));
}

// The blink goes on across visits to the house but starts afresh with each
// game: a second game in one process (as the tests make them) blinks from
// its first frame as the first game did, whatever the first left behind.
TEST(HouseRun, EachGameStartsItsOwnNeonBlink) {
    std::string firstGame;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first game" : "second game");
        GameHarness harness;
        ASSERT_TRUE(harness.startInLevel("korum"));
        Level& level = harness.game().level;
        const auto shown = [&](const char* tag) { return level.getObjectByTag(hashName(tag), tag).part.enabled; };
        // Which leaf shows, frame by frame: 1 the first, 2 the second.
        std::string leaves;
        for (int frame = 0; frame < 40; ++frame) {
            leaves += shown("NeonWorldDoorRot") ? '1' : '-';
            leaves += shown("NeonWorldDoorRot2") ? '2' : '-';
            harness.step();
        }
        if (run == 0) {
            firstGame = leaves;
            // Leaves the blink part way between two toggles.
            harness.step(5);
        } else {
            EXPECT_EQ(leaves, firstGame);
        }
    }
}

// From the side the halo is full size whatever switching the TV last gave
// it: also after the mini-game's console has switched the set off and lit
// it again.
TEST_F(SefaHouseLevelScriptTest, TheTVLightHidesFromTheFrontAndIsFullSizeFromTheSide) {
    Game& g = game();
    Light& light = g.level.getLightByTag(hashName("TVLight"), "TVLight");
    g.followCamera.active = false;
    SefaHouseLevelScript* tv = house;
    struct State {
        const char* name;
        std::function<void()> enter;
    } const states[] = {
        {"switched off", [tv] { tv->turnTVOff(); }},
        {"switched on",
         [tv] {
             tv->setTVLight(Fixed::fromRaw(8192));
             tv->setTVBrightness(Fixed::fromRaw(4096));
         }},
        {"lit by the console",
         [tv] {
             tv->turnTVOff();
             tv->setTVBrightness(Fixed::fromRaw(4096));
         }},
    };
    struct Case {
        Angle yaw;
        bool seen;
    } const cases[] = {{-51, true}, {-50, false}, {593, false}, {594, true}, {1024, true}, {2048 + 100, false}};
    for (const State& state : states) {
        state.enter();
        for (const Case& c : cases) {
            g.camera.yaw = c.yaw;
            harness.step();
            EXPECT_EQ(light.size.raw(), c.seen ? 8192 : 0) << state.name << ", yaw " << c.yaw;
        }
    }
}

class DeskTest : public SefaHouseLevelScriptTest {
protected:
    // Seated at the desk, the desk's steering in charge, facing `yaw`.
    void atDesk(Angle yaw) {
        stopAllLists();
        Game& g = game();
        g.player.atDesk = 1;
        // Still and facing `yaw`: no walk or turn left from a list.
        g.player.hasTarget = 0;
        g.player.velocity = {};
        g.player.yaw = yaw;
        g.player.turnDuration = {};
        harness.step();
        audio->played.clear();
    }
};

// Facing the desk awake, the refusal comes with the notice that the diary
// cannot be saved, except when the player woke with the head turned.
TEST_F(DeskTest, CrossAtTheDeskByFacing) {
    Game& g = game();
    const char* const saving = "The diary cannot be saved here.";
    struct Case {
        Angle yaw;
        bool dreaming;
        bool headTurned;
        const char* list;
        bool refused;
        const char* notice;
    } cases[] = {
        {973, false, false, nullptr, false, nullptr},
        {974, false, false, "notification", true, saving},
        {-974, false, false, "notification", true, saving},
        {974, false, true, nullptr, true, nullptr},
        {974, true, false, "chair_effect", false, nullptr},
        {1024, true, false, "chair_effect", false, nullptr},
        {-511, false, false, "get_off_chair", false, nullptr},
        {101, true, false, "get_off_chair", false, nullptr},
        {102, false, false, nullptr, false, nullptr},
        {-512, false, false, nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << (c.dreaming ? " dreaming" : " awake")
                                        << (c.headTurned ? ", head turned" : ""));
        g.isDreaming = c.dreaming;
        g.headTurnedOnWake = c.headTurned;
        atDesk(c.yaw);
        harness.press("Cross");
        harness.step();
        if (c.list)
            EXPECT_TRUE(Game::isActionListPlaying(c.list));
        else
            EXPECT_TRUE(playingActionLists.empty());
        EXPECT_EQ(played("kv_muri.") + played("kv_cursor_error."), c.refused ? 1u : 0u);
        EXPECT_FALSE(g.playerControl);
        if (c.notice) {
            ASSERT_TRUE(harness.stepUntil([&] { return g.notification.active; }, 120));
            EXPECT_EQ(std::string(g.notification.text.c_str()), c.notice);
        }
        g.player.atDesk = 0;
        g.notification.active = false;
        stopAllLists();
    }
    g.headTurnedOnWake = false;
}

TEST_F(DeskTest, TheDPadTurnsTheChairWithThePlayer) {
    Game& g = game();
    atDesk(1024);
    g.camera.yaw = 0;
    harness.hold("Left");
    harness.step(40);
    harness.release("Left");
    EXPECT_NE(g.player.yaw, 1024);
    EXPECT_EQ(object("ChairTop").yaw, g.player.yaw - 1024) << "the seat follows the player";
    EXPECT_FALSE(g.playerControl) << "the d-pad only turns the chair";
    const Angle before = g.player.yaw;
    g.freeCameraActive = true;
    harness.hold("Right");
    harness.step(20);
    harness.release("Right");
    EXPECT_EQ(g.player.yaw, before) << "the free camera takes the d-pad";
    g.freeCameraActive = false;
    g.player.atDesk = 0;
}

TEST_F(SefaHouseLevelScriptTest, TheFakeScreenShowsTheOtherFrameBuffer) {
    Game& g = game();
    const TexturedQuad& quad = object("TVScreenFake").part.mesh->texturedQuads[0];
    const uint16_t fileTPage = quad.tpage;
    harness.step();
    EXPECT_EQ(quad.tpage, fileTPage) << "untouched while the TV shows its own picture";
    house->tvShowsFrame = true;
    for (int frame = 0; frame < 2; ++frame) {
        harness.step();
        // The draw ran for the buffer index of the frame just drawn.
        const bool upper = g.psxGpu.bufferIndex == 1;
        EXPECT_EQ(quad.tpage, upper ? 0x120 : 0x130);
        EXPECT_EQ(quad.uv0, (TexelCoord{0, uint8_t(upper ? 32 : 16)}));
        EXPECT_EQ(quad.uv3, (TexelCoord{255, uint8_t(upper ? 210 : 194)}));
    }
}

}  // namespace
