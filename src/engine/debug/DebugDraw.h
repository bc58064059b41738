// Development aids drawn over the 3D view: labels of the level's debug texts,
// the player's skeleton, colliders, triggers and collision spheres, the level
// faces near the player that collision examines, and the wander areas of AI
// characters. Everything is chained straight to the GPU, so it draws over the
// scene in the order written; the frame draw calls the overlay after it has
// chained the frame's ordering table.
#pragma once

#include <engine/math/Collision.h>
#include "DebugMenu.h"
#include <engine/model/Model.h>
#include <engine/math/Vector.h>

#include <EASTL/span.h>

#include <cstdint>

struct Camera;
struct CharacterObject;
struct Font;
class Level;

// The face the character movement last hit.
struct LastCollision {
    // Index of the static object, -1 when none.
    int32_t objectIndex = -1;
    int32_t faceIndex = -1;
    // Set for a triangle, clear for a quad.
    bool triangle = false;
    // Contact point in the object's own space.
    psyqo::Vec3 point;
};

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

// One bone from `joint` to its first child (or a short stub along its local
// y axis), then every child's bones. RT and TR hold the character's transform.
void drawDebugBones(const eastl::vector<Joint>& joints, const CharacterObject& character, uint8_t joint,
                    uint8_t firstChild);
// A flat semi-transparent disc of the sphere's projected size.
void drawDebugSphere(const Camera& camera, const Sphere& sphere, uint32_t colour);
// The twelve edges of a world box (four when it has no height).
void drawDebugShape(const Camera& camera, const Aabb& box, uint32_t colour);
// A line between two points of the space RT and TR hold; no culling, no
// clipping, no depth.
void drawLine3D(const psyqo::Vec3& a, const psyqo::Vec3& b, const uint32_t& colour);

// Prints one menu line at the pen and moves the pen down; the line under the
// cursor is yellow and returns the menu's activation flag, every other line
// is white and returns false.
bool debugPrintLine(DebugMenu& menu, const char* format, ...) __attribute__((format(printf, 2, 3)));
