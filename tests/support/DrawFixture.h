// A frame to draw into without a GPU behind it: fresh ordering tables and
// arenas, a PsxGpu that only collects the chain, the GTE set up as the game
// sets it (screen centre 160, 120, projection distance 250) and the fog
// state at its start values. Helpers read back what was sorted and chained.
#pragma once

#include <GameCamera.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/view/GteLoad.h>
#include <engine/model/Mesh.h>
#include <engine/draw/ModelMeshDraw.h>
#include <engine/view/ObjectCulling.h>
#include <engine/draw2d/SpriteDraw.h>
#include <pc/gte/Gte.h>
#include <pc/gpu/PsxGpu.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace drawtest {

// One packet as the GPU would see it, with the ordering-table depth it was
// found under (-1 for chained packets).
struct SeenPacket {
    int32_t depth = -1;
    std::vector<uint32_t> words;

    uint8_t code() const { return words.empty() ? 0 : uint8_t(words[0] >> 24); }
};

inline void resetFog() {
    fogEnabled = false;
    fogMode = kFogOverlay;
    fogNear = fogFar = fogDqa = fogDqb = 0;
    fogColor = 0;
    fogDepthOffset = 0;
    fogColorBias = 0;
    fogOverlayColor = 0x74646C;
    farPlane = 16384;
    farPlaneSquared = 65536;
}

inline void setUpGte() {
    gte = Gte{};
    gteSetGameScreen();
    gte.RT = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
}

class DrawFixture : public ::testing::Test {
protected:
    void SetUp() override {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        gpu = &testGpu;
        setUpGte();
        resetFog();
        resetMeshStatistics(true);
        for (FrustumPlane& p : frustumPlanes) p = FrustumPlane{};
        spriteSemiTransparency = false;
    }
    void TearDown() override {
        framePackets = nullptr;
        gpu = nullptr;
        resetFog();
    }

    PrimitiveBuffer& arena() { return packets->currentBuffer(); }
    OrderingTable& table() { return packets->currentTable(); }
    size_t arenaUsed() { return arena().used(); }

    // The current table's packets in the order the GPU draws them.
    std::vector<SeenPacket> sorted() {
        std::vector<SeenPacket> out;
        OrderingTable& t = table();
        int32_t depth = OrderingTable::kDepthCount;
        for (const Fragment* f = t.head(); f; f = f->next) {
            if (f >= t.entries && f <= t.entries + OrderingTable::kDepthCount) {
                depth = int32_t(f - t.entries) - 1;
                continue;
            }
            out.push_back({depth, std::vector<uint32_t>(f->words(), f->words() + f->count)});
        }
        return out;
    }
    // The packets handed to the GPU directly, in chaining order.
    std::vector<SeenPacket> chained() {
        std::vector<SeenPacket> out;
        for (const Fragment* f = testGpu.head; f; f = f->next)
            if (f->count) out.push_back({-1, std::vector<uint32_t>(f->words(), f->words() + f->count)});
        return out;
    }

    std::unique_ptr<FramePackets> packets;
    PsxGpu testGpu;
};

// Packing helpers for expected words.
using gpuprim::texcoord;
inline uint32_t at(int x, int y) { return gpuprim::xy(x, y); }

// The screen position and depth cue of one model-space point under the GTE's
// current RT and TR, projected alone.
struct Projection {
    uint32_t xy;
    int16_t ir0;
    uint16_t z;
};
inline Projection project(const ShortVector& v) {
    const Gte saved = gte;
    gte.VXY[0] = {v.x, v.y};
    gte.VZ[0] = v.z;
    gte.rtps();
    const Projection p{uint32_t(uint16_t(gte.SXY[2].y)) << 16 | uint16_t(gte.SXY[2].x), gte.IR[0], gte.SZ[3]};
    gte = saved;
    return p;
}

// A textured triangle face with recognisable texture words.
inline TexturedTriangle triangleFace(uint8_t flags = 0, int8_t depthBias = 0, uint8_t grey = 0x80) {
    TexturedTriangle f{};
    for (auto* c : {f.color0, f.color1, f.color2}) c[0] = c[1] = c[2] = grey;
    f.uv0 = {1, 2};
    f.uv1 = {3, 4};
    f.uv2 = {5, 6};
    f.clut = 0x7C10;
    f.tpage = 0x0025;
    f.faceFlags = flags;
    f.depthBias = depthBias;
    return f;
}

