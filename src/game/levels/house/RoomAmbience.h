// The look of each zone of the house: fog, sky and screen tints, set as the
// player walks into the zone (and by the wake-up, which puts the bedroom's
// look back).
#pragma once

#include <engine/core/StringHash.h>

#include <cstdint>
#include <optional>

class Game;

struct RoomAmbience {
    // The zone trigger's tag; 0 for every zone without a row of its own.
    uint32_t zone = 0;
    int32_t skyBandCount = 0;
    uint32_t subtractTint = 0;
    uint32_t addTint = 0;
    int32_t fogMode = 0;
    int32_t fogNear = 0;
    int32_t fogFar = 0;
    // Left as they are when empty.
    std::optional<uint32_t> fogBackgroundColor;
    std::optional<uint32_t> fogColor;
    std::optional<int32_t> fogDistance;
    std::optional<int32_t> fogDepthBias;
    // The dream hall's night sky.
    bool nightSky = false;
};

// The row of a zone: its own, or the house's default (the bedroom's).
const RoomAmbience& roomAmbience(StringHash zone);

// Applies the zone's fog, tints and sky.
void applyRoomAmbience(Game& game, StringHash zone);
