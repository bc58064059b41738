// What the level sweep expects to see of a room open to the sky, drawn by
// the test's own geometry rather than the game's: where on the screen the
// faces of the room's walls, railing and floors lie (its shell, read from
// the level's meshes), and where a box given by the test puts its walls and
// floor whatever the meshes say. A background pixel deep inside either is a
// face that should have been drawn and was not.
#pragma once

#include <engine/draw/MeshFaces.h>
#include <engine/level/Level.h>
#include <engine/math/Matrix33.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace roomshell {

enum class Side { None, North, South };

// A room as it is meant to be: the inner faces of its walls (world x and
// z), how high they stand above its floor (at height 0), and the stretch of
// one side left open.
struct Outline {
    int32_t x0, z0, x1, z1;
    int32_t height;
    Side openSide;
    int32_t open0, open1;
};

// One face in world space: its corners in order round it.
struct Face {
    std::array<std::array<double, 3>, 4> corners;
    int count;
    bool doubleSided;
};

// The camera of the drawn frame and the screen it drew.
struct View {
    std::array<double, 3> eye;
    Matrix33 rotation;
    double h;
    int width, height;
    // Faces farther than this (in view depth) need not show.
    double farthest;

    // The world direction of the ray through screen point (x, y): the view
    // rows weighted by the point's offset and the projection distance.
    std::array<double, 3> ray(double x, double y) const {
        const double vx = x - width / 2, vy = y - height / 2;
        std::array<double, 3> d;
        for (int axis = 0; axis < 3; ++axis)
            d[axis] = vx * rotation.at(0, axis) + vy * rotation.at(1, axis) + h * rotation.at(2, axis);
        return d;
    }
    std::array<double, 3> toView(const std::array<double, 3>& p) const {
        std::array<double, 3> v;
        for (int row = 0; row < 3; ++row)
            v[row] = (rotation.at(row, 0) * (p[0] - eye[0]) + rotation.at(row, 1) * (p[1] - eye[1]) +
                      rotation.at(row, 2) * (p[2] - eye[2])) /
                     4096.0;
        return v;
    }
};

// A face nearer than this (in view depth) is behind the near plane.
inline constexpr double kNear = 16;
// How far inside what is expected a background pixel must lie to count:
// the game's corners land on whole pixels, and its near faces are drawn in
// pieces whose corners do too.
inline constexpr int kMargin = 3;

// The faces of every static object that draws one of the named meshes; a
// name no object draws fails the test.
inline std::vector<Face> gather(const Level& level, const std::vector<const char*>& meshes) {
    std::vector<Face> faces;
    for (const char* name : meshes) {
        bool found = false;
        for (const StaticObject& object : level.staticObjects) {
            if (object.isBlockObject() || !object.part.mesh || object.part.mesh->name != StringHash(name)) continue;
            found = true;
            const Mesh& mesh = *object.part.mesh;
            const bool turned = object.yaw != 0 || object.pitch != 0;
            auto world = [&](const ShortVector& v) {
                const double local[3] = {double(v.x), double(v.y), double(v.z)};
                std::array<double, 3> out;
                for (int axis = 0; axis < 3; ++axis)
                    out[axis] = turned ? (object.rotation.at(axis, 0) * local[0] + object.rotation.at(axis, 1) * local[1] +
                                          object.rotation.at(axis, 2) * local[2]) /
                                             4096.0
                                       : local[axis];
                out[0] += object.position.x.raw();
                out[1] += object.position.y.raw();
                out[2] += object.position.z.raw();
                return out;
            };
            const meshfaces::FaceCounts n = meshfaces::drawableFaces(mesh, mesh.vertices.size());
            for (size_t k = 0; k < n.triangles; ++k) {
                const ShortVector* v = &mesh.vertices[3 * k];
                faces.push_back({{world(v[0]), world(v[1]), world(v[2])},
                                 3,
                                 bool(mesh.texturedTriangles[k].faceFlags & FaceFlags::kDoubleSided)});
            }
            for (size_t k = 0; k < n.quads; ++k) {
                // The GPU's quad corners run in a Z; round the outline they
                // are 0, 1, 3, 2.
                const ShortVector* v = &mesh.vertices[mesh.quadVertexStart(k)];
                faces.push_back({{world(v[0]), world(v[1]), world(v[3]), world(v[2])},
                                 4,
                                 bool(mesh.texturedQuads[k].faceFlags & FaceFlags::kDoubleSided)});
            }
        }
        EXPECT_TRUE(found) << "no object draws the mesh " << name;
    }
    return faces;
}

