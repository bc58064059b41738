#include "DrawFixture.h"

#include <engine/debug/DebugDraw.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>

#include <characters/CharacterObject.h>
#include <characters/WanderBehaviour.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// Every glyph 6 wide and 8 high, advancing by 7; line height 10.
Font debugFont() {
    Font f;
    f.lineHeight = 10;
    for (Glyph& g : f.glyphs) g = Glyph{0, 0, 6, 8, 0, 8, 7, 0};
    f.texture.tpage = 0x001F;
    return f;
}

class DebugDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        camera = gameCamera(0, 0);
        player.rotation = Matrix33::identity();
        player.position = psyqo::Vec3::fromRaw(0, 0, 3000);
        font = debugFont();
    }
    DebugOverlayScene scene(bool collisionDraw = false) {
        return DebugOverlayScene{camera,
                                 font,
                                 level,
                                 player,
                                 eastl::span<const CharacterObject>(npcs.data(), npcs.size()),
                                 targetedNpc,
                                 currentTrigger,
                                 lastCollision,
                                 collisionDraw};
    }
    std::vector<uint8_t> chainedCodes() { return codes(chained()); }

    Camera camera;
    Font font;
    Level level;
    CharacterObject player;
    eastl::vector<CharacterObject> npcs;
    int32_t targetedNpc = -1;
    int32_t currentTrigger = -1;
    LastCollision lastCollision;
};

TEST_F(DebugDrawTest, LevelTextGetsACentredLabelAboveItsPoint) {
    level.texts.push_back({psyqo::Vec3::fromRaw(0, 0, 2000), "abc"});
    drawDebugOverlay(scene());
    const auto p = chained();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE100001F}));
    // Box: x 0..20 (three glyphs advancing 7, the last 6 wide), y 2..10.
    EXPECT_EQ(p[1].words[0], 0x64FFFFFFu);
    EXPECT_EQ(p[1].words[1], at(160 - 10, 120 - 8 + 10 - 8));
}

TEST_F(DebugDrawTest, LabelsFarAwayOrLeftOfTheScreenOrEmptyAreNotDrawn) {
    level.texts.push_back({psyqo::Vec3::fromRaw(0, 0, 16400), "far"});   // 16400^2 / 4096 > 0xFFFF
    level.texts.push_back({psyqo::Vec3::fromRaw(300, 0, 150), "left"});  // the camera's x mirrors: x -340
    level.texts.push_back({psyqo::Vec3::fromRaw(0, 0, 1000), ""});
    // Far enough for its squared distance to wrap to a small value; its
    // offset could not go through the 16-bit projection either.
    level.texts.push_back({psyqo::Vec3::fromRaw(0, 0, 1 << 22), "wrap"});
    drawDebugOverlay(scene());
    EXPECT_TRUE(chained().empty());
    // Just inside the screen limit the label is drawn.
    level.texts = {{psyqo::Vec3::fromRaw(200, 0, 150), "left"}};
    drawDebugOverlay(scene());
    EXPECT_EQ(chained().size(), 5u);
}

TEST_F(DebugDrawTest, JointWithoutChildrenGetsAStubAlongItsLocalY) {
    player.model.joints.resize(1);
    player.poses.resize(1);
    player.poses[0].rotation = Matrix33::identity();
    player.poses[0].position = psyqo::Vec3::fromRaw(0, 400, 0);
    loadBoneTransform(player, camera);
    drawDebugBones(player.model.joints, player, 0, Joint::kNone);
    const auto p = chained();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].words[0], 0x40FFFFFFu);  // joint 0 is the marked one (flag 0)
    EXPECT_EQ(p[0].words[1], project({0, 400, 0}).xy);
    EXPECT_EQ(p[0].words[2], project({0, 451, 0}).xy);
}

TEST_F(DebugDrawTest, SkeletonWalksChildrenAndSiblings) {
    player.model.flag = 9;
    player.model.joints.resize(3);
    player.model.joints[0].firstChild = 1;
    player.model.joints[1] = Joint{};
    player.model.joints[1].index = 1;
    player.model.joints[1].position = psyqo::Vec3::fromRaw(0, 300, 0);
    player.model.joints[1].nextSibling = 2;
    player.model.joints[2].index = 2;
    player.poses.resize(3);
    for (Transform& t : player.poses) t.rotation = Matrix33::identity();
    player.poses[1].position = psyqo::Vec3::fromRaw(0, 300, 0);
    player.poses[2].position = psyqo::Vec3::fromRaw(100, 0, 0);
    loadBoneTransform(player, camera);
    drawDebugBones(player.model.joints, player, 0, 1);
    const auto p = chained();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x4080FFFF, project({0, 0, 0}).xy, project({0, 300, 0}).xy}));
    EXPECT_EQ(p[1].words[2], project({0, 351, 0}).xy);
    EXPECT_EQ(p[2].words[1], project({100, 0, 0}).xy);
}

