/*
 * Tests the animator's clock on a small clip set. setAnimation and setAnimationBlend look a clip
 * up by name hash in the set the animator points at. advance moves elapsed time by the delta times
 * speed, then clamps it at the clip's duration or wraps it once for loops. time is the position as
 * a fraction of the clip, 0 to 4096, and findEvent reports the event stored for the frame that
 * time has reached. A clip's duration is frames × 4096 / 30, so the 30-frame clips last 4096, one
 * second.
 */
#include <characters/animation/Animator.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <tuple>

#include <vector>

namespace {

// Events are stored under their frame index, with the frame reached counted as time × 30 / 4096,
// rounded.
Animation clip(const char* name, uint16_t frames, bool loops, std::vector<std::pair<int32_t, const char*>> events = {}) {
    Animation a;
    a.name = StringHash(name);
    a.frameCount = frames;
    a.flags = loops ? Animation::kLoopBit : 0;
    for (const auto& [frame, event] : events) a.events[frame] = StringHash(event);
    return a;
}

// Every field, for comparing two animators.
auto fieldsOf(const Animator& a) {
    // Packing every field into one tuple lets a single EXPECT_EQ compare two animators; Fixed
    // values are compared through raw().
    return std::make_tuple(a.animations, a.current, a.time, a.poseDirty, a.blending, a.previous, a.blendWeight,
                           a.blendStep, a.toFrame, a.fromFrame, a.speed, a.previousTime, a.elapsed.raw(),
                           a.duration.raw(), a.finished, a.paused);
}

class AnimatorTest : public testing::Test {
protected:
    // The order matters: tests compare current and previous with &set[0] and &set[1], and the set
    // is filled before the animator points into it.
    void SetUp() override {
        set.push_back(clip("Once", 30, false, {{15, "Half"}, {30, "End"}}));
        set.push_back(clip("Loop", 30, true));
        set.push_back(clip("Long", 300, true));
        set.push_back(clip("Empty", 0, false));
        animator.animations = &set;
    }
    AnimationSet set;
    Animator animator;
};

// Time and finished flag after each of a run of updates of 1/4 s.
struct SpeedCase {
    const char* name;
    int32_t speed;
    std::vector<int32_t> times;
    std::vector<bool> finished;
};

class AnimatorSpeedTest : public AnimatorTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, TimeAndFinishedPerUpdate) {
    const SpeedCase& c = GetParam();
    animator.setAnimation("Once"_sh, c.speed);
    for (size_t i = 0; i < c.times.size(); ++i) {
        // 1024 is a quarter second, so a normal-speed 30-frame clip reaches its end on the fourth
        // update.
        animator.advance(Fixed::fromRaw(1024));
        EXPECT_EQ(animator.time, c.times[i]) << "update " << i;
        EXPECT_EQ(bool(animator.finished), c.finished[i]) << "update " << i;
    }
}

