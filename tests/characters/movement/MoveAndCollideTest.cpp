// Characters moved frame by frame through small levels built in code, in the
// order the game drives them: goTo, gravity, moveAndCollide, the state rule,
// the transform and the per-frame update.
#include "LevelFixtures.h"
#include "RecordingAudioManager.h"

#include <characters/character/CharacterObject.h>
#include <characters/states/IdleState.h>

#include <pc/Audio/SoundRegistry.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using levelfixture::LevelBuilder;
using levelfixture::quad;


// How each frame pulls a character down: the game's NPC gravity, or a
// stronger pull for falls and jumps.
struct Gravity {
    int32_t perFrame;
    int32_t limit;
};
constexpr Gravity kNpcGravity{3 * 68, -205};
constexpr Gravity kStrongGravity{800, -20000};

class MoveAndCollideTest : public testing::Test {
protected:
    void SetUp() override { stepSound = SoundHandle(registerSound("sounds/kv_step.wav")); }

    static CharacterObject npcAt(int32_t x, int32_t y, int32_t z) {
        CharacterObject c;
        c.position = psyqo::Vec3::fromRaw(x, y, z);
        c.sphereOffset = psyqo::Vec3::fromRaw(0, 248, 0);
        c.sphereRadius = Fixed::fromRaw(248);
        c.updateRotationMatrix();
        c.updateTransform();
        c.switchState<IdleState>();
        return c;
    }

    void step(CharacterObject& c, const Level& level, Gravity g = kNpcGravity) {
        c.updateGoTo();
        c.velocity.y = Fixed::fromRaw(std::max(c.velocity.y.raw() - g.perFrame, g.limit));
        c.moveAndCollide(level, kFrame, stepSound);
        c.updateState();
        c.updateTransform();
        c.update(kFrame);
    }

    size_t landings() const { return audio.timesPlayed("sounds/kv_step.wav"); }

    RecordingAudioManager audio;
    SoundHandle stepSound = 0;
};

LevelBuilder flatFloor() {
    LevelBuilder b;
    b.addFloor(0, -4096, -4096, 4096, 4096);
    return b;
}

TEST_F(MoveAndCollideTest, WalksAcrossAFlatFloorStayingOnIt) {
    const Level level = flatFloor().build();
    CharacterObject c = npcAt(0, 0, 0);
    c.target = psyqo::Vec3::fromRaw(0, 0, 3000);
    c.hasTarget = 1;
    for (int frame = 1; frame <= 30; ++frame) {
        step(c, level);
        // 614 units per second: 10 per frame.
        ASSERT_EQ(c.position, psyqo::Vec3::fromRaw(0, 0, 10 * frame)) << "frame " << frame;
        ASSERT_TRUE(c.grounded);
        ASSERT_EQ(c.groundObject, 0);
        ASSERT_EQ(c.airTime.raw(), 0);
        ASSERT_GT(c.testCount, 0);
    }
    EXPECT_EQ(c.state->getName().hash, hashName("Move"));
    EXPECT_EQ(landings(), 0u);
}

TEST_F(MoveAndCollideTest, ClimbsARampOnItsSurface) {
    LevelBuilder b;
    b.addMesh({quad({-2048, 0, 0}, {2048, 0, 0}, {-2048, 1024, 4096}, {2048, 1024, 4096})});
    b.addFloor(0, -2048, -2048, 2048, 0);
    const Level level = b.build();
    CharacterObject c = npcAt(0, 0, -500);
    // Arrival puts the character on the target, height included.
    c.target = psyqo::Vec3::fromRaw(0, 950, 3800);
    c.hasTarget = 1;
    for (int frame = 1; frame <= 500 && c.hasTarget; ++frame) {
        step(c, level);
        if (!c.hasTarget) break;
        const int32_t z = c.position.z.raw();
        const int32_t surface = z > 0 ? z / 4 : 0;
        ASSERT_NEAR(c.position.y.raw(), surface, 3) << "frame " << frame;
        ASSERT_TRUE(c.grounded) << "frame " << frame;
    }
    EXPECT_FALSE(c.hasTarget);
    EXPECT_EQ(c.position, c.target);
}

