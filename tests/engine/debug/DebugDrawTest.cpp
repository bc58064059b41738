/*
 * Drives the debug drawing routines through DebugDrawFixture and reads back the packets they
 * chain: bone lines over a joint tree, a sphere, a box, and menu lines drawn as glyphs. Each bone
 * test calls loadBoneTransform with the player and camera before drawDebugBones. Expected
 * positions come from the fixture's project and at helpers, so the tests check placement without
 * restating the projection.
 */
#include "DebugDrawFixture.h"

#include <engine/debug/DebugDraw.h>
#include <engine/model/CharacterBody.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

using DebugDrawTest = DebugDrawFixture<CharacterBody>;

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
    // With no child, the line runs from the joint to a point 51 units along its local Y: 400 + 51
    // = 451.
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
    // Joint 0 links to its child 1 at (0, 300, 0). Childless joint 1 gets the 51-unit stub to y
    // 351, and sibling 2 starts from its own position (100, 0, 0).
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
    // The first child loops back to the root and the sibling index 7 lies past two joints. The
    // walk must end within the eight packets the test allows.
    EXPECT_LE(chained().size(), 8u);
}

TEST_F(DebugDrawTest, SphereIsAFanOfThirtyTwoTrianglesAndNothingAtTheCamera) {
    // A sphere centred on the camera position chains nothing.
    drawDebugSphere(camera, {camera.position, Fixed::fromRaw(100)}, 0xFF00FF);
    EXPECT_TRUE(chained().empty());
    drawDebugSphere(camera, {psyqo::Vec3::fromRaw(0, 0, 1000), Fixed::fromRaw(100)}, 0xFF00FF);
    const auto p = chained();
    ASSERT_EQ(p.size(), 33u);
    // A single-word packet comes before the 32 fan triangles.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE1000000}));
    // Radius 100 at depth 1000 is 25 pixels.
    EXPECT_EQ(p[1].words, (std::vector<uint32_t>{0x22FF00FF, at(160, 120), at(185, 120), at(185, 125)}));
    // The last triangle ends on the first rim point, (185, 120), closing the fan.
    EXPECT_EQ(p[32].words[3], at(185, 120));
}

TEST_F(DebugDrawTest, BoxWithoutHeightDrawsOnlyItsBottom) {
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(-100, 0, 1000), psyqo::Vec3::fromRaw(100, 0, 1200)}, 0x123456);
    // A box with zero height gives 4 packets; with height 50 it gives 16, all with the same first
    // word.
    EXPECT_EQ(chained().size(), 4u);
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(-100, 0, 1000), psyqo::Vec3::fromRaw(100, 50, 1200)}, 0x123456);
    const auto p = chained();
    ASSERT_EQ(p.size(), 16u);
    for (const SeenPacket& s : p) EXPECT_EQ(s.words[0], 0x40123456u);
    // A box around z 0x8000 still gives all 16 packets.
    drawDebugShape(camera, {psyqo::Vec3::fromRaw(0, 0, 0x8000), psyqo::Vec3::fromRaw(1, 1, 0x8001)}, 0x123456);
    EXPECT_EQ(chained().size(), 16u);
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
    // After two lines the pen has moved down 20 pixels from 20.
    EXPECT_EQ(at(menu.x, menu.y), at(8, 40));
    const std::string longText(1000, 'x');
    EXPECT_FALSE(debugPrintLine(menu, "%s%s", longText.c_str(), "!"));
    // The formatted text is kept whole, 1001 characters, not cut to a fixed buffer.
    EXPECT_EQ(menu.lineBuffer.size(), 1001u);
    const auto p = chained();
    // Each character gets one packet: 11 for "Level: demo", 13 for "Debug drawing" and 1001 for
    // the long line.
    ASSERT_EQ(p.size(), 11u + 13 + 1001);
    EXPECT_EQ(p[0].words[0], 0x64FFFFFFu);
    EXPECT_EQ(p[0].words[1], at(8, 20 + 10 - 8));
    // Packet 11 is the first glyph of the second line, in the cursor colour and one line lower.
    EXPECT_EQ(p[11].words[0], 0x6400FFFFu);
    EXPECT_EQ(p[11].words[1], at(8, 30 + 10 - 8));
}

}  // namespace
