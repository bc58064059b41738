/*
 * Checks how CharacterObject::evaluatePose turns the animator's clip and time into joint
 * transforms and skinned vertices. A fixture builds a three-joint model with one two-vertex
 * skinned part and three looping clips, then hands the model and the clip set to setModel. Each
 * test picks a clip through the animator and sets its time, blend weight or frames directly. It
 * then calls evaluatePose and reads the joints, the world poses or the part's vertexCopy. The
 * animator's time runs over 0..4096 for the whole clip, while keys are stored at frame * 4096, so
 * a time maps to a frame through the clip's frameCount.
 */
#include <characters/character/CharacterObject.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key times are in frames scaled by 4096, so frame 10 is stored as 40960; the fourth component is
// left 0.
AnimationKey positionKey(uint32_t frame, int16_t x, int16_t y, int16_t z) { return {frame * 4096, {x, y, z, 0}}; }
// Stores the quaternion's components in w, x, y, z order in the key's four values, the same slots
// a position key fills with x, y, z and 0.
AnimationKey rotationKey(uint32_t frame, Quaternion q) { return {frame * 4096, {q.w, q.x, q.y, q.z}}; }

AnimationTrack track(AnimationTrack::Kind kind, uint8_t joint, std::vector<AnimationKey> keys) {
    AnimationTrack t;
    t.kind = kind;
    t.joint = joint;
    t.keys.assign(keys.begin(), keys.end());
    return t;
}

// Every clip made here loops, as kLoopBit is set; the name is hashed so tests can select the clip
// with the _sh literal.
Animation trackClip(const char* name, uint16_t frames, std::vector<AnimationTrack> tracks) {
    Animation a;
    a.name = StringHash(name);
    a.frameCount = frames;
    a.flags = Animation::kLoopBit;
    a.tracks.assign(tracks.begin(), tracks.end());
    return a;
}

// firstChild and nextSibling link joints into a tree by index, with Joint::kNone ending a chain;
// position is the joint's offset from its parent, as the parent test below shows.
Joint joint(const char* name, uint8_t index, psyqo::Vec3 position, uint8_t firstChild, uint8_t nextSibling) {
    Joint j;
    j.name = StringHash(name);
    j.index = index;
    j.position = position;
    j.firstChild = firstChild;
    j.nextSibling = nextSibling;
    return j;
}

// A root with two children: "Body" (1) and "Head" (2), and one skinned part
// whose vertex 0 follows the root and vertex 1 the body.
class PoseEvaluationTest : public testing::Test {
protected:
    // Root's firstChild is Body and Body's nextSibling is Head, so both hang off the root. Slide
    // moves the body over three keys and sets the head with a single key. Away and Extra each give
    // the body one key at (400, 0, 0), and Extra adds a one-key head rotation.
    void SetUp() override {
        mesh.name = StringHash("multijoint");
        mesh.vertices = {{10, 0, 0}, {0, 10, 0}};
        mesh.jointGroups = {0, 1, 0, 1, 1, 1};
        ModelInstance model;
        model.joints = {joint("Root", 0, {}, 1, Joint::kNone),
                        joint("Body", 1, psyqo::Vec3::fromRaw(0, 100, 0), Joint::kNone, 2),
                        joint("Head", 2, psyqo::Vec3::fromRaw(0, 300, 0), Joint::kNone, Joint::kNone)};
        ModelPart& part = model.parts.emplace_back();
        part.mesh = &mesh;
        // vertexCopy starts as the rest vertices; evaluatePose writes its skinned results here.
        part.vertexCopy = mesh.vertices;
        set.push_back(trackClip("Slide", 20,
                           {track(AnimationTrack::Translation, 1,
                                  {positionKey(0, 0, 0, 0), positionKey(10, 100, 0, 0), positionKey(20, 100, 200, 0)}),
                            track(AnimationTrack::Translation, 2, {positionKey(0, 0, 300, 0)})}));
        set.push_back(trackClip("Away", 10, {track(AnimationTrack::Translation, 1, {positionKey(0, 400, 0, 0)})}));
        set.push_back(trackClip("Extra", 10,
                           {track(AnimationTrack::Translation, 1, {positionKey(0, 400, 0, 0)}),
                            track(AnimationTrack::Rotation, 2, {rotationKey(0, Quaternion{})})}));
        character.setModel(std::move(model), &set);
    }

    // Reads the joint's local position as evaluatePose last left it, not its world pose.
    psyqo::Vec3 jointPosition(size_t j) const { return character.model.joints[j].position; }

