/*
 * Builds the fixed descriptions that the round-trip tests write and read back, one function per
 * format, each returning a fresh value with no shared state. The values are picked to reach edge
 * cases: colour tables shorter than their depth, texel indices near the byte limit, an empty and a
 * 300-character string, an animation with no tracks, mixed face kinds with raw gouraud words, a
 * mesh with joint groups, and a level holding nearly every object kind. The tests compare the read
 * results field by field against these same values.
 */
#include "SampleFiles.h"

#include <datawriter/DataWriter.h>
#include <datawriter/ModelShapes.h>

#include <engine/core/StringHash.h>

using namespace datawriter;

// Indices cycle 0 to 15 across the 24 texels, so every 4-bit value appears. The two tables hold 3
// and 2 entries, and the reader pads both to 16.
TimDesc sampleTim4() {
    TimDesc t;
    t.bitsPerPixel = 4;
    t.id = 42;
    t.width = 8;
    t.height = 3;
    t.cluts = {{0, rgb15(255, 0, 0), rgb15(0, 255, 0)}, {0, rgb15(0, 0, 255)}};
    for (int i = 0; i < t.width * t.height; ++i) t.texels.push_back(uint8_t(i % 16));
    return t;
}

TimDesc sampleTim8() {
    TimDesc t;
    t.bitsPerPixel = 8;
    t.id = 43;
    t.width = 6;
    t.height = 2;
    t.cluts = {std::vector<uint16_t>(40, 0x1234)};
    // Indices 200 and 255 lie past the 40-entry table; they check that full byte values survive
    // the texel packing.
    t.texels = {0, 1, 2, 200, 39, 255, 7, 7, 7, 7, 7, 7};
    return t;
}

FontDesc sampleFont() {
    return {1, 10, 8, 2, {{'A', 0, 0, 5, 7, 0, -1, 6}, {'b', 8, 0, 5, 7, 1, 0, 6}, {' ', 16, 0, 3, 0, 0, 0, 4}}};
}

StringTableDesc sampleStrings() {
    // The empty text and the 300-character text test the two length extremes.
    return {{{hashName("MENU_START"), "Start"}, {hashName("EMPTY"), ""}, {hashName("LONG"), std::string(300, 'z')}}};
}

AnimationFileDesc sampleAnimations() {
    AnimationDesc idle{hashName("Idle"), 1, 60, 0,
                       {{0, 2, {{0, {4096, 0, 0, 0}}, {30, {4000, 10, -20, 30}}}}, {1, 1, {{0, {1, 2, 3, 0}}}},
                        {5, 0, {{10, {}}}}},
                       {{hashName("Blink"), 15}, {hashName("Loop"), 59}}};
    // Wave has no tracks or events, so empty lists must round-trip too.
    AnimationDesc wave{hashName("Wave"), 0, 10, 0, {}, {}};
    return {{idle, wave}};
}

