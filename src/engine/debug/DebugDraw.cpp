/*
 * Debug overlays drawn through the GTE and chained into the current primitive buffer: level
 * labels, collider and trigger boxes, collision grid faces, circles, segments, spheres and
 * skeleton bones. The 3D helpers first load the GTE rotation (RT) and translation (TR) so that
 * short vectors relative to a point project correctly; line3D then projects vertex pairs with RTPT
 * and chains a line. placeAt puts the point's camera offset through the 16-bit GTE, so several
 * entry points check differenceFitsShort first, while placeAtFar does that step in integer maths
 * for any distance.
 */
#include "DebugDraw.h"

#include <engine/view/Camera.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/view/GteLoad.h>
#include <engine/level/Level.h>
#include <engine/draw2d/TextDraw.h>
#include <engine/model/CharacterBody.h>

#include <pc/gte/Gte.h>
#include <pc/gpu/PsxGpu.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

using namespace gpuprim;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kColliderColour = 0xFFFF80;
// Trigger colours; triggerColour makes an inside trigger green whatever its type.
constexpr uint32_t kTriggerInside = 0x40FF40;
constexpr uint32_t kTriggerInteract = 0x8080FF;
constexpr uint32_t kTriggerOther = 0x80FFFF;
constexpr uint32_t kBoneMarked = 0xFFFFFF;
constexpr uint32_t kBone = 0x80FFFF;

// Labels whose raw squared distance from the camera exceeds this are skipped.
constexpr int64_t kLabelRange = 0xFFFF;
// Labels whose top-left corner lands outside this range on either axis are skipped.
constexpr int32_t kLabelScreenMin = -256, kLabelScreenMax = 512;
// Start values for measure's bounds, so the first glyph replaces them; a text with no glyphs, such
// as one that is only newlines, measures -2000 by -2000.
constexpr int32_t kMeasureStart = 1000;
// Length along +Y of the bone drawn for a joint without a child.
constexpr int16_t kBoneStub = 51;
// Both the sphere and the circle sweep the same 2048 angle units: 32 by 64, and 16 by 128.
constexpr int kSphereSegments = 32;
constexpr Angle kSphereStep = 64;
constexpr int kCircleSegments = 16;
constexpr Angle kCircleStep = 128;

// Each axis of a-b must fit kGteShortRange; the subtraction is done in 64 bits so it cannot
// overflow.
bool differenceFitsShort(const psyqo::Vec3& a, const psyqo::Vec3& b) {
    return std::llabs(int64_t(a.x.raw()) - b.x.raw()) <= kGteShortRange &&
           std::llabs(int64_t(a.y.raw()) - b.y.raw()) <= kGteShortRange &&
           std::llabs(int64_t(a.z.raw()) - b.z.raw()) <= kGteShortRange;
}

// Copies body into a packet from the current primitive buffer and links its header into the GPU
// chain; when the buffer is full it returns null and nothing is drawn.
template <class Body>
Body* chained(Body body) {
    auto* p = currentPrimitiveBuffer().allocate<Body>();
    if (!p) return nullptr;
    p->body = body;
    gpu->chain(&p->header);
    return &p->body;
}

void line(uint32_t a, uint32_t b, uint32_t colour) { chained(Line{command(Line::kCode, colour), a, b}); }

// Two points of the space RT and TR hold, projected by one RTPT.
void line3D(const ShortVector& a, const ShortVector& b, uint32_t colour) {
    gteSetVertex(0, a);
    gteSetVertex(1, b);
    gte.rtpt();
    line(gteScreenXy(0), gteScreenXy(1), colour);
    gteClearV0();
}

// Keeps only the low 16 bits of each raw component, so callers pass small offsets.
ShortVector shortOf(const psyqo::Vec3& v) { return {int16_t(v.x.raw()), int16_t(v.y.raw()), int16_t(v.z.raw())}; }

