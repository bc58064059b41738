/*
 * Tests CharacterBody::draw and ModelObject::draw: each part's mesh is placed by its joint's pose,
 * combined with the object's rotation and position, and that transform is loaded into the GTE
 * before the part's faces are drawn. The fixture builds a camera, a body quad hung from joint 1
 * and a head triangle hung from joint 2, and character() wraps them in a body 3000 units ahead.
 * Because the GTE is shared, gte.TR and gte.RT after a draw show the transform of the last part
 * that loaded one. The overlay fog subclass then checks the extra packets a character adds to
 * cover itself with a fog quad.
 */
#include "DrawFixture.h"

#include <engine/model/CharacterBody.h>
#include <engine/model/ModelInstance.h>
#include <engine/model/ModelObject.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class ObjectDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        camera = gameCamera(0, 0);
        // Both meshes sit at z 0, so only the pose and character position put them in front of the
        // camera.
        body = frontQuad(quadFace(), 0, 100);
        body.joint = 1;
        head = frontTriangle(triangleFace(), 0, 50);
        head.joint = 2;
    }

    // A character 3000 units in front of the camera, with two rigid parts
    // hung from joints 1 and 2.
    CharacterBody character(bool withJoints = true) {
        CharacterBody c;
        c.rotation = Matrix33::identity();
        c.position = psyqo::Vec3::fromRaw(0, 0, 3000);
        for (Mesh* m : {&body, &head}) {
            ModelPart& part = c.model.parts.emplace_back();
            part.mesh = m;
        }
        if (withJoints) {
            c.model.joints.resize(3);
            c.poses.resize(3);
            for (Transform& pose : c.poses) pose.rotation = Matrix33::identity();
            c.poses[1].position = psyqo::Vec3::fromRaw(0, 0, 0);
            c.poses[2].position = psyqo::Vec3::fromRaw(0, 400, 0);
        }
        return c;
    }

    Camera camera;
    Mesh body;
    Mesh head;
};

TEST_F(ObjectDrawTest, EachRigidPartHangsFromItsJointsPose) {
    const CharacterBody c = character();
    c.draw(camera);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 2u);
    // The head was drawn last: its joint sits 400 up, which the camera (world
    // y up, screen y down) shows above the centre.
    EXPECT_EQ(gte.TR, (GteTranslation{0, -400, 3000}));
    // The camera negates x and y (4096 is 1.0 in the GTE's 4.12 fixed point) and keeps z.
    EXPECT_EQ(gte.RT, (GteMatrix{-4096, 0, 0, 0, -4096, 0, 0, 0, 4096}));
    // The head is the only triangle, so it is the packet with code 0x34; 120 is the screen's
    // centre row.
    const SeenPacket& headPacket = p[0].code() == 0x34 ? p[0] : p[1];
    EXPECT_LT(gpuprim::yOf(headPacket.words[1]), 120);
}

TEST_F(ObjectDrawTest, JointPoseRotationAndCharacterRotationCombine) {
    CharacterBody c = character();
    Matrix33::fromAngles(c.rotation, 512, 0);  // the character turned a quarter
    c.poses[2].position = psyqo::Vec3::fromRaw(100, 0, 0);
    c.draw(camera);
    // Joint 2's offset turned with the character: (100, 0, 0) -> (0, 0, -100).
    EXPECT_EQ(gte.TR[2], 3000 - 100);
    EXPECT_EQ(gte.TR[0], 0);
}

TEST_F(ObjectDrawTest, PartWithAVertexCopyUsesTheCharactersTransformAndItsCopy) {
    CharacterBody c = character();
    // Giving the head a vertex copy makes it draw with the character's own transform, so TR ends
    // at 3000 ahead instead of at joint 2's offset.
    c.model.parts[1].vertexCopy = {{-50, -50, 0}, {50, -50, 0}, {-50, 50, 0}};
    c.model.parts[1].vertexCopy[0].x = -300;
    c.draw(camera);
    EXPECT_EQ(gte.TR, (GteTranslation{0, 0, 3000}));
    const auto p = sorted();
    bool found = false;
    for (const SeenPacket& s : p)
        if (s.code() == 0x34) {
            found = true;
            // 300 units at z 3000 with a projection distance of 250 is 25 pixels from column 160.
            EXPECT_NEAR(gpuprim::xOf(s.words[1]), 160 + 300 * 250 / 3000, 1);  // the copy's corner, mirrored
        }
    EXPECT_TRUE(found);
}

TEST_F(ObjectDrawTest, DisabledPartDrawsNothingAndKeepsThePreviousTransform) {
    CharacterBody c = character();
    c.model.parts[1].enabled = false;
    c.draw(camera);
    EXPECT_EQ(sorted().size(), 1u);
    // The disabled head loads nothing, so TR still holds the body's transform: joint 1 has no
    // offset.
    EXPECT_EQ(gte.TR, (GteTranslation{0, 0, 3000}));
}

