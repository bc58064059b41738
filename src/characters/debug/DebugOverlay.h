// The development overlay of the game's frame: level labels, the player's
// skeleton, colliders, triggers and the characters' spheres, the level faces
// near the player that collision examines, and the wander areas of AI
// characters. The frame draw calls it after it has chained the frame's
// ordering table, so it draws over the scene.
#pragma once

#include <characters/character/CharacterObject.h>

#include <engine/debug/DebugDraw.h>

#include <EASTL/span.h>

#include <cstdint>

struct Camera;
struct Font;
class Level;

// What the overlay reads of the game.
struct DebugOverlayScene {
    const Camera& camera;
    const Font& font;
    const Level& level;
    const CharacterObject& player;
    eastl::span<const CharacterObject> npcs;
    // -1 when none.
    int32_t targetedNpc = -1;
    int32_t currentTrigger = -1;
    LastCollision lastCollision;
    // Skeleton, colliders, triggers and spheres are drawn only while set.
    bool collisionDraw = true;
};

void drawDebugOverlay(const DebugOverlayScene& scene);

// The face of a static object the character's last ground search stood on
// (none when it stood on a collider or nothing), and where, in the object's
// own space.
LastCollision lastGroundHit(const CharacterObject& character);