// RT = camera rotation, TR = camera-space position of a world point within
// 16-bit reach of the camera.
void placeAt(const Camera& camera, const psyqo::Vec3& point) {
    camera.loadRotation();
    gteSetVertex(0, point - camera.position);
    // The camera-rotated offset left in IR becomes TR.
    gteRotate(0);
    gteTranslationFromIr();
    gteClearV0();
}

// The same for any world point, in integer maths.
void placeAtFar(const Camera& camera, const psyqo::Vec3& point) {
    camera.loadRotation();
    psyqo::Vec3 view;
    // Rotated on the CPU at full width, so far points are not cut to 16 bits.
    Matrix33::transform(camera.rotation, point - camera.position, view);
    gteLoadTranslation(view.x.raw(), view.y.raw(), view.z.raw());
}

// The twelve edges of the box (0, 0, 0)-(sx, sy, sz) moved by `base`: the
// bottom rectangle first, then (when it has height) the uprights and the top.
void boxEdges(const ShortVector& base, int16_t sx, int16_t sy, int16_t sz, uint32_t colour) {
    auto p = [&](int16_t x, int16_t y, int16_t z) {
        return ShortVector{int16_t(base.x + x), int16_t(base.y + y), int16_t(base.z + z)};
    };
    line3D(p(0, 0, 0), p(0, 0, sz), colour);
    line3D(p(0, 0, 0), p(sx, 0, 0), colour);
    line3D(p(sx, 0, 0), p(sx, 0, sz), colour);
    line3D(p(0, 0, sz), p(sx, 0, sz), colour);
    if (sy == 0) return;
    line3D(p(0, 0, 0), p(0, sy, 0), colour);
    line3D(p(sx, 0, 0), p(sx, sy, 0), colour);
    line3D(p(0, 0, sz), p(0, sy, sz), colour);
    line3D(p(sx, 0, sz), p(sx, sy, sz), colour);
    line3D(p(0, sy, 0), p(0, sy, sz), colour);
    line3D(p(0, sy, 0), p(sx, sy, 0), colour);
    line3D(p(sx, sy, 0), p(sx, sy, sz), colour);
    line3D(p(0, sy, sz), p(sx, sy, sz), colour);
}

struct TextBox {
    int32_t width;
    int32_t height;
};

// The glyph bounding box of the text: each line's baseline is (line+1)*lineHeight, a glyph sits at
// pen+xOffset and is raised by yOffset, the pen moves by advance, and a newline resets it.
TextBox measure(const eastl::string& text, const Font& font) {
    int32_t minX = kMeasureStart, minY = kMeasureStart, maxX = -kMeasureStart, maxY = -kMeasureStart;
    int32_t line = 0, pen = 0;
    for (char ch : text) {
        if (ch == '\n') {
            pen = 0;
            ++line;
            continue;
        }
        // Indexed by the unsigned byte, so characters above 127 do not index negatively.
        const Glyph& g = font.glyphs[uint8_t(ch)];
        const int32_t x = pen + g.xOffset;
        const int32_t y = (line + 1) * font.lineHeight - g.yOffset;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + g.width);
        maxY = std::max(maxY, y + g.height);
        pen += g.advance;
    }
    return {maxX - minX, maxY - minY};
}

void drawCollider(const Camera& camera, const Collider& collider) {
    // Unrotated colliders go through drawDebugShape, which also skips those too far for 16-bit
    // offsets.
    if (collider.angle == 0) {
        drawDebugShape(camera, {collider.position + collider.boxMin, collider.position + collider.boxMax},
                       kColliderColour);
        return;
    }
    const int32_t c = fixedCos(collider.angle), s = fixedSin(collider.angle);
    // A rotation about Y by the collider angle, with 4096 as 1.0.
    const Matrix33 turn{{c, 0, s, 0, 4096, 0, -s, 0, c}};
    camera.loadRotation();
    Matrix33 view;
    // Combined with the camera rotation loaded just before, view becomes RT, so box corners turn
    // with the collider as well as the camera.
    Matrix33::multiply(turn, view);
    psyqo::Vec3 placed;
    // The collider position goes into camera space in integer maths, as in placeAtFar; the box
    // offsets from it must still fit 16 bits.
    Matrix33::transform(camera.rotation, collider.position - camera.position, placed);
    gteLoadRotation(view);
    gteLoadTranslation(placed.x.raw(), placed.y.raw(), placed.z.raw());
    const psyqo::Vec3 size = collider.boxMax - collider.boxMin;
    boxEdges(shortOf(collider.boxMin), int16_t(size.x.raw()), int16_t(size.y.raw()), int16_t(size.z.raw()),
             kColliderColour);
}