    Mesh mesh;
    AnimationSet set;
    // Declared after mesh and set, because the part points at the mesh and setModel keeps a
    // pointer to the set; members are destroyed in reverse order, so the character goes first.
    CharacterObject character;
};

// One sample of Slide: an animator time on the 0..4096 scale and the body joint's expected
// position there.
struct SampleCase {
    int32_t time;
    psyqo::Vec3 expected;
};

class PoseSamplingTest : public PoseEvaluationTest, public testing::WithParamInterface<SampleCase> {};

// With 20 frames, time t is frame 20 * t / 4096. So 1024 is frame 5, halfway between the keys at
// frames 0 and 10, giving x = (0 + 100) / 2 = 50. 3072 is frame 15, halfway between (100, 0, 0)
// and (100, 200, 0), giving (100, 100, 0).
TEST_P(PoseSamplingTest, PositionTrackAtTime) {
    character.animator.setAnimation("Slide"_sh);
    character.animator.time = GetParam().time;
    character.evaluatePose();
    EXPECT_EQ(jointPosition(1), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, PoseSamplingTest,
                         testing::Values(SampleCase{0, psyqo::Vec3::fromRaw(0, 0, 0)},
                                         // Halfway between keys 0 and 1: their mean.
                                         SampleCase{1024, psyqo::Vec3::fromRaw(50, 0, 0)},
                                         // At a key's own time: that key.
                                         SampleCase{2048, psyqo::Vec3::fromRaw(100, 0, 0)},
                                         SampleCase{3072, psyqo::Vec3::fromRaw(100, 100, 0)},
                                         // The very end reads the last key, nothing past it.
                                         SampleCase{4096, psyqo::Vec3::fromRaw(100, 200, 0)}));

// Turn has 2 frames, so time 2048 is frame 1, midway between the keys at frames 0 and 2. The
// result must equal nlerp at half (2048 of 4096) from identity to a quarter turn.
TEST_F(PoseEvaluationTest, RotationHalfwayIsTheNormalisedMean) {
    const Quaternion quarter = Quaternion::fromAngles(0, 512);
    set.push_back(trackClip("Turn", 2, {track(AnimationTrack::Rotation, 1, {rotationKey(0, Quaternion{}), rotationKey(2, quarter)})}));
    character.animator.setAnimation("Turn"_sh);
    character.animator.time = 2048;
    character.evaluatePose();
    EXPECT_EQ(character.model.joints[1].rotation, Quaternion::nlerp(Quaternion{}, quarter, Fixed::fromRaw(2048)));
}

// Joint 2 only has Slide's one-key track. The first evaluation applies it, and a second call
// leaves a hand-set position alone, so single-key tracks are not reapplied on every evaluation.
TEST_F(PoseEvaluationTest, SingleKeyTracksApplyOnlyWhenThePoseIsDirty) {
    character.animator.setAnimation("Slide"_sh);
    character.evaluatePose();
    EXPECT_EQ(jointPosition(2), psyqo::Vec3::fromRaw(0, 300, 0));
    character.model.joints[2].position = psyqo::Vec3::fromRaw(7, 7, 7);
    character.evaluatePose();
    EXPECT_EQ(jointPosition(2), psyqo::Vec3::fromRaw(7, 7, 7));
}

// Slide at frame 10 puts the body at x 100 and Away puts it at x 400, so x is 100 + 300 * eased
// weight. Weight 1024 is m = 0.25, eased to 2 * 0.0625 = 0.125 (512), giving 137. Weight 3072
// mirrors that to 3584, giving 362. The fade stays on until the weight reaches 4096 and then ends
// on Away's pose.
TEST_F(PoseEvaluationTest, CrossFadeEasesTowardTheNewClipAndEnds) {
    character.animator.setAnimation("Slide"_sh);
    character.animator.time = 2048;  // frame 10: joint 1 at (100, 0, 0)
    character.animator.setAnimationBlend("Away"_sh, 410);
    struct Step {
        int32_t weight;
        int32_t x;
    };
    // Eased weight: 2 m^2 below the midpoint, mirrored above; 2048 at 2048.
    for (const Step& s : {Step{0, 100}, Step{1024, 100 + 300 * 512 / 4096}, Step{2048, 250},
                          Step{3072, 100 + 300 * 3584 / 4096}}) {
        // The weight is set directly instead of being advanced by updates, so each step checks one
        // point on the easing curve.
        character.animator.blendWeight = s.weight;
        character.evaluatePose();
        EXPECT_EQ(jointPosition(1).x.raw(), s.x) << "weight " << s.weight;
        EXPECT_TRUE(character.animator.blending);
    }
    character.animator.blendWeight = 4096;
    character.evaluatePose();
    EXPECT_FALSE(character.animator.blending);
    EXPECT_EQ(jointPosition(1), psyqo::Vec3::fromRaw(400, 0, 0));
}

// Both clips hold the body at (400, 0, 0), so the half-weight mix must read each one-key track as
// its key, however far fromFrame and toFrame run past it.
TEST_F(PoseEvaluationTest, CrossFadeOfOneKeyTracksAtAnyFrameStaysInTheTracks) {
    // One-key tracks on both sides, frames far past their keys.
    character.animator.setAnimation("Away"_sh);
    character.animator.setAnimationBlend("Extra"_sh, 410);
    character.animator.fromFrame = 50 * 4096;
    character.animator.toFrame = 90 * 4096;
    character.animator.blendWeight = 2048;
    testing::internal::CaptureStdout();
    character.evaluatePose();
    // The head track has nothing to fade from: it snaps and says so.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "has no fromFrame\n");
    EXPECT_EQ(jointPosition(1), psyqo::Vec3::fromRaw(400, 0, 0));
}

// No clip is set, so poseDirty is raised by hand to force evaluation. A turn about y leaves y
// offsets unchanged, so the body's local (0, 100, 0) and the head's (0, 300, 0) land at the root's
// (0, 50, 0) plus those offsets: y 150 and y 350.
TEST_F(PoseEvaluationTest, ChildPoseIsTurnedAndMovedByItsParent) {
    character.model.joints[0].rotation = Quaternion::fromAngles(0, 512);  // a quarter turn about y
    character.model.joints[0].position = psyqo::Vec3::fromRaw(0, 50, 0);
    character.animator.poseDirty = 1;
    character.evaluatePose();
    const Transform& body = character.poses[1];
    const Transform& head = character.poses[2];
    EXPECT_EQ(body.position, psyqo::Vec3::fromRaw(0, 150, 0));
    EXPECT_EQ(head.position, psyqo::Vec3::fromRaw(0, 350, 0));
    // The children carry the root's turn: x maps to -z.
    EXPECT_NEAR(body.rotation.at(2, 0), -4096, 4);
    EXPECT_TRUE(body.valid && head.valid);
}

// Vertex 0 follows the root and vertex 1 the body. Moving to time 2048 changes only the body, from
// (0, 0, 0) to (100, 0, 0). The root pose is left invalid and vertex 0 keeps its marker, while
// vertex 1 is rewritten as (0, 10, 0) shifted by 100 in x.
TEST_F(PoseEvaluationTest, OnlyGroupsOfChangedPosesAreSkinned) {
    character.animator.setAnimation("Slide"_sh);
    character.evaluatePose();
    EXPECT_EQ(character.model.parts[0].vertexCopy[1], (ShortVector{0, 10, 0}));
    // Marks of last frame's skinning, to see which vertices are written again.
    character.model.parts[0].vertexCopy = {{-1, -1, -1}, {-1, -1, -1}};
    character.animator.time = 2048;  // only the body joint moves
    character.evaluatePose();
    EXPECT_FALSE(character.poses[0].valid);
    EXPECT_EQ(character.model.parts[0].vertexCopy[0], (ShortVector{-1, -1, -1}));
    EXPECT_EQ(character.model.parts[0].vertexCopy[1], (ShortVector{100, 10, 0}));
}

// setModel found headJoint by the name Head. While lookAtActive is set, evaluatePose sets the head
// joint's rotation to lookAtRotation. Once headJoint is kNoHead, the same flag leaves joint 2's
// rotation as it was.
TEST_F(PoseEvaluationTest, LookAtTurnsTheHeadJoint) {
    ASSERT_EQ(character.headJoint, 2);
    character.lookAtActive = 1;
    character.lookAtRotation = Quaternion::fromAngles(0, 200);
    character.animator.setAnimation("Slide"_sh);
    character.evaluatePose();
    EXPECT_EQ(character.model.joints[2].rotation, character.lookAtRotation);
    character.lookAtActive = 0;
    character.headJoint = CharacterObject::kNoHead;
    character.model.joints[2].rotation = Quaternion{};
    character.lookAtActive = 1;
    character.evaluatePose();
    EXPECT_EQ(character.model.joints[2].rotation, Quaternion{});
}

}  // namespace