struct StepCase {
    const char* name;
    int16_t height;
    bool riser;
    // Where the walk toward z = 2000 ends: height, and whether past the step.
    int32_t endY;
    bool crossed;
};

class StepUpTest : public MoveAndCollideTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepUpTest, StepOntoAHigherFloor) {
    const StepCase& s = GetParam();
    LevelBuilder b;
    b.addFloor(0, -2048, -2048, 2048, 4096);
    b.addFloor(s.height, -2048, 1024, 2048, 4096);
    if (s.riser) b.addMesh({quad({2048, s.height, 1024}, {-2048, s.height, 1024}, {2048, 0, 1024}, {-2048, 0, 1024})});
    const Level level = b.build();
    CharacterObject c = npcAt(0, 0, 0);
    c.target = psyqo::Vec3::fromRaw(0, 0, 2000);
    c.hasTarget = 1;
    for (int frame = 0; frame < 300; ++frame) step(c, level);
    EXPECT_EQ(c.position.y.raw(), s.endY);
    EXPECT_EQ(c.position.z.raw() > 1024, s.crossed);
    EXPECT_TRUE(c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Heights, StepUpTest,
                         testing::Values(StepCase{"Step300", 300, false, 300, true},
                                         StepCase{"Step327", 327, false, 327, true},
                                         // Too high to step onto: walked under, the lower floor kept.
                                         StepCase{"Step330", 330, false, 0, true},
                                         // A face standing up at the step is a wall.
                                         StepCase{"Step300WithRiser", 300, true, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DropCase {
    const char* name;
    int16_t depth;
    bool staysGrounded;
};

class StepDownTest : public MoveAndCollideTest, public testing::WithParamInterface<DropCase> {};

TEST_P(StepDownTest, WalkingOffALedge) {
    const DropCase& d = GetParam();
    LevelBuilder b;
    b.addFloor(0, -2048, -2048, 2048, 512);
    b.addFloor(int16_t(-d.depth), -2048, 512, 2048, 4096);
    const Level level = b.build();
    CharacterObject c = npcAt(0, 0, 300);
    c.target = psyqo::Vec3::fromRaw(0, 0, 2000);
    c.hasTarget = 1;
    std::vector<bool> grounded;
    std::vector<uint32_t> states;
    while (c.position.z.raw() <= 512) step(c, level);
    // The first frame past the edge, and the two after it.
    for (int i = 0; i < 3; ++i) {
        grounded.push_back(c.grounded);
        states.push_back(c.state->getName().hash);
        step(c, level);
    }
    if (d.staysGrounded) {
        EXPECT_EQ(grounded, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(c.position.y.raw(), -d.depth);
    } else {
        EXPECT_EQ(grounded, (std::vector<bool>{false, false, false}));
        // A whole frame in the air is more than 41 of air time: falling at once.
        EXPECT_EQ(states[0], hashName("Fall"));
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, StepDownTest,
                         testing::Values(DropCase{"Drop30", 30, true}, DropCase{"Drop38", 38, true},
                                         DropCase{"Drop60", 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveAndCollideTest, StandingStillNearTheGroundKeepsItsHeight) {
    const Level level = flatFloor().build();
    CharacterObject c = npcAt(0, 30, 0);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_TRUE(c.grounded);
    EXPECT_EQ(c.position.y.raw(), 30);
    // Moving, it is put back on the ground.
    c.velocity.x = Fixed::fromRaw(100);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_EQ(c.position.y.raw(), 0);
}

TEST_F(MoveAndCollideTest, AJumpLeavesTheGroundOnItsFirstFrame) {
    const Level level = flatFloor().build();
    CharacterObject c = npcAt(0, 0, 0);
    c.velocity.y = Fixed::fromRaw(2000);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_FALSE(c.grounded);
    EXPECT_EQ(c.position.y.raw(), 2000 * 68 / 4096);
    EXPECT_EQ(c.airTime.raw(), 68);
    c.updateState();
    EXPECT_EQ(c.state->getName().hash, hashName("Jump"));
}

struct FallCase {
    const char* name;
    int32_t startHeight;
    size_t sounds;
};

class LandingTest : public MoveAndCollideTest, public testing::WithParamInterface<FallCase> {};

TEST_P(LandingTest, LandingSoundAfterLongEnoughInTheAir) {
    const Level level = flatFloor().build();
    CharacterObject c = npcAt(0, GetParam().startHeight, 0);
    c.grounded = 0;
    for (int frame = 0; frame < 200; ++frame) step(c, level, kStrongGravity);
    EXPECT_TRUE(c.grounded);
    EXPECT_EQ(c.position.y.raw(), 0);
    EXPECT_EQ(c.airTime.raw(), 0);
    EXPECT_EQ(landings(), GetParam().sounds);
}

INSTANTIATE_TEST_SUITE_P(Heights, LandingTest,
                         // Gaining 800 per frame: six frames (408 of air time) fall 279,
                         // twelve (816) fall 1036.
                         testing::Values(FallCase{"ShortHop", 200, 0}, FallCase{"LongFall", 1000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveAndCollideTest, CeilingWhileRisingSkipsTheRestOfTheFrame) {
    LevelBuilder b;
    b.addFloor(0, -2048, -2048, 2048, 2048);
    // Facing down.
    b.addMesh({quad({-2048, 700, -2048}, {-2048, 700, 2048}, {2048, 700, -2048}, {2048, 700, 2048})});
    const Level level = b.build();
    ASSERT_LT(level.model.meshes[1].normals[0].y, -1638);
    CharacterObject c = npcAt(0, 0, 0);
    c.velocity.y = Fixed::fromRaw(4000);
    int ceilingFrames = 0;
    for (int frame = 0; frame < 10; ++frame) {
        const int32_t y = c.position.y.raw(), air = c.airTime.raw();
        c.moveAndCollide(level, kFrame, stepSound);
        if (!c.ceilingFound) continue;
        ++ceilingFrames;
        EXPECT_EQ(c.ceilingObject, 1);
        EXPECT_EQ(c.ceilingHeight.raw(), 700);
        // Still moved up; the air time is left for this frame.
        EXPECT_EQ(c.position.y.raw(), y + 4000 * 68 / 4096);
        EXPECT_EQ(c.airTime.raw(), air);
    }
    EXPECT_GT(ceilingFrames, 0);
}

TEST_F(MoveAndCollideTest, FallingBelowTheFloorHeightLandsOnIt) {
    Level level;
    level.floorHeight = -1000;
    CharacterObject c = npcAt(0, -900, 0);
    c.grounded = 0;
    for (int frame = 0; frame < 40; ++frame) step(c, level, kStrongGravity);
    EXPECT_TRUE(c.grounded);
    EXPECT_EQ(c.position.y.raw(), -1000);
    EXPECT_EQ(c.groundObject, -1);
    EXPECT_EQ(c.groundCollider, -1);
}

TEST_F(MoveAndCollideTest, TheFloorHeightNeverTakesAHeightFromAnotherObjectsSpace) {
    // An object placed 1000 down whose surface lies 150 above the feet, met
    // before the floor: its hit is kept in the object's own space (y 1100).
    LevelBuilder b;
    b.addFloor(1100, -2048, -2048, 2048, 2048, {0, -1000, 0});
    Level level = b.build();
    level.floorHeight = 0;
    CharacterObject c = npcAt(0, -50, 0);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_TRUE(c.grounded);
    EXPECT_EQ(c.position.y.raw(), 0);
}

TEST_F(MoveAndCollideTest, GroundLeftOfTheOriginIsFoundInItsCell) {
    // A floor wholly in negative cells: the data writer must place it in the
    // cell the game looks in.
    LevelBuilder b;
    b.addFloor(0, -1000, -1000, -10, -10);
    const Level level = b.build();
    CharacterObject c = npcAt(-500, 20, -500);
    c.velocity.x = Fixed::fromRaw(1);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_TRUE(c.grounded);
    EXPECT_EQ(c.groundObject, 0);
    EXPECT_EQ(c.position.y.raw(), 0);
    const ColliderSpan cells = c.getSphereCells(level.gridPartitions[0], {}, 0);
    EXPECT_EQ(std::make_tuple(cells.x0, cells.z0, cells.x1, cells.z1), std::make_tuple(-1, -1, -1, -1));
}

TEST_F(MoveAndCollideTest, ColliderBlocksAndCarries) {
    LevelBuilder b = flatFloor();
    b.addCollider({0, 0, 2000}, {-500, 0, -100}, {500, 400, 100});
    const Level level = b.build();
    CharacterObject walker = npcAt(0, 0, 0);
    walker.target = psyqo::Vec3::fromRaw(0, 0, 3000);
    walker.hasTarget = 1;
    bool pushed = false;
    for (int frame = 0; frame < 300; ++frame) {
        step(walker, level);
        pushed |= walker.wallPushed;
        ASSERT_LE(walker.position.z.raw(), 1900 - 248 + 12) << "frame " << frame;
    }
    EXPECT_TRUE(pushed);

    CharacterObject stander = npcAt(100, 400, 2000);
    for (int frame = 0; frame < 5; ++frame) step(stander, level);
    EXPECT_TRUE(stander.grounded);
    EXPECT_EQ(stander.groundCollider, 0);
    EXPECT_EQ(stander.groundObject, -1);
    EXPECT_EQ(stander.position.y.raw(), 400);
}

TEST_F(MoveAndCollideTest, TurnedColliderPushesAlongItsOwnAxes) {
    LevelBuilder b = flatFloor();
    // A quarter turn (the file counts 8192 to a turn): its long side runs along z.
    b.addCollider({2000, 0, 0}, {-1000, 0, -100}, {1000, 400, 100}, 2048);
    const Level level = b.build();
    CharacterObject c = npcAt(0, 0, 500);
    c.target = psyqo::Vec3::fromRaw(3000, 0, 500);
    c.hasTarget = 1;
    for (int frame = 0; frame < 300; ++frame) step(c, level);
    EXPECT_LE(c.position.x.raw(), 1900 - 248 + 12);
    EXPECT_GE(c.position.x.raw(), 1900 - 248 - 40);
}

TEST_F(MoveAndCollideTest, SphereInsideAColliderLeavesThroughTheNearestFace) {
    LevelBuilder b;
    b.addCollider({0, 0, 0}, {-1000, 0, -1000}, {1000, 2000, 1000});
    const Level level = b.build();
    struct Inside {
        int32_t x, z;
        psyqo::Vec3 leaves;
    };
    // Centre 248 up: from inside near a side, out through that side by the radius.
    for (const Inside& in : {Inside{900, 0, psyqo::Vec3::fromRaw(1000 + 248, 0, 0)},
                             Inside{-950, 0, psyqo::Vec3::fromRaw(-1000 - 248, 0, 0)},
                             Inside{0, 980, psyqo::Vec3::fromRaw(0, 0, 1000 + 248)},
                             Inside{0, -990, psyqo::Vec3::fromRaw(0, 0, -1000 - 248)}}) {
        CharacterObject c = npcAt(in.x, 1500, in.z);
        c.moveAndCollide(level, kFrame, stepSound);
        EXPECT_EQ(c.position.x.raw(), in.leaves.x.raw()) << in.x << "," << in.z;
        EXPECT_EQ(c.position.z.raw(), in.leaves.z.raw()) << in.x << "," << in.z;
        EXPECT_TRUE(c.wallPushed);
    }
}

TEST_F(MoveAndCollideTest, BlocksAreStoodOnAndPushAgainstTheirSides) {
    LevelBuilder b = flatFloor();
    std::vector<datawriter::BlockFaceDesc> faces;
    datawriter::addBlockCuboid(faces, {{0, 0, 1024}, {2, 1, 1}});
    b.addBlocks(faces, {-512, 0, 0}, {0, 0, 1024, 1024, 512, 1536});
    const Level level = b.build();
    const size_t blocks = level.staticObjects.size() - 1;

    CharacterObject walker = npcAt(0, 0, 0);
    walker.target = psyqo::Vec3::fromRaw(0, 0, 3000);
    walker.hasTarget = 1;
    for (int frame = 0; frame < 300; ++frame) step(walker, level);
    EXPECT_LE(walker.position.z.raw(), 1024 - 248 + 12);
    EXPECT_TRUE(walker.wallPushed);
    EXPECT_EQ(walker.wallObject, -1);

    CharacterObject stander = npcAt(0, 512, 1300);
    for (int frame = 0; frame < 5; ++frame) step(stander, level);
    EXPECT_TRUE(stander.grounded);
    EXPECT_EQ(stander.groundObject, int32_t(blocks));
    EXPECT_EQ(level.blockMeshes[0].faces[size_t(stander.groundFace)].faceType, 0);
    EXPECT_FALSE(stander.groundFaceIsTriangle);
    EXPECT_EQ(stander.position.y.raw(), 512);
}

TEST_F(MoveAndCollideTest, TurnedAndRaisedFloorIsStoodOnInItsOwnSpace) {
    // An eighth of a turn, 200 up, away from the origin.
    LevelBuilder b;
    b.addFloor(0, -1024, -1024, 1024, 1024, {3000, 200, -2000}, 1024);
    const Level level = b.build();
    CharacterObject c = npcAt(3000, 150, -1500);
    c.target = psyqo::Vec3::fromRaw(3300, 150, -2300);
    c.hasTarget = 1;
    for (int frame = 0; frame < 20; ++frame) {
        step(c, level);
        ASSERT_TRUE(c.grounded) << "frame " << frame;
        ASSERT_EQ(c.groundObject, 0);
        ASSERT_NEAR(c.position.y.raw(), 200, 2) << "frame " << frame;
    }
}

TEST_F(MoveAndCollideTest, ColliderUnderneathIsACeilingWhileRising) {
    LevelBuilder b = flatFloor();
    b.addCollider({0, 0, 0}, {-500, 700, -500}, {500, 900, 500});
    const Level level = b.build();
    CharacterObject c = npcAt(0, 0, 0);
    c.velocity.y = Fixed::fromRaw(4000);
    int frame = 0;
    while (!c.ceilingFound && frame++ < 10) c.moveAndCollide(level, kFrame, stepSound);
    ASSERT_TRUE(c.ceilingFound);
    EXPECT_EQ(c.ceilingCollider, 0);
    EXPECT_EQ(c.ceilingObject, -1);
    EXPECT_EQ(c.ceilingHeight.raw(), 700);
    // Found once the head is within this frame's rise of the box's underside.
    EXPECT_LT(700 - (c.position.y.raw() - 4000 * 68 / 4096 + 410), 4000 * 68 / 4096);
}

struct EdgeCase {
    const char* name;
    int32_t pastTheEdge;
    bool caught;
};

class EdgeLandingTest : public MoveAndCollideTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeLandingTest, SmallSphereCatchesAFallJustPastAPlatformEdge) {
    // A platform at 500 ending at x = 0, nothing below. A character facing
    // -x whose sphere sits 100 ahead of its feet falls past the edge: its
    // feet miss the platform while the sphere's centre may still be over it,
    // 20 above its surface. One large face: the sphere test's precision
    // needs faces much larger than the sphere.
    LevelBuilder b;
    b.addMesh({quad({-4096, 500, -4096}, {0, 500, -4096}, {-4096, 500, 4096}, {0, 500, 4096})});
    const Level level = b.build();
    CharacterObject c = npcAt(GetParam().pastTheEdge, 500 - 248 + 20, 0);
    c.sphereOffset = psyqo::Vec3::fromRaw(0, 248, 100);
    c.yaw = -512;
    c.updateRotationMatrix();
    c.grounded = 0;
    c.airTime = Fixed::fromRaw(1000);
    c.velocity.y = Fixed::fromRaw(-205);
    c.moveAndCollide(level, kFrame, stepSound);
    EXPECT_EQ(bool(c.grounded), GetParam().caught);
    if (GetParam().caught) {
        // Caught where it is: no height change, the landing counted.
        EXPECT_EQ(c.position.y.raw(), 272);
        EXPECT_EQ(c.velocity.y.raw(), 0);
        EXPECT_EQ(landings(), 1u);
    } else {
        EXPECT_EQ(c.position.y.raw(), 272 - 205 * 68 / 4096);
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, EdgeLandingTest,
                         // The sphere's centre 40 over the platform, or 40 past its edge.
                         testing::Values(EdgeCase{"OverThePlatform", 60, true}, EdgeCase{"PastTheEdge", 140, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