uint32_t triggerColour(const Trigger& trigger) {
    if (trigger.isInside) return kTriggerInside;
    return trigger.type == Trigger::Interact ? kTriggerInteract : kTriggerOther;
}

// The faces of one grid cell, the one last hit in green.
void drawCellFaces(const Mesh& mesh, const GridPartition& partition, const GridCell& cell, bool lastHitObject,
                   const LastCollision& hit) {
    const auto& vertices = mesh.vertices;
    const auto& faces = partition.faceIndices;
    auto colourOf = [&](uint16_t face, bool triangle) {
        return lastHitObject && hit.triangle == triangle && hit.faceIndex == face ? kDebugGreen : kDebugRed;
    };
    // The cell's triangles are a slice of faceIndices, each index picking three consecutive
    // vertices; slice entries past faceIndices and faces past the vertex array are skipped.
    for (size_t i = cell.triangleStart; i < size_t(cell.triangleStart) + cell.triangleCount && i < faces.size(); ++i) {
        const size_t base = size_t(faces[i]) * 3;
        if (base + 2 >= vertices.size()) continue;
        const uint32_t colour = colourOf(faces[i], true);
        line3D(vertices[base], vertices[base + 1], colour);
        line3D(vertices[base + 1], vertices[base + 2], colour);
        line3D(vertices[base + 2], vertices[base], colour);
    }
    for (size_t i = cell.quadStart; i < size_t(cell.quadStart) + cell.quadCount && i < faces.size(); ++i) {
        // Quad vertices follow every triangle vertex: with 2 textured triangles and quad face 1,
        // base is 2*3 + 1*4 = 10.
        const size_t base = mesh.texturedTriangles.size() * 3 + size_t(faces[i]) * 4;
        if (base + 3 >= vertices.size()) continue;
        const uint32_t colour = colourOf(faces[i], false);
        const ShortVector* q = &vertices[base];
        // The outline runs 0-1-3-2, then the 1-2 diagonal is added.
        line3D(q[0], q[1], colour);
        line3D(q[1], q[3], colour);
        line3D(q[3], q[2], colour);
        line3D(q[2], q[0], colour);
        line3D(q[1], q[2], colour);
    }
}

void bones(const eastl::vector<Joint>& joints, const CharacterBody& character, uint8_t jointIndex, uint8_t firstChild,
           size_t depth) {
    // The reader makes the links a tree; the depth bound keeps a broken one finite.
    if (jointIndex >= joints.size() || depth > joints.size()) return;
    const Joint& joint = joints[jointIndex];
    // The joint's pose is looked up by joint.index; a pose out of range ends this branch.
    if (joint.index >= character.poses.size()) return;
    const Transform& pose = character.poses[joint.index];
    // The pose rotation goes to LLM and its position to BK, and the two MVMVA calls below use them
    // on V0.
    for (size_t i = 0; i < 9; ++i) gte.LLM[i] = int16_t(pose.rotation.m[i]);
    gte.BK = {pose.position.x.raw(), pose.position.y.raw(), pose.position.z.raw()};
    gteClearV0();
    // With V0 zeroed, this gives the pose origin, the bone's start.
    gte.mvmva(1, 0, 1, true, false);
    const ShortVector start{gte.IR[1], gte.IR[2], gte.IR[3]};
    // The bone ends at the first child's position, or at a stub of kBoneStub along +Y when there
    // is none.
    if (firstChild != Joint::kNone && firstChild < joints.size())
        gteSetVertex(0, joints[firstChild].position);
    else
        gteSetVertex(0, 0, kBoneStub, 0);
    gte.mvmva(1, 0, 1, true, false);
    const ShortVector end{gte.IR[1], gte.IR[2], gte.IR[3]};
    line3D(start, end, joint.index == character.model.flag ? kBoneMarked : kBone);

    // Caps the sibling walk as well, so a looping sibling chain still ends.
    size_t visited = 0;
    for (uint8_t child = firstChild; child != Joint::kNone && child < joints.size() && visited <= joints.size();
         child = joints[child].nextSibling, ++visited)
        bones(joints, character, child, joints[child].firstChild, depth + 1);
}

}  // namespace

