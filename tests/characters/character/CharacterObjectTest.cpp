/*
 * Exercises CharacterObject's turning, facing, collision spheres, model setup, part lookup, face
 * texture offsets and blinking, each in isolation. rotateTowards starts a turn by setting
 * turnDuration and turnSpeed, and per-frame updateRotation calls with kFrame carry it out. Angles
 * cover a full turn in 2048, so 1024 is half a turn. Faces come from a fixture whose quads are
 * picked either by texture page or by a mark, then shifted by per-face UV offsets. update drives
 * the blink counters that swap to a closed-eyes face and back.
 */
#include <characters/character/CharacterObject.h>

#include "TestFiles.h"

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// duration is turnDuration's raw value right after rotateTowards; yawPerFrame lists the yaw after
// each of the first updates; finalYaw is where the turn ends.
struct TurnCase {
    const char* name;
    Angle yaw, target;
    int32_t speed;
    int32_t duration;
    std::vector<Angle> yawPerFrame;
    Angle finalYaw;
};

class TurnTest : public testing::TestWithParam<TurnCase> {};

// The hundred extra updates are enough to finish every listed turn. The longest lasts 4096, which
// at 68 per update (as the frame-count check below assumes) is about 61 updates.
TEST_P(TurnTest, DurationAndYawPerFrame) {
    const TurnCase& c = GetParam();
    CharacterObject character;
    character.yaw = c.yaw;
    character.rotateTowards(c.target, c.speed);
    EXPECT_EQ(character.turnDuration.raw(), c.duration);
    for (size_t i = 0; i < c.yawPerFrame.size(); ++i) {
        character.updateRotation(kFrame);
        EXPECT_EQ(character.yaw, c.yawPerFrame[i]) << "frame " << i;
    }
    for (int i = 0; i < 100; ++i) character.updateRotation(kFrame);
    EXPECT_EQ(character.yaw, c.finalYaw);
    EXPECT_EQ(character.turnDuration.raw(), 0);
}

// Every case fits duration = angle * 16384 / speed: 1024 at 4096 gives 4096, 512 at 8192 gives
// 1024, and the 48 across the seam at 4096 gives 192. 300 + 2048 is the same heading a full turn
// away, so there is nothing to turn.
INSTANTIATE_TEST_SUITE_P(
    Turns, TurnTest,
    testing::Values(
        // Half a turn at 4096 takes a second; exactly half a turn goes the positive way.
        TurnCase{"HalfTurnPositive", 0, 1024, 4096, 4096, {17, 34}, 1024},
        TurnCase{"HalfTurnNegative", 0, -1024, 4096, 4096, {-17, -34}, -1024},
        TurnCase{"QuarterAtDoubleSpeed", 0, 512, 8192, 1024, {34, 68}, 512},
        // The short way across the half-turn seam.
        TurnCase{"AcrossTheSeam", 1000, -1000, 4096, 192, {1016, 1033}, -1000},
        TurnCase{"AlreadyThere", 300, 300, 4096, 0, {300}, 300},
        TurnCase{"SameHeadingAnotherTurnAway", 300, 300 + 2048, 4096, 0, {300}, 300},
        TurnCase{"NegativeSpeedIsInstant", 100, 700, -1, 0, {700}, 700}),
    [](const auto& info) { return std::string(info.param.name); });

// With no earlier speed stored in turnSpeed, zero cannot serve as a divisor, so the heading is
// taken at once and no turn is left running.
TEST(CharacterObjectTest, TurnWithoutAnySpeedIsInstantInsteadOfDividingByZero) {
    CharacterObject character;
    character.turnSpeed = 0;
    character.rotateTowards(512, 0);
    EXPECT_EQ(character.yaw, 512);
    EXPECT_EQ(character.turnDuration.raw(), 0);
}

// The first call stores 8192 in turnSpeed. After yaw and the running turn are reset, a zero speed
// reuses it, so half a turn (1024) takes 1024 * 16384 / 8192 = 2048.
TEST(CharacterObjectTest, ZeroSpeedReusesTheLastSpeed) {
    CharacterObject character;
    character.rotateTowards(512, 8192);
    character.yaw = 0;
    character.turnDuration = Fixed();
    character.rotateTowards(1024, 0);
    EXPECT_EQ(character.turnDuration.raw(), 2048);
    EXPECT_EQ(character.turnSpeed, 8192);
}