inline TexturedQuad quadFace(uint8_t flags = 0, int8_t depthBias = 0, uint8_t grey = 0x80) {
    TexturedQuad f{};
    for (auto* c : {f.color0, f.color1, f.color2, f.color3}) c[0] = c[1] = c[2] = grey;
    f.uv0 = {1, 2};
    f.uv1 = {3, 4};
    f.uv2 = {5, 6};
    f.uv3 = {7, 8};
    f.clut = 0x7C10;
    f.tpage = 0x0025;
    f.faceFlags = flags;
    f.depthBias = depthBias;
    return f;
}

// A mesh of one triangle or one quad.
inline Mesh triangleMesh(const TexturedTriangle& face, ShortVector a, ShortVector b, ShortVector c) {
    Mesh m;
    m.texturedTriangles = {face};
    m.texturedTriangleCount = 1;
    m.vertices = {a, b, c};
    return m;
}
inline Mesh quadMesh(const TexturedQuad& face, ShortVector a, ShortVector b, ShortVector c, ShortVector d) {
    Mesh m;
    m.texturedQuads = {face};
    m.texturedQuadCount = 1;
    m.vertices = {a, b, c, d};
    return m;
}

// A front-facing triangle of half-size s centred on the view axis at depth
// z (model space with identity RT and zero TR): screen-clockwise, NCLIP > 0.
inline Mesh frontTriangle(const TexturedTriangle& face, int16_t z, int16_t s = 20) {
    return triangleMesh(face, {int16_t(-s), int16_t(-s), z}, {s, int16_t(-s), z}, {int16_t(-s), s, z});
}
inline Mesh backTriangle(const TexturedTriangle& face, int16_t z, int16_t s = 20) {
    return triangleMesh(face, {int16_t(-s), int16_t(-s), z}, {int16_t(-s), s, z}, {s, int16_t(-s), z});
}
// A front-facing quad in the console's corner order (0-1 top edge, 2-3 bottom).
inline Mesh frontQuad(const TexturedQuad& face, int16_t z, int16_t s = 20) {
    return quadMesh(face, {int16_t(-s), int16_t(-s), z}, {s, int16_t(-s), z}, {int16_t(-s), s, z}, {s, s, z});
}

// Depths whose average depth (ZSF3 341 over three equal depths) gives an OTZ.
inline int16_t depthForTriangleOtz(int otz) {
    for (int z = 1; z < 32767; ++z)
        if ((341 * 3 * z) >> 12 == otz) return int16_t(z);
    return 0;
}
inline int16_t depthForQuadOtz(int otz) {
    for (int z = 1; z < 32767; ++z)
        if ((256 * 4 * z) >> 12 == otz) return int16_t(z);
    return 0;
}

}  // namespace drawtest

namespace drawtest {

// The GTE's depth cue of a colour, computed on a copy of the registers.
inline uint32_t cue(uint32_t colour, int16_t ir0) {
    const Gte saved = gte;
    gte.RGBC = {gpuprim::red(colour), gpuprim::green(colour), gpuprim::blue(colour), 0};
    gte.IR[0] = ir0;
    gte.dpcs();
    const uint32_t out = gpuprim::rgb(gte.RGB[2].r, gte.RGB[2].g, gte.RGB[2].b);
    gte = saved;
    return out;
}

// A depth cue that gives the same IR0 at every depth.
inline void flatCue(int16_t ir0) {
    gte.DQA = 0;
    gte.DQB = int32_t(ir0) << 12;
}

inline std::vector<uint8_t> codes(const std::vector<SeenPacket>& packets) {
    std::vector<uint8_t> out;
    for (const SeenPacket& p : packets) out.push_back(p.code());
    return out;
}

}  // namespace drawtest

namespace drawtest {

using testcamera::gameCamera;

}  // namespace drawtest

namespace drawtest {

// Where the camera shows a world point, computed on a copy of the registers.
inline uint32_t projectWorld(const Camera& camera, int32_t x, int32_t y, int32_t z) {
    const Gte saved = gte;
    camera.loadRotation();
    gte.VXY[0] = {};
    gte.VZ[0] = 0;
    uint32_t out = 0;
    camera.project(psyqo::Vec3::fromRaw(x, y, z), out);
    gte = saved;
    return out;
}

}  // namespace drawtest