ModelDesc sampleModel() {
    ModelDesc m;
    MeshDesc body;
    body.name = hashName("body");
    body.joint = 1;
    body.hasNormals = true;
    SurfaceDesc surface;
    surface.textureId = 42;
    surface.tpage = 0x0040;
    surface.faceFlags = 0x21;
    // The box supplies textured quads; the hand-built triangle adds distinct per-corner uvs and
    // colours, a depth bias and a code.
    addBox(body, {-10, 0, -10}, {10, 40, 10}, surface);
    TexturedFaceDesc tri;
    tri.vertices = {{0, 0, 0}, {5, 0, 0}, {0, 5, 0}};
    tri.uvs = {Uv{1, 2}, Uv{3, 4}, Uv{5, 6}};
    tri.colors = {Rgb{1, 2, 3}, Rgb{4, 5, 6}, Rgb{7, 8, 9}};
    tri.textureId = 43;
    tri.clutIndex = 0;
    tri.depthBias = -3;
    tri.faceFlags = 0x11;
    tri.code = 0x02;
    body.triangles = {tri};
    // Gouraud faces are corner positions plus raw words, 6 for a triangle and 8 for a quad, which
    // the test expects back unchanged.
    body.gouraudTriangles = {{{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {0x30112233, 0, 0x445566, 0, 0x778899, 0}}};
    body.gouraudQuads = {{{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}, {0x38000001, 1, 2, 3, 4, 5, 6, 7}}};

    MeshDesc multi;
    multi.name = hashName("multijoint");
    // Joint groups make this mesh read back with kNoJoint instead of a single joint.
    multi.hasJointGroups = true;
    multi.jointGroups = {0, 2, 0, 1, 2, 1, 3};
    TexturedFaceDesc q;
    q.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    q.textureId = 42;
    q.scroll = 1;
    // This quad gives no uvs or colours, so the defaults of uv 0 and grey are tested.
    multi.quads = {q};

    m.meshes = {body, multi};
    m.hasJoints = true;
    m.joints = {{hashName("root"), {0, 0, 0}, 5, {4096, 0, 0, 0}, 1, 255},
                {hashName("spine"), {0, 100, 0}, 0, {4096, 0, 0, 0}, 2, 255},
                {hashName("head"), {0, 50, -7}, 0, {3000, 100, 200, 300}, 255, 3},
                {hashName("hat"), {0, 9, 0}, 0, {4096, 0, 0, 0}, 255, 255}};
    return m;
}

LevelDesc sampleLevel() {
    LevelDesc d;
    d.textures = {"room/floor.tim", "room/wall.tim"};
    d.models = {"guide.fm"};
    d.song = "music/room.eds";
    MeshDesc floor;
    floor.name = hashName("floor");
    floor.hasNormals = true;
    SurfaceDesc surface;
    surface.textureId = 42;
    // The plane plus a small triangle near the origin gives the automatic partition on mesh 0
    // faces to sort into 1024-wide cells.
    addPlane(floor, 0, -1024, -1024, 1024, 1024, 2, 2, surface);
    TexturedFaceDesc tri;
    tri.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}};
    floor.triangles = {tri};
    MeshDesc wall;
    wall.name = hashName("wall");
    // An inward box without top and bottom leaves four walls facing into the room.
    addBox(wall, {-1024, 0, -1024}, {1024, 512, 1024}, surface, true, {"top", "bottom"});
    d.model.meshes = {floor, wall};
    // The test reads flag bit 0 to treat the third object's mesh index as a block mesh rather than
    // a model mesh.
    d.staticObjects = {{{0, 0, 0}, 0, 0, 0, {-1024, 0, -1024, 1024, 0, 1024}},
                       {{0, 0, 0}, 0, 1, 1024, {-1024, 0, -1024, 1024, 512, 1024}},
                       {{512, 0, 512}, 1, 0, 0, {0, 0, 0, 512, 512, 512}}};
    d.objectTags = {{hashName("Floor"), 0}, {hashName("Wall"), 1}, {hashName("Blocks"), 2}};
    d.colliders = {{hashName("North"), {0, 0, -1024}, 0, {-1024, 0, -64}, {1024, 512, 0}}};
    d.npcs = {{hashName("Guide"), hashName("Figure"), {100, 0, 100}, 4096}};
    d.triggers = {{1, hashName("Chest"), 0, {0, 0, 0}, {100, 100, 100}},
                  {3, hashName("snow.lvl"), hashName("Door"), {-10, 0, -10}, {10, 10, 10}}};
    d.spawns = {{hashName("Start"), {0, 0, 512}, 4096}};
    d.defaultSpawn = hashName("Start");
    d.points = {{hashName("Centre"), {0, 0, 0}, 0}};
    d.cameras = {{hashName("Overview"), {0, 1000, 2000}, {8, -400}}};
    d.lights = {{hashName("Lamp"), {0, 400, 0}, 4096, 0x00FFEEDD}};
    GridPartitionDesc partition;
    partition.mesh = 0;
    partition.cellSize = 1024;
    partition.automatic = true;
    d.gridPartitions = {partition};
    d.billboardTypes = {{0x0020, 0, 42, 1, 0, 0, 15, 15}};
    d.billboards = {{0, {0, 300, 0}, 1024, 2048}};
    d.texts = {{{0, 10, 0}, "centre"}, {{5, 5, 5}, ""}};
    d.blockMeshes = {{{0, 0, 0, {10, 20, 30}, 0}, {0, 512, 0, {40, 50, 60}, 5}}};
    return d;
}
