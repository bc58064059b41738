/*
 * Checks what drawDebugOverlay puts in the frame's packet chain for level text labels, collision
 * shapes, grid cells under the player and NPC wander areas, and what lastGroundHit reports. The
 * fixture supplies the camera, font, player and packet capture. This class adds the level, the NPC
 * list, the indices and the last hit, which scene() packs with the player into a DebugOverlayScene
 * for each call. Tests fill the level or the characters, draw once, and compare the captured
 * packets' words, colours and projected points with expected values.
 */
#include "DebugDrawFixture.h"

#include <characters/character/CharacterObject.h>
#include <characters/ai/WanderBehaviour.h>
#include <characters/debug/DebugOverlay.h>

#include <engine/level/Level.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class DebugOverlayTest : public DebugDrawFixture<CharacterObject> {
protected:
    // Only the collision-shape test passes true. npcs is viewed through a span, so the vector must
    // not change between building the scene and drawing it.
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

    Level level;
    eastl::vector<CharacterObject> npcs;
    int32_t targetedNpc = -1;
    int32_t currentTrigger = -1;
    LastCollision lastCollision;
};

// The label is centred on x 160: its box is 20 pixels wide and starts 10 to the left. Three
// letters give four packets in all.
TEST_F(DebugOverlayTest, LevelTextGetsACentredLabelAboveItsPoint) {
    level.texts.push_back({psyqo::Vec3::fromRaw(0, 0, 2000), "abc"});
    drawDebugOverlay(scene());
    const auto p = chained();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE100001F}));
    // Box: x 0..20 (three glyphs advancing 7, the last 6 wide), y 2..10.
    EXPECT_EQ(p[1].words[0], 0x64FFFFFFu);
    EXPECT_EQ(p[1].words[1], at(160 - 10, 120 - 8 + 10 - 8));
}

// Each of the four labels is refused for its own reason: squared distance over 0xFFFF, off the
// left edge, no text, or a distance whose square wraps. Moving the left label from x 300 to x 200
// brings it on screen, and its four letters give five packets.
TEST_F(DebugOverlayTest, LabelsFarAwayOrLeftOfTheScreenOrEmptyAreNotDrawn) {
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

// The second collider is turned by 256 and the third is inactive. The triggers are one marked
// isInside, an interact trigger and a door, and the door is currentTrigger. Each box gives 12
// lines: the 24 in the collider colour show the inactive collider drew nothing, then 12 follow in
// each trigger's colour in list order. Each sphere is many packets of one colour, so only colour
// changes are kept, one per player sphere.
TEST_F(DebugOverlayTest, CollisionShapesColourTriggersAndSpheresByState) {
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
    player.sphereCentre = psyqo::Vec3::fromRaw(0, 0, 3000);
    player.sphereRadius = Fixed::fromRaw(100);
    player.upperCentre = psyqo::Vec3::fromRaw(0, 0, 3100);
    player.upperRadius = Fixed::fromRaw(100);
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

// The object sits at (0, -200, 2000), so the player at (500, -200, 2500) is at (500, 0, 500)
// relative to it. That is inside cell (0, 0) of 1024-wide cells, and the radius of 100 reaches no
// other cell. The hit names object 0, triangle 1, drawn after the dot at the hit point; the other
// triangle and the quad follow in a second colour.
TEST_F(DebugOverlayTest, FacesOfTheCellsUnderThePlayerWithTheLastHitInGreen) {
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
    player.sphereCentre = psyqo::Vec3::fromRaw(500, -200, 2500);
    player.sphereRadius = Fixed::fromRaw(100);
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
    // A fresh packet buffer and an emptied GPU chain keep the first draw's packets out of the
    // second count.
    framePackets = packets.get();
    testGpu.head = testGpu.tail = nullptr;
    // At the object's origin, the sphere crosses the x and z cell borders into four cells;
    // objectIndex -1 leaves no face marked as hit.
    player.sphereCentre = psyqo::Vec3::fromRaw(0, -200, 2000);
    lastCollision.objectIndex = -1;
    drawDebugOverlay(scene());
    EXPECT_EQ(chained().size(), 3u + 3 + 5 + 3);  // cells (-1,-1), (-1,0) empty, (0,-1) empty, (0,0)
}

// The first NPC wanders a circle and walks, the second a box and stands, and the third a box but
// is inactive and draws nothing. The circle is 16 segments around areaMin, with areaMax's x as its
// radius, as its first point (-100, 0, 2200) shows. The walking NPC then adds one line from its
// position to its target, and the box follows as 12 edges.
TEST_F(DebugOverlayTest, WanderAreasOfActiveNpcs) {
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

// What the game hands the overlay as the last hit: the face of the static
// object the player last stood on, or nothing off such a face.
TEST_F(DebugOverlayTest, TheLastGroundHitIsTheFaceTheCharacterStandsOn) {
    // lastGroundHit copies the ground object, face, triangle flag and point. A groundObject of -1
    // gives -1 for both indices, even though groundFace is still 7.
    CharacterObject walker;
    walker.groundObject = 2;
    walker.groundFace = 7;
    walker.groundFaceIsTriangle = 1;
    walker.groundHit = psyqo::Vec3::fromRaw(10, 20, 30);
    const LastCollision hit = lastGroundHit(walker);
    EXPECT_EQ(hit.objectIndex, 2);
    EXPECT_EQ(hit.faceIndex, 7);
    EXPECT_TRUE(hit.triangle);
    EXPECT_EQ(hit.point, psyqo::Vec3::fromRaw(10, 20, 30));

    walker.groundObject = -1;  // on a collider, or in the air
    EXPECT_EQ(lastGroundHit(walker).objectIndex, -1);
    EXPECT_EQ(lastGroundHit(walker).faceIndex, -1);
}

}  // namespace
