// Development aids drawn over the 3D view: labels of the level's debug texts,
// skeletons, colliders, triggers, spheres, the level faces collision
// examines, circles and lines. Everything is chained straight to the GPU, so
// it draws over the scene in the order written. The overlay that puts the
// game's characters through these sits with the characters.
#pragma once

#include "DebugMenu.h"

#include <engine/level/GridPartition.h>
#include <engine/math/Collision.h>
#include <engine/math/Vector.h>
#include <engine/model/Model.h>

#include <EASTL/functional.h>

#include <cstdint>

struct Camera;
struct CharacterBody;
struct Font;
struct StaticObject;
class Level;

// Colours (0x00BBGGRR) shared by the overlay's pieces.
inline constexpr uint32_t kDebugRed = 0x0000FF;
inline constexpr uint32_t kDebugGreen = 0x00FF00;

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

// The grid cells of a static object's partition that a collision probe
// covers.
using CellsCovered = eastl::function<ColliderSpan(const GridPartition& partition, const StaticObject& object)>;

// The level's debug texts within reach of the camera, centred above their
// points in white.
void drawDebugLabels(const Camera& camera, const Level& level, const Font& font);
// Every active collider (turned ones about y), then every trigger, coloured
// by whether the player is inside and whether it is an interaction.
void drawDebugLevelShapes(const Camera& camera, const Level& level);
// For every static object with a grid partition, the faces of the cells
// `cellsCovered` names, red, the face last hit green with a dot at the
// contact point.
void drawDebugCollisionFaces(const Camera& camera, const Level& level, const LastCollision& hit,
                             const CellsCovered& cellsCovered);
// A horizontal circle of 16 lines; nothing when the centre is beyond 16-bit
// reach of the camera.
void drawDebugCircle(const Camera& camera, const psyqo::Vec3& centre, Fixed radius, uint32_t colour);
// A world line from `from` (any distance) to `to` (within 16-bit reach of it).
void drawDebugSegment(const Camera& camera, const psyqo::Vec3& from, const psyqo::Vec3& to, uint32_t colour);

// One bone from `joint` to its first child (or a short stub along its local
// y axis), then every child's bones. RT and TR hold the character's transform.
void drawDebugBones(const eastl::vector<Joint>& joints, const CharacterBody& character, uint8_t joint,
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