// Both points are relative to the RT and TR loaded last, and are cut to 16 bits.
void drawLine3D(const psyqo::Vec3& a, const psyqo::Vec3& b, const uint32_t& colour) {
    line3D(shortOf(a), shortOf(b), colour);
}

void drawDebugLabels(const Camera& camera, const Level& level, const Font& font) {
    // The camera rotation is loaded once for every label.
    camera.loadRotation();
    gteClearV0();
    for (const LevelText& label : level.texts) {
        if (label.text.empty()) continue;
        if (distanceSquared(label.position, camera.position).raw() > kLabelRange) continue;
        // An offset the 16-bit projection cannot hold would land mirrored.
        if (!differenceFitsShort(label.position, camera.position)) continue;
        uint32_t screen = 0;
        camera.project(label.position, screen);
        const TextBox box = measure(label.text, font);
        // Centred on the projected point horizontally, with the text's bottom at it.
        const int32_t x = xOf(screen) - box.width / 2;
        const int32_t y = yOf(screen) - box.height;
        if (x < kLabelScreenMin || x > kLabelScreenMax || y < kLabelScreenMin || y > kLabelScreenMax) continue;
        drawTextWithTPage(currentPrimitiveBuffer(), *gpu, label.text.data(), label.text.size(), xy(x, y), kWhite,
                          font);
    }
}

void drawDebugLevelShapes(const Camera& camera, const Level& level) {
    for (const Collider& collider : level.colliders)
        if (collider.active) drawCollider(camera, collider);
    for (const Trigger& trigger : level.triggers)
        drawDebugShape(camera, {trigger.boxMin, trigger.boxMax}, triggerColour(trigger));
}

void drawDebugCollisionFaces(const Camera& camera, const Level& level, const LastCollision& hit,
                             const CellsCovered& cellsCovered) {
    for (size_t i = 0; i < level.staticObjects.size(); ++i) {
        const StaticObject& object = level.staticObjects[i];
        // Block objects and objects without a mesh have no grid faces.
        if (object.isBlockObject() || !object.part.mesh) continue;
        const Mesh& mesh = *object.part.mesh;
        // A negative or out-of-range partition index means the mesh has no grid.
        if (mesh.gridPartition < 0 || size_t(mesh.gridPartition) >= level.gridPartitions.size()) continue;
        const GridPartition& partition = level.gridPartitions[size_t(mesh.gridPartition)];
        const ColliderSpan span = cellsCovered(partition, object);
        // An empty span covers no cells.
        if (span.x1 < span.x0 || span.z1 < span.z0) continue;
        const bool lastHit = hit.objectIndex >= 0 && size_t(hit.objectIndex) == i;
        for (int32_t x = span.x0; x <= span.x1; ++x)
            for (int32_t z = span.z0; z <= span.z1; ++z) {
                loadBoneTransform(object, camera);
                if (lastHit) {
                    gteSetVertex(0, hit.point);
                    gte.rtps();
                    // RTPS leaves the projected point in screen slot 2; the hit point is redrawn
                    // on each covered cell.
                    chained(Dot{command(Dot::kCode, kDebugRed), gteScreenXy(2)});
                    gteClearV0();
                }
                // Cells missing from the map hold no faces.
                const auto cell = partition.cells.find(GridPartition::cellKey(int16_t(x), int16_t(z)));
                if (cell != partition.cells.end()) drawCellFaces(mesh, partition, cell->second, lastHit, hit);
            }
    }
}

