/*
 * Draws the development overlay in a fixed order: level labels first, then, when collisionDraw is
 * set, the player's bones, the level's debug shapes and the character spheres, then the level
 * faces near the player, then the wander areas of NPCs. The collision faces come through a
 * callback that asks the player which grid cells its sphere covers in each object's space.
 * lastGroundHit turns a character's ground-search fields into the LastCollision that the overlay
 * takes.
 */
#include "DebugOverlay.h"

#include <characters/ai/WanderBehaviour.h>

#include <engine/level/Level.h>
#include <engine/view/Camera.h>

namespace {

constexpr uint32_t kPlayerSphere = 0xFF00FF;
constexpr uint32_t kNpcSphere = 0xFFFF00;
constexpr uint32_t kInteractionIdle = 0x0000FF;
constexpr uint32_t kInteractionBusy = 0x00FFFF;

void drawCollisionShapes(const DebugOverlayScene& scene) {
    const Camera& camera = scene.camera;
    const CharacterObject& player = scene.player;
    loadBoneTransform(player, camera);
    const eastl::vector<Joint>& joints = player.model.joints;
    // Bones are drawn from the root joint down through its first child; an empty skeleton draws
    // none.
    if (!joints.empty()) drawDebugBones(joints, player, 0, joints[0].firstChild);

    drawDebugLevelShapes(camera, scene.level);

    drawDebugSphere(camera, Sphere{player.sphereCentre, player.sphereRadius}, kPlayerSphere);
    for (const CharacterObject& npc : scene.npcs) drawDebugSphere(camera, Sphere{npc.sphereCentre, npc.sphereRadius}, kNpcSphere);
    // The interaction sphere takes the idle colour only while no NPC is targeted and no trigger is
    // current; either one being set switches it.
    const bool idle = scene.targetedNpc == -1 && scene.currentTrigger == -1;
    drawDebugSphere(camera, Sphere{player.upperCentre, player.upperRadius}, idle ? kInteractionIdle : kInteractionBusy);
}

void drawWanderArea(const Camera& camera, const CharacterObject& npc, const WanderBehaviour& wander) {
    if (wander.useBox)
        drawDebugShape(camera, wander.box(), kDebugRed);
    else
        drawDebugCircle(camera, wander.centre(), wander.radius(), kDebugRed);
    if (wander.walking) drawDebugSegment(camera, npc.position, npc.target, kDebugGreen);
}

void drawAiAreas(const DebugOverlayScene& scene) {
    for (const CharacterObject& npc : scene.npcs) {
        // Inactive NPCs, and those with no behaviour, have no area to draw.
        if (!npc.active || !npc.behaviour) continue;
        // Behaviours are told apart by name.
        if (npc.behaviour->getName() != StringHash{WanderBehaviour::kName}) continue;
        // This cast is reached only after the name check, so it only ever sees behaviours that
        // report WanderBehaviour::kName.
        drawWanderArea(scene.camera, npc, static_cast<const WanderBehaviour&>(*npc.behaviour));
    }
}

}  // namespace

void drawDebugOverlay(const DebugOverlayScene& scene) {
    drawDebugLabels(scene.camera, scene.level, scene.font);
    if (scene.collisionDraw) drawCollisionShapes(scene);
    const CharacterObject& player = scene.player;
    drawDebugCollisionFaces(scene.camera, scene.level, scene.lastCollision,
                            [&player](const GridPartition& partition, const StaticObject& object) {
                                return player.getSphereCells(partition, object.position, object.yaw);
                            });
    drawAiAreas(scene);
}

LastCollision lastGroundHit(const CharacterObject& character) {
    LastCollision hit;
    // A negative object or face index means the last search ended on a collider, the floor or
    // nothing; the default LastCollision is returned then.
    if (character.groundObject < 0 || character.groundFace < 0) return hit;
    hit.objectIndex = character.groundObject;
    hit.faceIndex = character.groundFace;
    hit.triangle = character.groundFaceIsTriangle != 0;
    hit.point = character.groundHit;
    return hit;
}
