// Each zone of the house sets its own fog, sky and tints as the player walks
// in: the exact values of the table, what a zone leaves as it was, and the
// depth-cue constants its near and far distances give.
#include <GameHarness.h>

#include <game/levels/house/RoomAmbience.h>

#include <engine/view/Fog.h>

#include <gtest/gtest.h>

namespace {

// Sentinel preset into every value a zone may leave alone, so a row can show "left as it was" by
// expecting this same value back.
constexpr uint32_t kUnset = 0xDEAD;

// One row per zone; fogBackground is checked against fogOverlayColor, fogColour against fogColor,
// fogDistance against fogDepthOffset and fogDepthBias against fogColorBias.
struct Expected {
    const char* zone;
    int32_t bandCount;
    uint32_t subtractTint, addTint;
    int32_t fogMode;
    int32_t nearDistance, farDistance, dqa, dqb;
    uint32_t fogBackground, fogColour;
    int32_t fogDistance, fogDepthBias;
};

// kUnset: the zone leaves the value as it was.
const Expected kZones[] = {
    {"SceneBalcony", 0, 0, 0, kFogOverlay, 614, 5734, -1099, 0x11EB000, 0x74646C, kUnset, int32_t(kUnset), int32_t(kUnset)},
    {"SceneNexus", 4, 0, 0, kFogDepthCue, 2212, 5734, -5761, 0x1A0C000, kUnset, 0x04080C, 500, 30},
    {"SceneBedroom", 0, 0x1B1B0C, 0x0E1414, kFogDepthCue, 1475, 4751, -3422, 0x1734000, kUnset, 0x04080C, 500, 30},
    {"Carpet", 0, 0x1B1B0C, 0x0E1414, kFogDepthCue, 1475, 4751, -3422, 0x1734000, kUnset, 0x04080C, 500, 30},
};

// The same game runs every zone in turn, so the values are preset before each zone to tell what
// that zone wrote from what the previous zone left.
TEST(RoomAmbience, EachZoneSetsItsFogSkyAndTints) {
    GameHarness harness;
    Game& game = harness.game();
    for (const Expected& e : kZones) {
        SCOPED_TRACE(e.zone);
        // Starting with fog off makes the check below prove that the zone itself switches fog on.
        fogEnabled = false;
        fogMode = 7;
        fogOverlayColor = kUnset;
        fogColor = kUnset;
        fogDepthOffset = int32_t(kUnset);
        fogColorBias = int32_t(kUnset);
        game.sky.bandCount = 9;
        game.sky.subtractTint = game.sky.addTint = kUnset;
        // The zone is looked up by the hash of its name, as the zone triggers give it.
        applyRoomAmbience(game, StringHash(e.zone));
        EXPECT_TRUE(fogEnabled);
        EXPECT_EQ(fogMode, e.fogMode);
        EXPECT_EQ(fogNear, e.nearDistance);
        EXPECT_EQ(fogFar, e.farDistance);
        EXPECT_EQ(fogDqa, e.dqa);
        EXPECT_EQ(fogDqb, e.dqb);
        EXPECT_EQ(fogOverlayColor, e.fogBackground);
        EXPECT_EQ(fogColor, e.fogColour);
        EXPECT_EQ(fogDepthOffset, e.fogDistance);
        EXPECT_EQ(fogColorBias, e.fogDepthBias);
        EXPECT_EQ(game.sky.bandCount, e.bandCount);
        EXPECT_EQ(game.sky.subtractTint, e.subtractTint);
        EXPECT_EQ(game.sky.addTint, e.addTint);
    }
}

// Every band starts at height 777 with a colour none of the zones use, so each band shows whether
// the night sky rewrote it.
TEST(RoomAmbience, TheDreamHallHasANightSkyAndTheRoomsKeepTheirs) {
    GameHarness harness;
    Game& game = harness.game();
    // Each band is set to height 777, colour 0xABCDEF and 0 for the third field.
    for (SkyBand& band : game.sky.bands) band = {777, 0xABCDEF, 0};
    game.sky.topColor = 0x123456;
    applyRoomAmbience(game, StringHash("SceneBedroom"));
    EXPECT_EQ(game.sky.topColor, 0x123456u) << "a room without a sky leaves the gradient alone";
    applyRoomAmbience(game, StringHash("SceneNexus"));
    EXPECT_EQ(game.sky.topColor, 0u);
    const uint32_t colours[] = {0x0C2808, 0x100410, 0, 0};
    const int32_t heights[] = {777, 0, -2048, -2048};
    // All four band colours are rewritten (the last two to black), but only bands 2 to 4 get new
    // heights; band 1 keeps 777.
    for (int i = 0; i < kSkyBandSlots; ++i) {
        EXPECT_EQ(game.sky.bands[i].colour, colours[i]) << i;
        EXPECT_EQ(game.sky.bands[i].height, heights[i]) << i << ": the first band keeps its height";
    }
}

}  // namespace