TEST_F(ObjectDrawTest, PartWhoseJointHasNoPoseIsNotDrawn) {
    CharacterBody c = character();
    // Joint 2 needs poses[2]; with two poses only the body finds its pose.
    c.poses.resize(2);  // joint 2 has no pose
    c.draw(camera);
    EXPECT_EQ(sorted().size(), 1u);
}

TEST_F(ObjectDrawTest, OnlyCharactersWithoutJointsAreCulledByTheirOwnDraw) {
    for (bool joints : {false, true}) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        CharacterBody c = character(joints);
        c.cullDistance = Fixed::fromRaw(1);  // nothing is within reach
        c.draw(camera);
        // With joints the cull distance is ignored and both parts draw; without joints nothing
        // does.
        EXPECT_EQ(sorted().size(), joints ? 2u : 0u) << joints;
    }
}

TEST_F(ObjectDrawTest, ModelObjectDrawUsesItsOwnRotationAndTheMeshVertices) {
    ModelObject object;
    object.rotation = Matrix33::identity();
    object.position = psyqo::Vec3::fromRaw(0, 0, 2000);
    ModelInstance instance;
    instance.parts.emplace_back().mesh = &body;
    instance.parts.back().vertexCopy = {{0, 0, 0}};  // not used here
    instance.parts.emplace_back().mesh = &head;
    instance.parts.back().semiTransparent = true;
    object.draw(instance, camera);
    // The body quad stays opaque (0x3C) and the head triangle turns semi-transparent (0x36) from
    // the part's flag; the body's vertex copy is ignored by this draw.
    EXPECT_EQ(codes(sorted()), (std::vector<uint8_t>{0x3C, 0x36}));
    EXPECT_EQ(gte.TR, (GteTranslation{0, 0, 2000}));
}

TEST_F(ObjectDrawTest, StatisticsStartOverForEachCharacter) {
    meshNearestDepth = 3;
    meshFarthestDepth = 4000;
    const CharacterBody c = character();
    c.draw(camera);
    // The values set before the draw are replaced: at z 3000 the quad's index is 750 and the head
    // triangle's 749.
    EXPECT_EQ(meshNearestDepth, 3000u / 4 - 1);  // the head triangle: ZSF3 rounds down
    EXPECT_EQ(meshFarthestDepth, 3000u / 4);
}

class OverlayFogQuadTest : public ObjectDrawTest {
protected:
    void SetUp() override {
        ObjectDrawTest::SetUp();
        fogEnabled = true;
        fogMode = kFogOverlay;
        fogOverlayColor = 0x808080;
        fogDepthOffset = 100;
        flatCue(1024);
    }
};

TEST_F(OverlayFogQuadTest, FogQuadCoversTheCharactersGrownScreenBoxInFrontOfIt) {
    const CharacterBody c = character();
    c.draw(camera);
    const auto p = sorted();
    // Two faces, then draw mode, mask on, fog quad, mask off at the nearest
    // depth less one.
    ASSERT_EQ(p.size(), 6u);
    const int32_t nearest = int32_t(meshNearestDepth);
    std::vector<uint32_t> heads;
    for (const SeenPacket& s : p)
        if (s.depth == nearest) heads.push_back(s.words[0]);
    // The overlay colour is cued at 4096 - (1024 - fogDepthOffset 100) = 3172.
    const uint32_t colour = cue(0x808080, int16_t(4096 - (1024 - 100)));
    EXPECT_EQ(heads, (std::vector<uint32_t>{0xE1000220, 0xE6000003, 0x3A000000 | colour, 0xE6000000}));
    const MeshScreenBounds b = meshScreenBounds;
    for (const SeenPacket& s : p) {
        if (s.code() == 0x3A) {
            // The fog quad is a 0x3A packet with the same colour at the four corners of the
            // statistics' screen box.
            EXPECT_EQ(s.words,
                      (std::vector<uint32_t>{0x3A000000 | colour, at(b.minX, b.minY), colour, at(b.maxX, b.minY),
                                             colour, at(b.minX, b.maxY), colour, at(b.maxX, b.maxY)}));
        }
    }
    // The body quad spans +-100 units at 3000: +-8 pixels, grown by 20 and
    // 10 above, 40 below.
    EXPECT_NEAR(b.minX, 160 - 8 - 20, 1);
    EXPECT_NEAR(b.maxX, 160 + 8 + 20, 1);
    EXPECT_NEAR(b.maxY, 120 + 8 + 40, 1);
}

TEST_F(OverlayFogQuadTest, CharacterThatDrewNothingGetsNoFogQuad) {
    // Culled inside its own draw, and with every face turned away.
    CharacterBody culled = character(false);
    culled.cullDistance = Fixed::fromRaw(1);
    culled.draw(camera);
    EXPECT_TRUE(sorted().empty());
    CharacterBody away = character();
    // A 1024 turn shows every face from behind, so each is culled and neither the faces nor a fog
    // quad take arena space.
    Matrix33::fromAngles(away.rotation, 1024, 0);
    away.draw(camera);
    EXPECT_TRUE(sorted().empty());
    EXPECT_EQ(arenaUsed(), 0u);
}

}  // namespace