TEST(CharacterObjectTest, TurnAskedForAgainEveryFrameIsNotRestarted) {
    // goTo asks for headings of 0..2047 every frame, while the turn keeps its
    // target wrapped (1500 is kept as -548): the turn must still end on time.
    for (Angle heading : {1500, 1500 - 2048, 1500 + 2048}) {
        CharacterObject character;
        character.rotateTowards(1500, 4096);
        // From 0, the short way to 1500 is -548, so the duration is 548 * 16384 / 4096 = 2192. The
        // turn therefore needs 2192 / 68 + 1 = 33 updates, whichever of the three equal headings
        // is asked for.
        const int32_t duration = character.turnDuration.raw();
        int frames = 0;
        // The 1000-update cap stops the loop if the turn never ends.
        while (character.turnDuration.raw() != 0 && frames < 1000) {
            character.rotateTowards(heading, 4096);
            character.updateRotation(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, duration / 68 + 1) << "heading " << heading;
        EXPECT_EQ(character.yaw, -548);
    }
}

// yaw 512 is a quarter turn: the forward vector becomes +x and the matrix's row 0, column 2 term
// is 4096, with 4096 standing for one.
TEST(CharacterObjectTest, ForwardVectorAndRotationFollowTheYaw) {
    CharacterObject character;
    character.yaw = 512;
    EXPECT_EQ(character.getForwardVector(), psyqo::Vec3::fromRaw(4096, 0, 0));
    character.updateRotationMatrix();
    EXPECT_EQ(character.rotation.at(0, 2), 4096);
    character.yaw = 0;
    character.updateRotationMatrix();
    EXPECT_EQ(character.rotation, Matrix33::identity());
}

// Each sphere's centre is the position plus its offset turned by the rotation matrix. (0, 248,
// 100) turned a quarter becomes (100, 248, 0), and adding (1000, 50, -2000) gives (1100, 298,
// -2000). The upper offset has only y, so the turn leaves it unchanged.
TEST(CharacterObjectTest, SpheresFollowPositionAndTurn) {
    CharacterObject character;
    character.position = psyqo::Vec3::fromRaw(1000, 50, -2000);
    character.sphereOffset = psyqo::Vec3::fromRaw(0, 248, 100);
    character.upperOffset = psyqo::Vec3::fromRaw(0, 700, 0);
    character.yaw = 512;
    character.updateRotationMatrix();
    character.updateTransform();
    // A quarter turn carries the offset's +z to +x.
    EXPECT_EQ(character.sphereCentre, psyqo::Vec3::fromRaw(1100, 298, -2000));
    EXPECT_EQ(character.upperCentre, psyqo::Vec3::fromRaw(1000, 750, -2000));
}

// Only the name is set, because getPart matches parts by their mesh's name hash.
Mesh namedMesh(const char* name) {
    Mesh m;
    m.name = StringHash(name);
    return m;
}

// errorOf captures the missing-part error text, which carries the name passed as the second
// argument.
TEST(CharacterObjectTest, GetPartFindsByNameAndThrowsForAMissingOne) {
    Mesh hat = namedMesh("Hat");
    ModelInstance model;
    model.parts.emplace_back().mesh = &hat;
    CharacterObject character;
    character.setModel(std::move(model), nullptr);
    EXPECT_EQ(character.getPart(hashName("Hat"), "Hat").mesh, &hat);
    EXPECT_EQ(errorOf([&] { character.getPart(hashName("Scarf"), "Scarf"); }), "getMesh - mesh was not found:Scarf");
}

// setModel moves the joints out of the argument, sizes poses to the joint count and picks the
// first joint named Head (index 1 here, not the later one at 2). It also points the animator at
// the set, marks the pose dirty and sets the bounds expected below. A second setModel with one
// unnamed joint resets headJoint to kNoHead.
TEST(CharacterObjectTest, SetModelTakesPartsAndJointsAndFindsTheHead) {
    ModelInstance model;
    model.joints.resize(3);
    model.joints[0].name = StringHash("Root");
    model.joints[1].name = StringHash("Head");
    model.joints[1].index = 1;
    model.joints[2].name = StringHash("Head");
    model.joints[2].index = 2;
    model.flag = 7;
    CharacterObject character;
    AnimationSet set;
    character.setModel(std::move(model), &set);
    EXPECT_TRUE(model.joints.empty());
    EXPECT_EQ(character.model.joints.size(), 3u);
    EXPECT_EQ(character.poses.size(), 3u);
    EXPECT_EQ(character.headJoint, 1);
    EXPECT_EQ(character.animator.animations, &set);
    EXPECT_TRUE(character.animator.poseDirty);
    EXPECT_EQ(character.localBounds.min, psyqo::Vec3::fromRaw(-512, -51, -512));
    EXPECT_EQ(character.localBounds.max, psyqo::Vec3::fromRaw(512, 1024, 512));

    ModelInstance headless;
    headless.joints.resize(1);
    character.setModel(std::move(headless), &set);
    EXPECT_EQ(character.headJoint, CharacterObject::kNoHead);
}

// A character whose one mesh has a face quad (texture page 5), a quad
// carrying the face mark, and a body quad.
class FaceTest : public testing::Test {
protected:
    // Quad 0's page matches faceSelector 5 and quad 1 carries the face mark. All quads start at UV
    // (10, 250), so the byte-wise wrap of an offset shows. blinkFaces maps Default to Angry, which
    // the blink test shows while the eyes are closed.
    void SetUp() override {
        mesh.texturedQuads.resize(3);
        mesh.texturedQuads[0].tpage = 0x25;  // page 5
        mesh.texturedQuads[1].tpage = 0x21;
        mesh.texturedQuads[1].code1 = 1;  // the face mark
        mesh.texturedQuads[2].tpage = 0x21;
        for (TexturedQuad& q : mesh.texturedQuads) q.uv0 = q.uv1 = q.uv2 = q.uv3 = {10, 250};
        ModelInstance model;
        model.parts.emplace_back().mesh = &mesh;
        character.setModel(std::move(model), nullptr);
        character.faceOffsets = {{hashName("Default"), 0x0000}, {hashName("Angry"), 0x10F8}};
        character.blinkFaces = {{hashName("Default"), hashName("Angry")}};
        character.faceSelector = 5;
        character.hasFaces = 1;
    }
    // Only uv2 is checked; all four corners start at the same value.
    TexelCoord uvOf(size_t quad) const { return mesh.texturedQuads[quad].uv2; }
    Mesh mesh;
    CharacterObject character;
};

TEST_F(FaceTest, FaceMovesTheSelectedPolygonsPerByte) {
    character.setFace("Angry"_sh);
    // u + 0xF8 and v + 0x10, each wrapping on its own.
    EXPECT_EQ(uvOf(0), (TexelCoord{2, 10}));
    // Quad 1 is not on page 5 and faceByFlag is off, so it keeps its UVs.
    EXPECT_EQ(uvOf(1), (TexelCoord{10, 250}));
    EXPECT_EQ(character.face.hash, hashName("Angry"));
    // Returning to Default restores the original UVs, so a new face's offset replaces the previous
    // one instead of adding to it.
    character.setFace("Default"_sh);
    EXPECT_EQ(uvOf(0), (TexelCoord{10, 250}));
    EXPECT_EQ(character.faceOffset, 0);
}

// With faceByFlag set, the marked quad 1 moves as well, quad 0 still moves, and the unmarked quad
// 2 stays put.
TEST_F(FaceTest, FaceMarkSelectsPolygonsWhenFacesGoByFlag) {
    character.faceByFlag = 1;
    character.setFace("Angry"_sh);
    EXPECT_EQ(uvOf(0), (TexelCoord{2, 10}));
    EXPECT_EQ(uvOf(1), (TexelCoord{2, 10}));
    EXPECT_EQ(uvOf(2), (TexelCoord{10, 250}));
}

// An unknown face applies no offset but still becomes the remembered face. Passing false applies
// Angry's offset without replacing that memory.
TEST_F(FaceTest, UnknownFaceKeepsTheTextureButIsRemembered) {
    character.setFace("Sleepy"_sh);
    EXPECT_EQ(uvOf(0), (TexelCoord{10, 250}));
    EXPECT_EQ(character.face.hash, hashName("Sleepy"));
    character.setFace(StringHash("Angry"), false);
    EXPECT_EQ(character.face.hash, hashName("Sleepy"));
    EXPECT_EQ(character.faceOffset, 0x10F8);
}

// open and closed are how many updates the eyes stay open and shut; first is the update of the
// first close.
struct BlinkCase {
    int32_t open, closed, first;
    // Updates (counted from 1) on which the eyes close or open.
    std::vector<int> toggles;
};

class BlinkTest : public FaceTest, public testing::WithParamInterface<BlinkCase> {};

// Every update checks that the offset matches the eye state while face.hash stays Default, so
// blinking swaps the texture without changing the remembered face.
TEST_P(BlinkTest, EyesToggleOnExactUpdateCounts) {
    const BlinkCase& c = GetParam();
    character.setFace("Default"_sh);
    character.blinkOpenFrames = c.open;
    character.blinkClosedFrames = c.closed;
    character.blinkNext = c.first;
    std::vector<int> toggles;
    uint8_t eyes = character.eyesClosed;
    for (int update = 1; update <= 300; ++update) {
        character.update(kFrame);
        if (character.eyesClosed != eyes) toggles.push_back(update);
        eyes = character.eyesClosed;
        // Closed eyes show the eyes-closed face, open eyes the remembered one.
        EXPECT_EQ(character.faceOffset, eyes ? 0x10F8 : 0x0000);
    }
    EXPECT_EQ(toggles, c.toggles);
    EXPECT_EQ(character.face.hash, hashName("Default"));
}

// 120 open and 8 closed: the eyes close on update 120, open 8 later on 128, and close again 120
// after that on 248.
INSTANTIATE_TEST_SUITE_P(Counts, BlinkTest,
                         testing::Values(BlinkCase{120, 8, 120, {120, 128, 248, 256}},
                                         BlinkCase{8, 8, 8, [] {
                                                       // Eight open and eight closed toggle on every eighth
                                                       // update: 8, 16, ... 296 within the 300 updates.
                                                       std::vector<int> v;
                                                       for (int u = 8; u <= 300; u += 8) v.push_back(u);
                                                       return v;
                                                   }()},
                                         // No open count: no blinking at all.
                                         BlinkCase{0, 8, 8, {}}));

}  // namespace