void drawDebugCircle(const Camera& camera, const psyqo::Vec3& centre, Fixed radius, uint32_t colour) {
    if (!differenceFitsShort(centre, camera.position)) return;
    placeAt(camera, centre);
    const int64_t r = radius.raw();
    // Rim points lie on the XZ plane around the centre; for example, radius 4096 at angle 0 gives
    // (0, 0, 4096).
    auto rim = [r](Angle a) {
        return ShortVector{int16_t(r * fixedSin(a) / 4096), 0, int16_t(r * fixedCos(a) / 4096)};
    };
    for (int i = 0; i < kCircleSegments; ++i) line3D(rim(i * kCircleStep), rim((i + 1) * kCircleStep), colour);
}

void drawDebugSegment(const Camera& camera, const psyqo::Vec3& from, const psyqo::Vec3& to, uint32_t colour) {
    // The segment's start may be anywhere, but to-from must fit 16 bits.
    placeAtFar(camera, from);
    line3D({}, shortOf(to - from), colour);
}

void drawDebugBones(const eastl::vector<Joint>& joints, const CharacterBody& character, uint8_t joint,
                    uint8_t firstChild) {
    bones(joints, character, joint, firstChild, 0);
}

void drawDebugSphere(const Camera& camera, const Sphere& sphere, uint32_t colour) {
    placeAt(camera, sphere.centre);
    gte.rtps();
    // SZ[3] is the depth of the projected centre; depth zero is not drawn, which also keeps the
    // division below from dividing by zero.
    const uint32_t depth = gte.SZ[3];
    if (depth == 0) return;
    const GteXy centre = gte.SXY[2];
    const int64_t hr = int64_t(gte.H) * sphere.radius.raw();
    // Screen radius scaled by 4096, with division on the magnitude: H 256, radius 1024 and depth
    // 4096 give 262144, which offset turns into 64 pixels at a trig value of 4096.
    const int64_t t = (hr < 0 ? -1 : 1) * (std::llabs(hr) * 4096 / depth);
    auto offset = [t](int32_t trig) {
        const int64_t v = t * trig / 4096;
        // Rounds to the nearest pixel, with halves going away from zero.
        return int16_t(v >= 0 ? (v + 2048) / 4096 : (v - 2048) / 4096);
    };
    auto rim = [&](Angle a) {
        return xy(int16_t(centre.x + offset(fixedCos(a))), int16_t(centre.y + offset(fixedSin(a))));
    };
    chained(Word{drawMode(gp0::DrawModeWord{})});
    const uint32_t middle = xy(centre.x, centre.y);
    // A fan of semi-transparent flat triangles from the centre to the rim.
    for (int i = 0; i < kSphereSegments; ++i)
        chained(FlatTriangle{command(FlatTriangle::kCode, colour) | kSemiTransparent, middle, rim(i * kSphereStep),
                             rim((i + 1) * kSphereStep)});
}

void drawDebugShape(const Camera& camera, const Aabb& box, uint32_t colour) {
    // Only box.min is checked against the camera; the edges are offsets from it and must fit 16
    // bits.
    if (!differenceFitsShort(box.min, camera.position)) return;
    placeAt(camera, box.min);
    const psyqo::Vec3 size = box.max - box.min;
    boxEdges({}, int16_t(size.x.raw()), int16_t(size.y.raw()), int16_t(size.z.raw()), colour);
}

// Formats into the menu's reused line buffer, draws it white, and returns what drawEntry returns.
bool debugPrintLine(DebugMenu& menu, const char* format, ...) {
    va_list args;
    va_start(args, format);
    menu.lineBuffer.clear();
    menu.lineBuffer.append_vsprintf(format, args);
    va_end(args);
    return menu.drawEntry(menu.lineBuffer.data(), menu.lineBuffer.size(), DebugMenu::kWhite);
}
