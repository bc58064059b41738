/*
 * Tests that Level::load turns a file built by the data writer into the records the game uses. It
 * also checks the level's tag lookups, clearing and moving, mesh edits, texture relocation,
 * trigger containment and block face corners. Most tests write a LevelDesc with writeLevel, load
 * it through the load helper, and compare fields. Many angles come back as the written value
 * shifted right by two, and lookups by tag return the first matching record.
 */
#include <engine/level/GameplayScene.h>
#include <engine/level/Level.h>
#include <engine/level/LevelMeshEdits.h>
#include <engine/vram/VramManager.h>

#include <datawriter/DataWriter.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace datawriter;

namespace {

// errorOf runs the call and yields its error text, "no error" when nothing went wrong; this helper
// rethrows any other text. It returns what loading printed, so tests can check the counts and
// warnings.
std::string load(Level& level, const std::vector<uint8_t>& bytes) {
    testing::internal::CaptureStdout();
    const std::string error = errorOf([&] { level.load(bytes.data(), bytes.size(), "test.lvl"); });
    const std::string printed = testing::internal::GetCapturedStdout();
    if (error != "no error") throw std::runtime_error(error);
    return printed;
}

// Builds a flat 512 by 512 quad in the x-z plane with the same uv on all four corners; code and
// scroll feed the mesh edit test.
TexturedFaceDesc quadFace(Uv uv = {0, 0}, Rgb color = {128, 128, 128}, uint8_t code = 0, uint16_t scroll = 0) {
    TexturedFaceDesc f;
    f.vertices = {{0, 0, 0}, {512, 0, 0}, {0, 0, 512}, {512, 0, 512}};
    f.uvs = {uv, uv, uv, uv};
    f.colors = {color};
    f.code = code;
    f.scroll = scroll;
    return f;
}

MeshDesc meshWithQuads(const char* name, int quads) {
    MeshDesc m;
    m.name = hashName(name);
    for (int i = 0; i < quads; ++i) m.quads.push_back(quadFace());
    return m;
}

LevelDesc fullLevel() {
    LevelDesc d;
    d.textures = {"a.tim", "b.tim"};
    d.models = {"m.fm"};
    d.song = "music/song.eds";
    d.model.meshes = {meshWithQuads("m0", 1), meshWithQuads("m1", 1), meshWithQuads("m2", 1), meshWithQuads("m3", 2)};
    // Each static object lists a position, a kind (1 is a block object), a mesh index, a raw yaw
    // and local bounds given as min then max.
    d.staticObjects = {{{10, 20, 30}, 0, 2, -1, {-1, -2, -3, 4, 5, 6}},
                       {{0, 0, 0}, 1, 0, 8192, {}},
                       {{0, 0, 0}, 0, 1, -5, {}}};
    // Door is tagged twice; the first entry, object 2, is the one kept.
    d.objectTags = {{hashName("Door"), 2}, {hashName("Door"), 0}, {hashName("Box"), 1}};
    d.colliders = {{hashName("Wall"), {1, 2, 3}, 4096, {-4, -5, -6}, {7, 8, 9}},
                   {hashName("Wall"), {0, 0, 0}, 0, {}, {}}};
    d.npcs = {{hashName("Guide"), hashName("Figure"), {5, 6, 7}, -8}};
    d.triggers = {{0x0A, hashName("Exit"), hashName("Spawn"), {1, 1, 1}, {2, 2, 2}}};
    d.spawns = {{hashName("Start"), {100, 0, 200}, 2048}};
    d.defaultSpawn = hashName("Start");
    d.points = {{hashName("Look"), {1, 2, 3}, 3}, {hashName("Look"), {7, 7, 7}, 0}};
    d.cameras = {{hashName("Cam"), {9, 8, 7}, {400, -800}}};
    d.lights = {{hashName("Lamp"), {1, 2, 3}, 8192, 0x123456}};
    d.gridPartitions = {{0, 2048, false, {{0, 0, 0, 0, 1}}, {0}}, {3, 1024, false, {{5, 0, 0, 0, 2}, {5, 0, 0, 0, 1}}, {1, 0}}};
    d.billboardTypes = {{0x1234, 1, 77, 1, 10, 20, 30, 40}};
    d.billboards = {{0x10000, {1, 2, 3}, -4096, 8192}};
    d.texts = {{{4, 5, 6}, "label"}};
    d.blockMeshes = {{{1, 2, 3, {10, 20, 30}, 4}}};
    return d;
}

TEST(Level, EmptyFileLoadsAnEmptyLevelAndPrintsEveryCount) {
    Level level;
    // writeLevel({}) gives a valid file with every count zero, so each count line is still printed
    // between the two heap lines.
    const std::string printed = load(level, writeLevel({}).bytes);
    EXPECT_EQ(printed,
              "[ALLOC] heap before Level::load: 0\n"
              "num used textures: 0\nnum used models: 0\nnum static objects: 0\nnum static objects tags: 0\n"
              "num colliders: 0\nnum npcs: 0\nnum triggers: 0\nnum spawns: 0\nnum points: 0\nnum cameras: 0\n"
              "num lights: 0\nnum grid partitions: 0\nnum billboard types: 0\nnum billboards: 0\nnum texts: 0\n"
              "num block meshes: 0\n[ALLOC] heap after Level::load: 0\n");
    EXPECT_TRUE(level.staticObjects.empty());
    EXPECT_TRUE(level.model.meshes.empty());
    EXPECT_EQ(level.defaultSpawn.hash, 0u);
}

TEST(Level, ReadsEveryRecordAsTheGameUsesIt) {
    Level level;
    const std::string printed = load(level, writeLevel(fullLevel()).bytes);
    EXPECT_NE(printed.find("num static objects: 3\nnum static objects tags: 3\n"), std::string::npos);
    EXPECT_EQ(printed.find("[WARNING]"), std::string::npos);

    ASSERT_EQ(level.textureNames.size(), 2u);
    EXPECT_EQ(level.textureNames[1].text, "b.tim");
    EXPECT_EQ(level.textureNames[1].id.hash, hashName("b.tim"));
    EXPECT_STREQ(StringHash::nameOf(hashName("m.fm")), "m.fm");
    EXPECT_EQ(level.songName, "music/song.eds");

    // Static objects: a mesh of the level model (not a copy), or a block mesh.
    ASSERT_EQ(level.staticObjects.size(), 3u);
    const StaticObject& first = level.staticObjects[0];
    // Mesh index 2 becomes a pointer into the level's own model, not an owned copy.
    EXPECT_EQ(first.part.mesh, &level.model.meshes[2]);
    EXPECT_FALSE(first.part.ownsMesh);
    EXPECT_TRUE(first.part.enabled);
    // Yaws are read as the raw value shifted right by two, rounding down: -1 stays -1, 8192
    // becomes 2048 and -5 becomes -2.
    EXPECT_EQ(first.yaw, -1);
    EXPECT_EQ(first.position, psyqo::Vec3::fromRaw(10, 20, 30));
    EXPECT_TRUE(first.boundsValid);
    EXPECT_EQ(first.rotation, Matrix33::identity());
    // With an identity rotation, world bounds are position plus local bounds: (10, 20, 30) + (-1,
    // -2, -3) = (9, 18, 27) and + (4, 5, 6) = (14, 25, 36).
    EXPECT_EQ(first.worldBounds.min, psyqo::Vec3::fromRaw(9, 18, 27));
    EXPECT_EQ(first.worldBounds.max, psyqo::Vec3::fromRaw(14, 25, 36));
    EXPECT_TRUE(level.staticObjects[1].isBlockObject());
    EXPECT_EQ(level.staticObjects[1].part.mesh, nullptr);
    EXPECT_EQ(level.staticObjects[1].yaw, 2048);
    EXPECT_EQ(level.staticObjects[2].yaw, -2);

    EXPECT_EQ(level.objectTags.at(hashName("Door")), 2u);
    // The same quartering applies elsewhere: collider 4096 becomes 1024, NPC -8 becomes -2, spawn
    // 2048 becomes 512 and point 3 becomes 0.
    EXPECT_EQ(level.colliders[0].angle, 1024);
    EXPECT_TRUE(level.colliders[0].active);
    EXPECT_EQ(level.colliders[0].boxMin, psyqo::Vec3::fromRaw(-4, -5, -6));
    EXPECT_EQ(level.npcs[0].type.hash, hashName("Figure"));
    EXPECT_EQ(level.npcs[0].yaw, -2);
    // The written trigger value 0x0A is read as type 2.
    EXPECT_EQ(level.triggers[0].type, 2u);
    EXPECT_EQ(level.triggers[0].target.hash, hashName("Spawn"));
    EXPECT_FALSE(level.triggers[0].isInside);
    EXPECT_EQ(level.defaultSpawn.hash, hashName("Start"));
    EXPECT_EQ(level.spawners[0].angle, 512);
    EXPECT_EQ(level.points[0].angle, 0);
    // The camera's written pair (400, -800) comes back quartered and swapped: rotation[0] is -200
    // and rotation[1] is 100.
    EXPECT_EQ(level.cameras[0].transform.rotation[0], -200);
    EXPECT_EQ(level.cameras[0].transform.rotation[1], 100);
    EXPECT_EQ(level.lights[0].size.raw(), 8192);
    EXPECT_EQ(level.lights[0].color, 0x123456u);

    // The partition written second covers mesh 3; the first key of a cell stays.
    ASSERT_EQ(level.gridPartitions.size(), 2u);
    EXPECT_EQ(level.model.meshes[3].gridPartition, 1);
    EXPECT_EQ(level.model.meshes[0].gridPartition, 0);
    // Mesh 1 belongs to no partition and keeps -1.
    EXPECT_EQ(level.model.meshes[1].gridPartition, -1);
    EXPECT_EQ(level.gridPartitions[1].cellSize.raw(), 1024);
    EXPECT_EQ(level.gridPartitions[1].cells.at(5).quadCount, 2);

    EXPECT_EQ(level.billboardTypes[0].textureId, 77);
    EXPECT_EQ(level.billboardTypes[0].texV1, 40);
    EXPECT_EQ(level.billboards[0].typeIndex, 0);
    EXPECT_EQ(level.billboards[0].width.raw(), -4096);
    EXPECT_EQ(level.texts[0].text, "label");
    ASSERT_EQ(level.blockMeshes[0].faces.size(), 1u);
    EXPECT_EQ(level.blockMeshes[0].faces[0].g, 20);
    EXPECT_EQ(level.blockMeshes[0].faces[0].faceType, 4);
}

TEST(Level, TurnedObjectsGetTurnedWorldBounds) {
    LevelDesc d;
    d.model.meshes = {meshWithQuads("m", 1)};
    d.staticObjects = {{{1000, 0, 0}, 0, 0, 2048, {0, 0, 0, 100, 10, 20}}};  // a quarter turn
    Level level;
    load(level, writeLevel(d).bytes);
    const Aabb& world = level.staticObjects[0].worldBounds;
    // A quarter turn swaps the x and z extents of the 100 by 10 by 20 box and leaves y alone.
    EXPECT_EQ((world.max.x - world.min.x).raw(), 20);
    EXPECT_EQ((world.max.y - world.min.y).raw(), 10);
    EXPECT_EQ((world.max.z - world.min.z).raw(), 100);
}

TEST(Level, WarnsAboutBytesLeftAndManyModels) {
    LevelDesc d;
    // 10001 models draws the "too many models" message, yet every name is still kept.
    for (int i = 0; i < 10001; ++i) d.models.push_back("m");
    auto bytes = writeLevel(d).bytes;
    // One byte past the end of the written data triggers the EOF warning.
    bytes.push_back(0);
    Level level;
    const std::string printed = load(level, bytes);
    EXPECT_NE(printed.find("num used models: 10001\ncorrupted file, too many models: 10001\n"), std::string::npos);
    EXPECT_NE(printed.find("[WARNING] didn't read level until EOF!\n[ALLOC] heap after"), std::string::npos);
    EXPECT_EQ(level.modelNames.size(), 10001u);
}

TEST(Level, WrongMagicChangesNothing) {
    Level level;
    load(level, writeLevel(fullLevel()).bytes);
    auto bytes = writeLevel({}).bytes;
    // Changing byte 3 breaks the magic, so load stops right after printing it.
    bytes[3] = 'F';
    testing::internal::CaptureStdout();
    const std::string error = errorOf([&] { level.load(bytes.data(), bytes.size(), "bad.lvl"); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ALLOC] heap before Level::load: 0\nNot a EDL file, got magic: 0x464C4445\n");
    EXPECT_EQ(error, "bad.lvl: Not a EDL file, got magic: 0x464C4445");
    // The earlier load's records survive, so the magic is checked before anything is cleared.
    EXPECT_EQ(level.staticObjects.size(), 3u);
}

TEST(Level, ClearingByMoveKeepsTheIdTheGameSet) {
    Level level;
    load(level, writeLevel(fullLevel()).bytes);
    level.id = "House"_sh;
    // Move-assigning an empty level clears every record but keeps the id.
    level = Level();
    EXPECT_EQ(level.id.hash, hashName("House"));
    EXPECT_TRUE(level.staticObjects.empty());
    EXPECT_TRUE(level.model.meshes.empty());
    EXPECT_EQ(level.defaultSpawn.hash, 0u);
    EXPECT_TRUE(level.songName.empty());

    // Loading keeps it too, and a moved level's objects still point into its model.
    load(level, writeLevel(fullLevel()).bytes);
    EXPECT_EQ(level.id.hash, hashName("House"));
    Level moved(std::move(level));
    // After the move, the object's mesh pointer refers to a mesh of the moved level's model.
    EXPECT_EQ(moved.staticObjects[0].part.mesh, &moved.model.meshes[2]);
}

TEST(Level, LookupsFindTheFirstRecordOrThrow) {
    Level level;
    load(level, writeLevel(fullLevel()).bytes);
    EXPECT_EQ(&level.getObjectByTag(hashName("Door"), "Door"), &level.staticObjects[2]);
    level.hideObject(hashName("Box"), "Box");
    EXPECT_FALSE(level.staticObjects[1].part.enabled);
    level.showObject(hashName("Box"), "Box");
    EXPECT_TRUE(level.staticObjects[1].part.enabled);
    level.setColliderActive(hashName("Wall"), "Wall", false);
    // Only the first Wall collider is switched off.
    EXPECT_FALSE(level.colliders[0].active);
    EXPECT_TRUE(level.colliders[1].active);
    // The first Look point is returned, and its written angle 3 reads as 0.
    EXPECT_EQ(level.getPointByTag(hashName("Look"), nullptr).angle, 0);
    EXPECT_EQ(&level.getPointByTag(hashName("Look"), nullptr), &level.points[0]);
    EXPECT_EQ(&level.getTriggerByTag(hashName("Exit"), nullptr), &level.triggers[0]);
    EXPECT_EQ(&level.getLightByTag(hashName("Lamp"), nullptr), &level.lights[0]);

    // With a null name, the message falls back to the registered name of the hash.
    const std::string tvName = StringHash::nameOf(kTVScreenTag);
    struct Case {
        std::function<void()> call;
        std::string error;
    } cases[] = {
        {[&] { level.getObjectByTag(kTVScreenTag, nullptr); },
         "getObjectByTag: not found: " + tvName + "(-1506184945)"},
        {[&] { level.hideObject(hashName("Nope"), "Nope"); },
         "getObjectByTag: not found: Nope(" + std::to_string(int32_t(hashName("Nope"))) + ")"},
        {[&] { level.setColliderActive(1, "One", true); }, "setColliderActive: not found: One(1)"},
        {[&] { level.getPointByTag(2, "Two"); }, "getPointByTag: not found: Two(2)"},
        {[&] { level.getTriggerByTag(3, "Three"); }, "getTriggerByTag: not found: Three(3)"},
        {[&] { level.getLightByTag(4, "Four"); }, "getLightByTag: not found: Four(4)"},
        {[&] { level.getLightByTag(5, std::string(300, 'x').c_str()); },
         "getLightByTag: not found: " + std::string(254 - 26, 'x')},
    };
    // Each message is the function name, "not found:", then the name and the hash as a signed
    // 32-bit number. Messages stop at 254 characters, so a 300-character name leaves 254 - 26 x's
    // after the 26-character prefix and no hash.
    for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.error);
}

TEST(Level, FindsAnswerNullForTagsTheLevelLacks) {
    Level level;
    load(level, writeLevel(fullLevel()).bytes);
    EXPECT_EQ(level.findObjectByTag(hashName("Door")), &level.staticObjects[2]);
    EXPECT_EQ(level.findTriggerByTag(hashName("Exit")), &level.triggers[0]);
    EXPECT_EQ(level.findObjectByTag(hashName("Nope")), nullptr);
    // Tags are looked up per record kind: Door names objects, not triggers.
    EXPECT_EQ(level.findTriggerByTag(hashName("Door")), nullptr);
}

TEST(Level, CharactersAreFoundByTag) {
    struct Character {
        StringHash tag;
    };
    std::vector<Character> characters = {{"Player"_sh}, {"Mafu"_sh}, {"Mafu"_sh}};
    // getNPC takes any record with a tag field and returns the first match, here the first Mafu.
    EXPECT_EQ(&GameplayScene::getNPC(characters, hashName("Mafu"), "Mafu"), &characters[1]);
    EXPECT_EQ(errorOf([&] { GameplayScene::getNPC(characters, 9, "Ghost"); }),
              "GameplayScene::getNPC: entity with tag Ghost was not found");
}

TEST(Level, MeshEditsScrollAndShadeQuads) {
    LevelDesc d;
    MeshDesc tv;
    tv.name = hashName("tv");
    tv.quads = {quadFace({250, 0}, {255, 128, 1}, 0x02, 1), quadFace({250, 0}, {255, 255, 255}, 0x00, 0)};
    d.model.meshes = {tv};
    d.staticObjects = {{{0, 0, 0}, 0, 0, 0, {}}, {{0, 0, 0}, 1, 0, 0, {}}};
    d.objectTags = {{kTVScreenTag, 0}, {hashName("Blocks"), 1}};
    d.blockMeshes = {{}};
    Level level;
    load(level, writeLevel(d).bytes);
    const Mesh& mesh = level.model.meshes[0];

    // Scrolling by (16, -1) moves only quad 0, the one with scroll 1: on every corner, u 250 + 16
    // wraps to 10 and v 0 - 1 wraps to 255.
    scrollTVScreenUVs(level, 16, -1);
    EXPECT_EQ(mesh.texturedQuads[0].uv0, (TexelCoord{10, 255}));
    EXPECT_EQ(mesh.texturedQuads[0].uv3, (TexelCoord{10, 255}));
    EXPECT_EQ(mesh.texturedQuads[1].uv0, (TexelCoord{250, 0}));

    prepareObjectQuadColors(level, kTVScreenTag, "TVScreen");
    uint32_t word0;
    std::memcpy(&word0, mesh.texturedQuads[0].color0, 4);
    // Quad 0's colour (255, 128, 1) halves to 0x00407F under command 0x3E. Its code 0x02 sets a
    // bit that quad 1, white with code 0, lacks in its 0x3C.
    EXPECT_EQ(word0, 0x3E00407Fu);
    std::memcpy(&word0, mesh.texturedQuads[1].color0, 4);
    EXPECT_EQ(word0, 0x3C7F7F7Fu);
    uint32_t word3;
    std::memcpy(&word3, mesh.texturedQuads[0].color3, 4);
    // Later colour words carry the colour with no command byte.
    EXPECT_EQ(word3, 0x0000407Fu);

    // A block object has no mesh, so the edit reports an error naming the object.
    EXPECT_EQ(errorOf([&] { prepareObjectQuadColors(level, hashName("Blocks"), "Blocks"); }),
              "object Blocks has no mesh to edit (a block object)");
}

TEST(Level, RelocationMovesFacesAndBillboardsOntoTheirTextures) {
    LevelDesc d;
    MeshDesc mesh = meshWithQuads("m", 0);
    TexturedFaceDesc face = quadFace({200, 10});
    face.textureId = 5;
    face.clutIndex = 1;
    // Relocation keeps the page's upper bits 0x0180 and replaces the low five bits with the placed
    // texture's 0x16.
    face.tpage = 0x0180 | 0x1F;
    mesh.quads = {face};
    d.model.meshes = {mesh};
    // The third names a colour table its texture does not have.
    d.billboardTypes = {{0x0040, 2, 5, 0, 1, 2, 3, 4}, {0x0040, 0, 99, 0, 1, 2, 3, 4}, {0x0040, 7, 5, 0, 1, 2, 3, 4}};
    Level level;
    load(level, writeLevel(d).bytes);

    VramManager vram;
    TextureInfo placed;
    placed.tpage = 0x220 | 0x16;
    placed.id = 5;
    placed.u = 128;
    placed.v = 64;
    placed.width = 64;
    placed.height = 64;
    placed.cluts = {0x100000 | 0x40, 0x100000 | 0x41, 0x100000 | 0x42};
    // Only texture 5 is placed, at texel (128, 64) with three tables; texture 99 is absent.
    vram.textures[5] = placed;

    testing::internal::CaptureStdout();
    level.relocateTextures(vram);
    const std::string printed = testing::internal::GetCapturedStdout();
    const TexturedQuad& quad = level.model.meshes[0].texturedQuads[0];
    EXPECT_EQ(quad.uv0, (TexelCoord{72, 74}));  // 200 + 128 wraps
    // Colour table index 1 picks the low half of the second table, 0x41.
    EXPECT_EQ(quad.clut, 0x41);
    EXPECT_EQ(quad.tpage, 0x0180 | 0x16);
    const BillboardType& type = level.billboardTypes[0];
    EXPECT_EQ(type.clut, 0x42);
    // Billboard corners move by the same offset, (1, 2) to (129, 66) and (3, 4) to (131, 68), and
    // table 2 gives 0x42.
    EXPECT_EQ(type.texU0, 129);
    EXPECT_EQ(type.texV0, 66);
    EXPECT_EQ(type.texU1, 131);
    EXPECT_EQ(type.texV1, 68);
    EXPECT_EQ(type.tpage, 0x0040 | 0x16);
    // A texture that is not placed leaves its records as they were.
    EXPECT_EQ(level.billboardTypes[1].texU0, 1);
    // So does a colour table the texture lacks: the type is not half moved.
    const BillboardType& badClut = level.billboardTypes[2];
    EXPECT_EQ(badClut.clut, 7);
    EXPECT_EQ(badClut.texU0, 1);
    EXPECT_EQ(badClut.texV1, 4);
    EXPECT_EQ(badClut.tpage, 0x0040);
    // Each failure is printed rather than thrown, and relocation carries on with the next record.
    EXPECT_EQ(printed, "[ERROR] texture 99 is not in video memory\n[ERROR] texture 5 has no colour table 7\n");
}

TEST(Trigger, ContainsPointsOnItsBoundsAndNoneBeyond) {
    Trigger t;
    t.boxMin = psyqo::Vec3::fromRaw(-100, 0, 200);
    t.boxMax = psyqo::Vec3::fromRaw(100, 50, 300);
    const struct {
        psyqo::Vec3 p;
        bool inside;
    } cases[] = {
        {psyqo::Vec3::fromRaw(0, 25, 250), true},    {psyqo::Vec3::fromRaw(-100, 0, 200), true},
        {psyqo::Vec3::fromRaw(100, 50, 300), true},  {psyqo::Vec3::fromRaw(-101, 25, 250), false},
        {psyqo::Vec3::fromRaw(0, 51, 250), false},   {psyqo::Vec3::fromRaw(0, 25, 199), false},
        {psyqo::Vec3::fromRaw(0, 25, 301), false},
    };
    // Every bound is inclusive: points on boxMin and boxMax are inside, and one unit past any face
    // is outside.
    for (const auto& c : cases)
        EXPECT_EQ(t.contains(c.p), c.inside) << c.p.x.raw() << ", " << c.p.y.raw() << ", " << c.p.z.raw();
}

TEST(BlockFace, CornersFollowTheFaceType) {
    struct Case {
        uint8_t type;
        int corner;
        ShortVector expected;
    } cases[] = {
        {0, 0, {512, 0, 512}}, {0, 7, {512, 0, 512}}, {0, 3, {0, 0, 0}},     {1, 3, {512, 0, 0}},
        {2, 1, {0, 512, 0}},   {3, 1, {0, 0, 512}},   {4, 2, {512, 0, 0}},   {5, 1, {512, 512, 0}},
        {5, 3, {512, 0, 0}},   {6, 0, {0, 0, 0}},
    };
    // For type 0, corner 7 gives the same point as corner 0.
    for (const Case& c : cases) {
        BlockFace face;
        face.faceType = c.type;
        EXPECT_EQ(face.getCorner(c.corner), c.expected) << int(c.type) << " corner " << c.corner;
    }
    BlockFace edge;
    edge.x = 32767;
    // Corners are 16-bit: x 32767 plus the 512 offset of corner 0 wraps to 33279 - 65536 = -32257.
    EXPECT_EQ(edge.getCorner(0).x, -32257);
}

}  // namespace
