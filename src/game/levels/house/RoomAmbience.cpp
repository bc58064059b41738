#include "RoomAmbience.h"

#include <game/Game.h>

#include <engine/view/Fog.h>

namespace {

// The balcony is open air: a flat background with the fog drawn over it; the
// dream hall sees a night sky; the rooms are warm and close.
const RoomAmbience kAmbiences[] = {
    {hashName("SceneBalcony"), 0, 0, 0, kFogOverlay, 614, 5734, 0x74646C, {}, {}, {}, false},
    {hashName("SceneNexus"), 4, 0, 0, kFogDepthCue, 2212, 5734, {}, 0x04080C, 500, 30, true},
    {0, 0, 0x1B1B0C, 0x0E1414, kFogDepthCue, 1475, 4751, {}, 0x04080C, 500, 30, false},
};

struct NightBand {
    uint32_t colour;
    // Empty: the band keeps its height.
    std::optional<int32_t> height;
};
constexpr NightBand kNightSky[kSkyBandSlots] = {
    {0x0C2808, {}}, {0x100410, 0}, {0, -2048}, {0, -2048}};

}  // namespace

const RoomAmbience& roomAmbience(StringHash zone) {
    for (const RoomAmbience& row : kAmbiences)
        if (row.zone == zone.hash || row.zone == 0) return row;
    return kAmbiences[std::size(kAmbiences) - 1];
}

void applyRoomAmbience(Game& game, StringHash zone) {
    const RoomAmbience& a = roomAmbience(zone);
    game.sky.bandCount = a.skyBandCount;
    game.sky.subtractTint = a.subtractTint;
    game.sky.addTint = a.addTint;
    fogEnabled = true;
    fogMode = a.fogMode;
    setFogNearFar(a.fogNear, a.fogFar);
    if (a.fogBackgroundColor) fogOverlayColor = *a.fogBackgroundColor;
    if (a.fogColor) fogColor = *a.fogColor;
    if (a.fogDistance) fogDepthOffset = *a.fogDistance;
    if (a.fogDepthBias) fogColorBias = *a.fogDepthBias;
    if (a.nightSky) {
        game.sky.topColor = 0;
        for (int i = 0; i < kSkyBandSlots; ++i) {
            game.sky.bands[i].colour = kNightSky[i].colour;
            if (kNightSky[i].height) game.sky.bands[i].height = *kNightSky[i].height;
        }
    }
}
