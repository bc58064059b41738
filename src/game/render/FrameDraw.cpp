// Game::render: one frame of the level as the player sees it, background
// first, then the level, its characters and effects sorted through the
// ordering table, then the full-screen effects and overlays on top.
#include <game/Game.h>

#include "Background.h"
#include "BlockFaces.h"
#include "DebugText.h"
#include "LightHalos.h"
#include "ScreenPackets.h"
#include "ShadowPlacement.h"

#include <characters/debug/DebugOverlay.h>
#include <engine/draw/LevelMeshDraw.h>
#include <engine/draw/ModelMeshDraw.h>
#include <engine/view/Fog.h>
#include <engine/view/GteLoad.h>
#include <engine/view/ObjectCulling.h>
#include <game/overlays/IrisMask.h>
#include <game/overlays/ScreenTints.h>
#include <game/overlays/SparkleRingDraw.h>
#include <game/camera/FirstPerson.h>

namespace {

// While "fpsMove" carries the camera into the player's head, the player
// stays drawn until the camera is this close (squared, 4.12).
constexpr int32_t kFirstPersonHideDistance = 81;
// Depth offset that `drawChair` puts in `fogDepthOffset` while the chair is drawn.
constexpr int32_t kChairFogOffset = -200;
// The capture effect's first growing frame draws the scene aside: draw area
// (704, 0)..(1023, 239), offset (704, 0).
constexpr gpuprim::DrawEnvironment kCaptureEnvironment = gpuprim::DrawEnvironment::make(
    kCaptureAreaX, kCaptureAreaY, kCaptureAreaX + screen::kWidth - 1, kCaptureAreaY + screen::kHeight - 1,
    kCaptureAreaX, kCaptureAreaY);
// Checks the packed command words at compile time, so changing the capture area constants breaks
// the build unless these words are updated too.
static_assert(kCaptureEnvironment.topLeft == 0xE30002C0 && kCaptureEnvironment.bottomRight == 0xE403BFFF &&
              kCaptureEnvironment.offset == 0xE50002C0);

// Compared with the level's id to pick the block-world shadow placement in `renderCharacters`.
const uint32_t kBlockWorld = hashName("korum_bw");

// Static objects of one pass: the unrotated ones keep the camera rotation
// the frame loaded, the rotated ones load their own.
void drawStaticObjects(const Level& level, const Camera& camera, bool rotated) {
    for (const StaticObject& object : level.staticObjects) {
        // Block objects are skipped here because they are drawn later through `drawBlockObject`;
        // so are disabled parts and parts without a mesh.
        if (object.isBlockObject() || !object.part.enabled || !object.part.mesh) continue;
        // An object with pitch and yaw both 0 belongs to the unrotated pass, any other to the
        // rotated pass, so each object is drawn in exactly one pass.
        if ((object.pitch != 0 || object.yaw != 0) != rotated) continue;
        if (cullObject(object, camera)) continue;
        object.loadTransform(camera, rotated);
        drawLevelPart(object.part);
    }
}

// The chair the seated player rides: drawn as a model, untinted by the
// level's fog colour and pulled nearer in depth cue.
void drawChair(const StaticObject& chair, const Camera& camera) {
    if (!chair.part.mesh) return;
    // The three fog globals are saved after the only early return, so every path that changes them
    // also restores them and later draws keep the level's fog.
    const uint32_t savedColour = fogColor;
    const int32_t savedOffset = fogDepthOffset;
    const int32_t savedBias = fogColorBias;
    fogColor = 0;
    fogDepthOffset = kChairFogOffset;
    fogColorBias = 0;
    if (!cullObject(chair, camera)) {
        chair.loadTransform(camera, true);
        const ModelPart& part = chair.part;
        // The part's own vertex copy is used when it has one; otherwise the mesh's vertices are
        // drawn.
        if (part.enabled)
            drawModelMesh(*part.mesh, part.vertexCopy.empty() ? part.mesh->vertices : part.vertexCopy,
                          part.semiTransparent, 0);
    }
    fogColor = savedColour;
    fogDepthOffset = savedOffset;
    fogColorBias = savedBias;
}

}  // namespace