// Marks the pixels under the faces that face the camera: each face cut at
// the near plane and at the farthest depth, and projected as the game
// projects it.
inline void mask(const std::vector<Face>& faces, const View& view, std::vector<uint8_t>& out) {
    out.assign(size_t(view.width) * view.height, 0);
    for (const Face& f : faces) {
        const auto& c = f.corners;
        if (!f.doubleSided) {
            // The side the corners run clockwise on, as the GPU sees it.
            double u[3], w[3], toEye[3];
            for (int a = 0; a < 3; ++a)
                u[a] = c[1][a] - c[0][a], w[a] = c[f.count - 1][a] - c[0][a], toEye[a] = view.eye[a] - c[0][a];
            const double n[3] = {w[1] * u[2] - w[2] * u[1], w[2] * u[0] - w[0] * u[2], w[0] * u[1] - w[1] * u[0]};
            if (n[0] * toEye[0] + n[1] * toEye[1] + n[2] * toEye[2] <= 0) continue;
        }
        std::vector<std::array<double, 3>> poly, cut;
        for (int i = 0; i < f.count; ++i) poly.push_back(view.toView(c[i]));
        for (const double plane : {kNear, -view.farthest}) {
            const double sign = plane > 0 ? 1 : -1;
            cut.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const auto& a = poly[i];
                const auto& b = poly[(i + 1) % poly.size()];
                const bool aIn = sign * a[2] >= plane, bIn = sign * b[2] >= plane;
                if (aIn) cut.push_back(a);
                if (aIn != bIn) {
                    const double t = (sign * plane - a[2]) / (b[2] - a[2]);
                    cut.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), sign * plane});
                }
            }
            poly = cut;
        }
        if (poly.size() < 3) continue;
        std::vector<std::array<double, 2>> screen;
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const auto& v : poly) {
            const double sx = view.width / 2 + view.h * v[0] / v[2], sy = view.height / 2 + view.h * v[1] / v[2];
            screen.push_back({sx, sy});
            x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
        }
        double area = 0;
        for (size_t i = 0; i < screen.size(); ++i) {
            const auto& a = screen[i];
            const auto& b = screen[(i + 1) % screen.size()];
            area += a[0] * b[1] - b[0] * a[1];
        }
        if (area == 0) continue;
        const double sign = area > 0 ? 1 : -1;
        const int px0 = std::max(0, int(std::ceil(x0))), px1 = std::min(view.width - 1, int(std::floor(x1)));
        const int py0 = std::max(0, int(std::ceil(y0))), py1 = std::min(view.height - 1, int(std::floor(y1)));
        for (int y = py0; y <= py1; ++y)
            for (int x = px0; x <= px1; ++x) {
                bool inside = true;
                for (size_t i = 0; i < screen.size() && inside; ++i) {
                    const auto& a = screen[i];
                    const auto& b = screen[(i + 1) % screen.size()];
                    inside = sign * ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])) >= 0;
                }
                if (inside) out[size_t(y) * view.width + x] = 1;
            }
    }
}

// Whether `covered` holds at the pixel and all round it, on the screen: the
// outline's own pixels are the rasteriser's to round either way.
template <class Covered>
bool deep(const View& view, int x, int y, Covered&& covered) {
    for (int dy = -kMargin; dy <= kMargin; dy += kMargin)
        for (int dx = -kMargin; dx <= kMargin; dx += kMargin) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= view.width || py >= view.height || !covered(px, py)) return false;
        }
    return true;
}

// Whether the eye stands inside the outline, above its floor.
inline bool inside(const Outline& room, const View& view) {
    const auto& e = view.eye;
    return e[0] > room.x0 && e[0] < room.x1 && e[2] > room.z0 && e[2] < room.z1 && e[1] > 0;
}

// Whether the ray through screen point (x, y), from an eye inside the
// outline, meets the room's floor or its walls below their top and outside
// the opening, nearer than the farthest depth.
inline bool meetsOutline(const Outline& room, const View& view, double x, double y) {
    const auto& c = view.eye;
    const std::array<double, 3> d = view.ray(x, y);
    // Where the ray leaves the outline's box, and through which side.
    double t = 1e30;
    Side side = Side::None;
    if (d[0] > 0) t = std::min(t, (room.x1 - c[0]) / d[0]);
    if (d[0] < 0) t = std::min(t, (room.x0 - c[0]) / d[0]);
    if (d[2] > 0 && (room.z1 - c[2]) / d[2] < t) t = (room.z1 - c[2]) / d[2], side = Side::South;
    if (d[2] < 0 && (room.z0 - c[2]) / d[2] < t) t = (room.z0 - c[2]) / d[2], side = Side::North;
    const bool floor = d[1] < 0 && -c[1] / d[1] <= t;
    if (floor) t = -c[1] / d[1];
    const std::array<double, 3> hit = {c[0] + t * d[0], c[1] + t * d[1], c[2] + t * d[2]};
    if (view.toView(hit)[2] > view.farthest) return false;
    if (floor) return true;
    if (hit[1] > room.height) return false;
    return !(side == room.openSide && hit[0] > room.open0 && hit[0] < room.open1);
}

}  // namespace roomshell
