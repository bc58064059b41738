// Model objects and characters drawn part by part: each enabled part's mesh
// is put in front of the camera through the GTE and handed to the model mesh
// draw the fog state selects.
#include "MeshFaces.h"
#include "ModelMeshDraw.h"

#include <engine/model/CharacterBody.h>
#include <engine/model/ModelInstance.h>
#include <engine/model/ModelObject.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/packets/PacketGroup.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/view/GteLoad.h>
#include <engine/view/ObjectCulling.h>

#include <pc/gte/Gte.h>

#include <algorithm>

using namespace gpuprim;

namespace {
// The fog quad reaches past the meshes' screen box, more below the feet.
constexpr int16_t kFogMarginX = 20, kFogMarginTop = 10, kFogMarginBottom = 40;
constexpr gp0::DrawModeWord kFogQuadMode = gp0::DrawModeWord{}.with(gp0::SemiTransparency::Add).dithered();
static_assert(kFogQuadMode.raw == 0x220);

// RT and TR for a part whose world transform is (rotation, position).
void loadPartTransform(const Matrix33& rotation, const psyqo::Vec3& position, const Camera& camera) {
    camera.loadRotation();
    Matrix33 view;
    Matrix33::multiply(rotation, view);
    gteSetVertex(0, position - camera.position);
    gteRotate(0);
    gteTranslationFromIr();
    gteLoadRotation(view);
    gteClearV0();
}

// The fog over a character in overlay mode, so that it takes the fog colour
// like the level around it. A character that drew nothing gets none: its
// screen box would still be the reset one, turned inside out over the screen.
void drawOverlayFogQuad() {
    MeshScreenBounds& b = meshScreenBounds;
    if (b.minX > b.maxX || b.minY > b.maxY) return;
    meshNearestDepth -= 1;
    b.minX = int16_t(b.minX - kFogMarginX);
    b.minY = int16_t(b.minY - kFogMarginTop);
    b.maxX = int16_t(b.maxX + kFogMarginX);
    b.maxY = int16_t(b.maxY + kFogMarginBottom);
    const uint32_t c =
        meshfaces::depthCue(fogOverlayColor, int16_t(meshfaces::kFullCue - (meshNearestIr0 - fogDepthOffset)));

    PacketGroup group(currentPrimitiveBuffer());
    group.addWord(drawMode(kFogQuadMode));
    group.addWord(kMaskSetAndCheck);
    if (auto* q = group.add<gpuprim::GouraudQuad>())
        *q = {command(gpuprim::GouraudQuad::kCode, c) | kSemiTransparent,
              xy(b.minX, b.minY),
              c,
              xy(b.maxX, b.minY),
              c,
              xy(b.minX, b.maxY),
              c,
              xy(b.maxX, b.maxY)};
    group.addWord(kMaskOff);
    group.insert(currentOrderingTable(), std::clamp(int32_t(meshNearestDepth), 0, OrderingTable::kMaxDepth));
}
}  // namespace

void ModelObject::draw(const ModelInstance& instance, const Camera& camera) const {
    if (cullObject(*this, camera)) return;
    loadTransform(camera, true);
    for (const ModelPart& part : instance.parts) {
        if (!part.enabled || !part.mesh) continue;
        drawModelMesh(*part.mesh, part.mesh->vertices, part.semiTransparent, 0);
    }
}

void CharacterBody::draw(const Camera& camera) const {
    const bool overlay = currentFogDraw() == FogDraw::Overlay;
    resetMeshStatistics(overlay);
    if (model.joints.empty()) {
        ModelObject::draw(model, camera);
    } else {
        for (const ModelPart& part : model.parts) {
            if (!part.enabled || !part.mesh) continue;
            const Mesh& mesh = *part.mesh;
            if (part.vertexCopy.empty()) {
                // A rigid part hangs from its joint's pose; a joint the
                // character has no pose for leaves the part undrawn.
                if (mesh.joint >= poses.size()) continue;
                const Transform& pose = poses[mesh.joint];
                gteLoadRotation(rotation);
                Matrix33 worldRotation;
                Matrix33::multiply(pose.rotation, worldRotation);
                gteSetVertex(0, pose.position);
                gteRotate(0);
                const psyqo::Vec3 worldPosition = psyqo::Vec3::fromRaw(gte.IR[1], gte.IR[2], gte.IR[3]) + position;
                loadPartTransform(worldRotation, worldPosition, camera);
                drawModelMesh(mesh, mesh.vertices, semiTransparent, cullMode);
            } else {
                loadPartTransform(rotation, position, camera);
                drawModelMesh(mesh, part.vertexCopy, semiTransparent, cullMode);
            }
        }
    }
    if (overlay) drawOverlayFogQuad();
}