// With `resetArena` false, the primitive buffer keeps the packets already in it and this frame's
// packets follow them.
void Game::render(bool resetArena) {
    reloadFogDepthCue();
    if (resetArena) currentPrimitiveBuffer().reset();
    // The capture draw environment is chained only while the capture is neither shrinking nor
    // taken.
    if (!capture.shrinking && !capture.taken) screen::chainPacket(kCaptureEnvironment);
    screen::chainWord(screen::kDrawModeDithered);
    screen::chainWord(screen::kMaskOff);

    // The background projects with this frame's camera.
    camera.loadRotation();
    // `drawSky` and `drawStars` need the camera rotation loaded and V0 zeroed.
    gteClearV0();
    // Overlay fog replaces the clear, the sky and the stars with the flat fog colour.
    const bool overlayFog = currentFogDraw() == FogDraw::Overlay;
    if (overlayFog) {
        drawFogBackground(fogOverlayColor);
    } else {
        screen::chainClear(0);
        if (sky.bandCount != 0) drawSky(camera, sky.topColor, sky.bands, sky.bandCount);
        if (sky.starState != 0 && !sky.stars.empty()) drawStars(camera, sky.stars);
    }
    screen::chainWord(screen::kDrawModeDitheredSubtractive);

    // The unrotated objects use this rotation. The halos come between the two passes because they
    // overwrite the translation and clear V0, and each rotated object loads its own transform
    // anyway.
    camera.loadRotation();
    drawStaticObjects(level, camera, false);
    for (const Light& light : level.lights) drawLightHalo(light, camera);
    drawStaticObjects(level, camera, true);

    // Reloaded because the rotated pass leaves its own matrix behind. A block object whose mesh
    // index is past the block mesh list is skipped.
    camera.loadRotation();
    for (const StaticObject& object : level.staticObjects)
        if (object.isBlockObject() && object.blockMeshIndex < level.blockMeshes.size())
            drawBlockObject(object, level.blockMeshes[object.blockMeshIndex], camera);

    renderCharacters();

    // Billboards and particles are drawn with the plain camera rotation and a zero V0.
    camera.loadRotation();
    gteClearV0();
    for (const Billboard& billboard : level.billboards) {
        if (billboard.typeIndex >= level.billboardTypes.size()) continue;
        const BillboardType& type = level.billboardTypes[billboard.typeIndex];
        camera.drawBillboard(type.tpage, type.clut, billboard.position, billboard.width, billboard.height, type.texU0,
                             type.texV0, type.texU1, type.texV1, type.flags & BillboardType::kCentred, 0x808080);
    }
    for (const Particle& particle : particles) {
        // Particles with a negative type index or one past the type list are skipped.
        if (particle.typeIndex < 0 || size_t(particle.typeIndex) >= particleTypes.size()) continue;
        const ParticleType& type = particleTypes[size_t(particle.typeIndex)];
        camera.drawParticle(type.tpage, type.clut, particle.position, Fixed::fromRaw(particle.width),
                            Fixed::fromRaw(particle.height), type.u0, type.v0, type.u1, type.v1, particle.flags != 0,
                            particle.colour);
    }
    if (levelScript) levelScript->draw();
    // The ordering table is chained here, after the background and before the tints, so everything
    // inserted above it draws between the two.
    framePackets->chainCurrentTable(psxGpu);

    // The subtractive tint is drawn before the additive one.
    drawScreenTint(sky.subtractTint, false);
    drawScreenTint(sky.addTint, true);
    if (screenFade.level != 0) drawScreenFade();
    if (flashLevel != 0) drawFlash(flashLevel);
    // Plain draw mode covers the iris mask, the overlays and the debug text that follow.
    screen::chainWord(screen::kDrawModePlain);
    if (iris.radius.raw() != kNoIris) {
        const IrisCentre centre = irisCentre(iris);
        drawIrisMask(centre.x, centre.y, iris.radius.raw());
    }
    // The sparkle ring is drawn only while visible and before its time reaches its duration; it
    // needs the rotation and V0 reset again.
    if (sparkleRing.visible && sparkleRing.time < sparkleRing.duration) {
        camera.loadRotation();
        gteClearV0();
        drawSparkleRing(sparkleRing, camera, player.position);
    }
    // Overlays are hidden while the free camera is active.
    if (!freeCameraActive) drawOverlays();
    if (photoMode.active && photoMode.captionShown) drawPhotoCaption();
    if (debugOverlayEnabled) {
        // Uses the debug font when one is set and otherwise the game's own font.
        const DebugOverlayScene scene{camera, defaultFont ? *defaultFont : font, level, player,
                                      eastl::span<const CharacterObject>(characters.data(), characters.size()),
                                      targetedNpc, currentInteractionTrigger, lastGroundHit(player), true};
        drawDebugOverlay(scene);
    }
    if (debugTextEnabled) drawDebugText();
    // The frame ends with the mask bit off.
    screen::chainWord(screen::kMaskOff);
}

void Game::renderCharacters() {
    const bool fpsTransition = Game::isActionListPlaying(kFirstPersonMoveList);
    // During the first-person move the player stays drawn until the squared distance drops to 81
    // or less, so a distance of 100 still draws her. Otherwise she is hidden whenever first person
    // is active.
    const bool playerDrawn = fpsTransition
                                 ? distanceSquared(camera.position, player.position).raw() > kFirstPersonHideDistance
                                 : !firstPersonActive;
    camera.loadRotation();
    if (playerDrawn) {
        if (!cullObject(player, camera)) player.draw(camera);
        // The chair is drawn only together with the player, so it disappears with her in first
        // person.
        if (player.seated) drawChair(chairObject, camera);
    }
    // Overlay fog skips the player's shadow; the NPC shadows below are drawn in every fog mode.
    if (currentFogDraw() != FogDraw::Overlay) {
        const ShadowPlacement shadow =
            playerShadow(player.rotation, player.position, player.grounded, player.groundDistance, playerTransformed,
                         level.id.hash == kBlockWorld, meshNearestDepth, meshFarthestDepth);
        camera.drawShadow(shadow.position, shadow.radius, shadow.depth);
    }
    for (const CharacterObject& npc : characters) {
        if (!npc.active) continue;
        // The camera rotation is loaded again before each NPC is culled and drawn.
        camera.loadRotation();
        if (!cullObject(npc, camera)) npc.draw(camera);
        camera.drawShadow(npc.position, kNpcShadowRadius, npcShadowDepth(meshFarthestDepth));
    }
}