TEST_F(DebugDrawTest, BrokenJointLinksStopInsteadOfLoopingOrReadingPastTheList) {
    player.model.joints.resize(2);
    player.model.joints[0].firstChild = 1;
    player.model.joints[1].index = 1;
    player.model.joints[1].firstChild = 0;   // a loop back to the root
    player.model.joints[1].nextSibling = 7;  // past the list
    player.poses.resize(2);
    loadBoneTransform(player, camera);
    drawDebugBones(player.model.joints, player, 0, 1);
    EXPECT_LE(chained().size(), 8u);
}

TEST_F(DebugDrawTest, SphereIsAFanOfThirtyTwoTrianglesAndNothingAtTheCamera) {
    drawDebugSphere(camera, {camera.position, Fixed::fromRaw(100)}, 0xFF00FF);
    EXPECT_TRUE(chained().empty());
    drawDebugSphere(camera, {psyqo::Vec3::fromRaw(0, 0, 1000), Fixed::fromRaw(100)}, 0xFF00FF);
    const auto p = chained();
    ASSERT_EQ(p.size(), 33u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE1000000}));
    // Radius 100 at depth 1000 is 25 pixels.
    EXPECT_EQ(p[1].words, (std::vector<uint32_t>{0x22FF00FF, at(160, 120), at(185, 120), at(185, 125)}));
    EXPECT_EQ(p[32].words[3], at(185, 120));
}

TEST_F(DebugDrawTest, BoxWithoutHeightDrawsOnlyItsBottom) {
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(-100, 0, 1000), psyqo::Vec3::fromRaw(100, 0, 1200)}, 0x123456);
    EXPECT_EQ(chained().size(), 4u);
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(-100, 0, 1000), psyqo::Vec3::fromRaw(100, 50, 1200)}, 0x123456);
    const auto p = chained();
    ASSERT_EQ(p.size(), 16u);
    for (const SeenPacket& s : p) EXPECT_EQ(s.words[0], 0x40123456u);
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(0, 0, 0x8000), psyqo::Vec3::fromRaw(1, 1, 0x8001)}, 0x123456);
    EXPECT_EQ(chained().size(), 16u);
}

TEST_F(DebugDrawTest, CollisionShapesColourTriggersAndSpheresByState) {
    level.colliders.push_back({StringHash{1u}, psyqo::Vec3::fromRaw(0, 0, 2000), 0, psyqo::Vec3::fromRaw(-10, 0, -10),
                               psyqo::Vec3::fromRaw(10, 10, 10), true});
    level.colliders.push_back(level.colliders.back());
    level.colliders.back().angle = 256;
    level.colliders.push_back(level.colliders.back());
    level.colliders.back().active = false;
    Trigger inside;
    inside.boxMin = psyqo::Vec3::fromRaw(-10, 0, 1500);
    inside.boxMax = psyqo::Vec3::fromRaw(10, 10, 1600);
    inside.isInside = true;
    Trigger interact = inside;
    interact.isInside = false;
    interact.type = Trigger::Interact;
    Trigger other = interact;
    other.type = Trigger::Door;
    level.triggers = {inside, interact, other};
    player.collisionSphere = {psyqo::Vec3::fromRaw(0, 0, 3000), Fixed::fromRaw(100)};
    player.interactionSphere = {psyqo::Vec3::fromRaw(0, 0, 3100), Fixed::fromRaw(100)};
    currentTrigger = 2;
    drawDebugOverlay(scene(true));
    std::vector<uint32_t> lineColours;
    std::vector<uint32_t> sphereColours;
    for (const SeenPacket& s : chained()) {
        if (s.code() == 0x40) lineColours.push_back(s.words[0] & 0xFFFFFF);
        if (s.code() == 0x22 && (sphereColours.empty() || sphereColours.back() != (s.words[0] & 0xFFFFFF)))
            sphereColours.push_back(s.words[0] & 0xFFFFFF);
    }
    std::vector<uint32_t> expected(24, 0xFFFF80);
    for (uint32_t c : {0x40FF40u, 0x8080FFu, 0x80FFFFu}) expected.insert(expected.end(), 12, c);
    EXPECT_EQ(lineColours, expected);
    EXPECT_EQ(sphereColours, (std::vector<uint32_t>{0xFF00FF, 0x00FFFF}));
}

