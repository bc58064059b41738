// Where the frame draw puts the blob shadows: under the player (smaller the
// higher it jumps, nudged forward on the ground) and under each NPC, at a
// depth taken from the slots the character's own faces used.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Matrix33.h>
#include <engine/math/Vector.h>

#include <cstdint>

struct ShadowPlacement {
    psyqo::Vec3 position;
    int32_t radius;
    int32_t depth;
};

// The player's shadow. `nearest` and `farthest` are the slots the player's
// draw left (nothing drawn leaves 0xFFFFF and 0); the depth is brought into
// the slots a shadow can use, so a player near the camera or one that drew
// nothing still gets a shadow. Leaves the player's rotation in the GTE.
ShadowPlacement playerShadow(const Matrix33& rotation, const psyqo::Vec3& position, bool onGround,
                             Fixed heightAboveGround, bool transformed, bool blockWorld, uint32_t nearest,
                             uint32_t farthest);

// An NPC's shadow depth from the farthest slot its draw left.
int32_t npcShadowDepth(uint32_t farthest);

// A computed slot brought into 1..4095, the slots a shadow segment is kept at.
int32_t shadowSlot(int64_t slot);

inline constexpr int32_t kNpcShadowRadius = 164;