// In every case finished turns true one update after time first reaches the end: Normal reaches
// 4096 on the fourth update and finishes on the fifth.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         testing::Values(
                             // A 30-frame clip lasts 4096 (one second) at normal speed.
                             SpeedCase{"Normal", 4096, {1024, 2048, 3072, 4096, 4096, 4096},
                                       {false, false, false, false, true, true}},
                             SpeedCase{"Double", 8192, {2048, 4096, 4096, 4096}, {false, false, true, true}},
                             // Backwards starts at the end and runs down to 0.
                             SpeedCase{"Backwards", -4096, {3072, 2048, 1024, 0, 0, 0},
                                       {false, false, false, false, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, BackwardsStartsAtTheEnd) {
    // With a negative speed the clip starts at its end, 4096, and runs down.
    animator.setAnimation("Once"_sh, -4096);
    EXPECT_EQ(animator.time, 4096);
}

TEST_F(AnimatorTest, LoopWrapsOnceByOneDuration) {
    animator.setAnimation("Loop"_sh);
    animator.advance(Fixed::fromRaw(3500));
    animator.advance(Fixed::fromRaw(1096));  // 4596: past the end by 500
    EXPECT_EQ(animator.elapsed.raw(), 500);
    // 3500 + 1096 = 4596, minus one duration of 4096, leaves 500 both as elapsed time and as
    // position.
    EXPECT_EQ(animator.time, 500);
    EXPECT_FALSE(animator.finished);
}

TEST_F(AnimatorTest, LongClipsHaveTheirWholeDuration) {
    // 300 frames x 4096 x 4096 does not fit 32 bits.
    animator.setAnimation("Long"_sh);
    // 300 × 4096 / 30 = 40960, so the duration comes out exact without the overflowing product.
    EXPECT_EQ(animator.duration.raw(), 300 * 4096 / 30);
    animator.advance(Fixed::fromRaw(20480));
    // Half of the 40960 duration has passed, so the position is half of 4096.
    EXPECT_EQ(animator.time, 2048);
}

TEST_F(AnimatorTest, SameClipSameSpeedRestartsNothingOtherSpeedRestarts) {
    animator.setAnimation("Loop"_sh);
    animator.advance(Fixed::fromRaw(1024));
    // The same clip at the same speed keeps the running clock; only a different speed, or a
    // different clip, resets time and elapsed to 0.
    animator.setAnimation("Loop"_sh);
    EXPECT_EQ(animator.time, 1024);
    animator.setAnimation("Loop"_sh, 8192);
    EXPECT_EQ(animator.time, 0);
    EXPECT_EQ(animator.elapsed.raw(), 0);
}

TEST_F(AnimatorTest, MissingClipIsReportedAndChangesNothing) {
    animator.setAnimation("Loop"_sh);
    animator.advance(Fixed::fromRaw(1024));
    testing::internal::CaptureStdout();
    animator.setAnimation("Nope"_sh);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Animation Nope was not found\n");
    // The unknown name leaves the loop clip current and its position untouched.
    EXPECT_EQ(animator.current, &set[1]);
    EXPECT_EQ(animator.time, 1024);
}

TEST_F(AnimatorTest, BlendToMissingClipLeavesTheAnimatorExactlyAsItWas) {
    animator.setAnimation("Loop"_sh);
    animator.advance(Fixed::fromRaw(1000));
    animator.poseDirty = 0;
    // A full copy of the animator, taken after poseDirty is cleared, so the comparison covers
    // every field.
    const Animator before = animator;
    testing::internal::CaptureStdout();
    animator.setAnimationBlend("Nope"_sh, 410);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Animation Nope was not found\n");
    EXPECT_EQ(fieldsOf(animator), fieldsOf(before));
}

TEST_F(AnimatorTest, BlendToTheCurrentClipDoesNothingWhateverTheStep) {
    animator.setAnimation("Loop"_sh, 8192);
    animator.advance(Fixed::fromRaw(1024));
    animator.setAnimationBlend("Loop"_sh, 2048);
    EXPECT_FALSE(animator.blending);
    EXPECT_EQ(animator.speed, 8192);
    // Speed 8192 made 1024 of elapsed time into 2048; the blend request keeps both the speed and
    // that position.
    EXPECT_EQ(animator.time, 2048);
}

TEST_F(AnimatorTest, BlendRemembersTheWholeFrameItLeftAndEndsAfterTenStepsOf410) {
    animator.setAnimation("Once"_sh);
    animator.advance(Fixed::fromRaw(1400));  // time 1400: frame 10.25, taken as 10
    animator.setAnimationBlend("Loop"_sh, 410);
    EXPECT_TRUE(animator.blending);
    EXPECT_EQ(animator.previous, &set[0]);
    // fromFrame holds the whole frame in fixed point: 10.25 truncated to 10, times 4096.
    EXPECT_EQ(animator.fromFrame, 10 * 4096);
    EXPECT_EQ(animator.current, &set[1]);
    EXPECT_EQ(animator.time, 0);
    std::vector<int32_t> weights;
    for (int i = 0; i < 10; ++i) {
        animator.advance(kFrame);
        weights.push_back(animator.blendWeight);
    }
    // The weight rises by the step of 410 on each update whatever the delta, and the tenth, 4100,
    // is clamped to 4096.
    EXPECT_EQ(weights, (std::vector<int32_t>{410, 820, 1230, 1640, 2050, 2460, 2870, 3280, 3690, 4096}));
}

TEST_F(AnimatorTest, BlendWithNothingPlayingJustStarts) {
    // With no clip playing there is nothing to fade from, so the clip starts directly without
    // blending.
    animator.setAnimationBlend("Loop"_sh, 410);
    EXPECT_FALSE(animator.blending);
    EXPECT_EQ(animator.current, &set[1]);
}

TEST_F(AnimatorTest, EventIsReportedOnceWhenItsFrameIsReached) {
    animator.setAnimation("Once"_sh);
    std::vector<std::pair<int, uint32_t>> seen;
    for (int update = 0; update < 70; ++update) {
        animator.advance(kFrame);
        const StringHash event = animator.findEvent();
        // A zero hash means no event was found for this update.
        if (event.hash) seen.push_back({update, event.hash});
    }
    // Frame 15 is reached on the 30th update (time 2040 rounds to frame 15),
    // the last frame on the 60th (4080), and nothing after: not when the
    // 61st finishes the clip, nor while it stays finished.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(29, hashName("Half")));
    EXPECT_EQ(seen[1], std::make_pair(59, hashName("End")));
}

TEST_F(AnimatorTest, NoEventWhilePausedOrAfterTheClipFinished) {
    animator.setAnimation("Once"_sh);
    animator.advance(Fixed::fromRaw(1900));
    // 1900 + 148 = 2048, exactly frame 15 (2048 × 30 / 4096).
    animator.advance(Fixed::fromRaw(148));  // reaches frame 15
    ASSERT_EQ(animator.findEvent().hash, hashName("Half"));
    animator.paused = 1;
    // While paused, findEvent reports nothing, and the advance below keeps it silent too.
    EXPECT_EQ(animator.findEvent().hash, 0u);
    animator.advance(kFrame);
    EXPECT_EQ(animator.findEvent().hash, 0u);
    animator.paused = 0;
    animator.advance(Fixed::fromRaw(5000));
    ASSERT_TRUE(animator.finished);
    // This jump from frame 15 straight past the end reaches frame 30 for the first time, so End is
    // still reported on the finishing update.
    EXPECT_EQ(animator.findEvent().hash, hashName("End"));
    for (int i = 0; i < 3; ++i) {
        animator.advance(kFrame);
        EXPECT_EQ(animator.findEvent().hash, 0u) << "update " << i << " after the end";
    }
}

// A clip without frames that does not loop finishes at its first update, so
// a step that waits for it goes on; one that loops stays where it is.
TEST_F(AnimatorTest, AClipWithoutFramesFinishesAtOnceUnlessItLoops) {
    // Added before the animator points into the set: growing it would move
    // the clip the animator holds.
    set.push_back(clip("EmptyLoop", 0, true));
    animator.setAnimation("Empty"_sh);
    EXPECT_FALSE(animator.finished);
    animator.advance(kFrame);
    EXPECT_TRUE(animator.finished);
    // The finished empty clip sits at kEnd rather than at 0.
    EXPECT_EQ(animator.time, Animator::kEnd);

    animator.setAnimation("EmptyLoop"_sh);
    for (int i = 0; i < 5; ++i) animator.advance(kFrame);
    EXPECT_FALSE(animator.finished);
    // The looping empty clip never finishes and its position stays at 0.
    EXPECT_EQ(animator.time, 0);
}

}  // namespace