TEST_F(DebugDrawTest, FacesOfTheCellsUnderThePlayerWithTheLastHitInGreen) {
    Mesh& mesh = level.model.meshes.emplace_back();
    mesh.texturedTriangles = {triangleFace(), triangleFace()};
    mesh.texturedQuads = {quadFace()};
    mesh.vertices = {{0, 0, 0},    {100, 0, 0}, {0, 0, 100}, {0, 0, 0},   {-100, 0, 0},
                     {0, 0, -100}, {0, 0, 0},   {100, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    mesh.gridPartition = 0;
    GridPartition& partition = level.gridPartitions.emplace_back();
    partition.cellSize = Fixed::fromRaw(1024);
    partition.faceIndices = {1, 0, 0};
    partition.cells[GridPartition::cellKey(0, 0)] = GridCell{0, 2, 2, 1};
    partition.cells[GridPartition::cellKey(-1, -1)] = GridCell{0, 1, 0, 0};
    partition.cells[GridPartition::cellKey(5, 5)] = GridCell{0, 600, 0, 0};  // runs past the face list
    StaticObject& object = level.staticObjects.emplace_back();
    object.rotation = Matrix33::identity();
    object.position = psyqo::Vec3::fromRaw(0, -200, 2000);
    object.part.mesh = &mesh;
    player.collisionSphere = {psyqo::Vec3::fromRaw(500, -200, 2500), Fixed::fromRaw(100)};
    lastCollision = {0, 1, true, psyqo::Vec3::fromRaw(0, 0, 50)};
    drawDebugOverlay(scene());
    const auto p = chained();
    // One cell: the dot, two triangles (face 1 hit), one quad with its diagonal.
    ASSERT_EQ(p.size(), 1u + 3 + 3 + 5);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x680000FF, project({0, 0, 50}).xy}));
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(p[i].words[0], 0x4000FF00u);
    for (size_t i = 4; i < 12; ++i) EXPECT_EQ(p[i].words[0], 0x400000FFu);

    // Spanning two cells: both drawn, each with its own dot.
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    testGpu.head = testGpu.tail = nullptr;
    player.collisionSphere.centre = psyqo::Vec3::fromRaw(0, -200, 2000);
    lastCollision.objectIndex = -1;
    drawDebugOverlay(scene());
    EXPECT_EQ(chained().size(), 3u + 3 + 5 + 3);  // cells (-1,-1), (-1,0) empty, (0,-1) empty, (0,0)
}

TEST_F(DebugDrawTest, WanderAreasOfActiveNpcs) {
    auto wanderer = [&](bool box, bool walking, bool active) {
        CharacterObject& npc = npcs.emplace_back();
        npc.active = active;
        npc.position = psyqo::Vec3::fromRaw(0, 0, 2000);
        npc.target = psyqo::Vec3::fromRaw(100, 0, 2000);
        auto w = eastl::make_unique<WanderBehaviour>();
        w->useBox = box;
        w->areaMin = psyqo::Vec3::fromRaw(-100, 0, 1900);
        w->areaMax = box ? psyqo::Vec3::fromRaw(100, 50, 2100) : psyqo::Vec3::fromRaw(300, 0, 0);
        w->walking = walking;
        npc.behaviour = std::move(w);
    };
    wanderer(false, true, true);
    wanderer(true, false, true);
    wanderer(true, true, false);
    drawDebugOverlay(scene());
    const auto p = chained();
    ASSERT_EQ(p.size(), 16u + 1 + 12);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(p[i].words[0], 0x400000FFu);
    EXPECT_EQ(p[16].words[0], 0x4000FF00u);
    EXPECT_EQ(p[16].words[1], projectWorld(camera, 0, 0, 2000));
    EXPECT_EQ(p[16].words[2], projectWorld(camera, 100, 0, 2000));
    // The circle's first segment starts straight ahead of its centre (angle 0).
    EXPECT_EQ(p[0].words[1], projectWorld(camera, -100, 0, 1900 + 300));
}

TEST_F(DebugDrawTest, MenuLinesAreYellowUnderTheCursorAndReturnItsActivation) {
    DebugMenu menu;
    menu.font = &font;
    menu.cursor = 1;
    menu.selectPressed = true;
    menu.x = 8;
    menu.y = 20;
    EXPECT_FALSE(debugPrintLine(menu, "%s%s", "Level: ", "demo"));
    EXPECT_TRUE(debugPrintLine(menu, "%s%s", "Debug drawing", ""));
    EXPECT_EQ(menu.lineBuffer, "Debug drawing");
    EXPECT_EQ(menu.entryCount, 2);
    EXPECT_EQ(at(menu.x, menu.y), at(8, 40));
    const std::string longText(1000, 'x');
    EXPECT_FALSE(debugPrintLine(menu, "%s%s", longText.c_str(), "!"));
    EXPECT_EQ(menu.lineBuffer.size(), 1001u);
    const auto p = chained();
    ASSERT_EQ(p.size(), 11u + 13 + 1001);
    EXPECT_EQ(p[0].words[0], 0x64FFFFFFu);
    EXPECT_EQ(p[0].words[1], at(8, 20 + 10 - 8));
    EXPECT_EQ(p[11].words[0], 0x6400FFFFu);
    EXPECT_EQ(p[11].words[1], at(8, 30 + 10 - 8));
}

}  // namespace
