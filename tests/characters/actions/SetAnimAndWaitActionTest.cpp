// Starting clips from a cutscene and waiting for them, on a character with a
// small clip set: plain waits, cross-fades, and the clips no wait could end.
#include <characters/actions/SetAnimAndWaitAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the name, frame count and loop flag are set; the wait tests depend on nothing else in the
// clip.
Animation actionClip(const char* name, uint16_t frames, bool loops) {
    Animation a;
    a.name = StringHash(name);
    a.frameCount = frames;
    a.flags = loops ? Animation::kLoopBit : 0;
    return a;
}

class SetAnimAndWaitActionTest : public testing::Test {
protected:
    void SetUp() override {
        clips.push_back(actionClip("Idle", 30, true));
        clips.push_back(actionClip("Wave", 6, false));
        npcs.push_back(CharacterObject{});
        npcs[0].tag = "Tori";
        npcs[0].animator.animations = &clips;
        // Idle is playing before every test, so starting another clip is always a change of clip.
        npcs[0].animator.setAnimation("Idle"_sh);
    }
    // The roster has no player, so Tori can only be found in the NPC vector.
    CharacterRef tori() { return CharacterRef({nullptr, &npcs}, npcs[0]); }
    Animator& animator() { return npcs[0].animator; }

    AnimationSet clips;
    eastl::vector<CharacterObject> npcs;
};

TEST_F(SetAnimAndWaitActionTest, WaitEndsWhenTheClipHasPlayedToItsEnd) {
    SetAnimAndWaitAction wave(tori(), "Wave", {}, 0, true);
    EXPECT_FALSE(wave.start());
    ASSERT_NE(animator().current, nullptr);
    EXPECT_EQ(animator().current->name.hash, StringHash("Wave").hash);
    int frames = 0;
    while (!wave.isFinished() && frames < 100) {
        animator().advance(kFrame);
        ++frames;
    }
    // Six frames at 30 per second: a fifth of a second.
    EXPECT_EQ(frames, 13);
}

TEST_F(SetAnimAndWaitActionTest, CrossFadeWaitEndsWhenTheFadeHasEnded) {
    SetAnimAndWaitAction wave(tori(), "Wave", {}, 410, true);
    wave.start();
    EXPECT_TRUE(animator().blending);
    EXPECT_FALSE(wave.isFinished());
    // With blending cleared by hand and the clip's time unchanged, the finished result shows that
    // this wait looks only at the fade.
    animator().blending = 0;
    EXPECT_TRUE(wave.isFinished());
}

struct NoWaitCase {
    const char* name;
    const char* clip;
    int32_t blend;
    bool wait;
    const char* printed;
};

class ClipsThatDoNotHold : public SetAnimAndWaitActionTest, public testing::WithParamInterface<NoWaitCase> {};

// None of these may hold a cutscene: each is over as soon as it has started.
TEST_P(ClipsThatDoNotHold, AreOverAtStart) {
    const NoWaitCase& c = GetParam();
    // Each case either names no clip in the set, asks for no wait, or names a looping clip that
    // has no end to wait for.
    SetAnimAndWaitAction step(tori(), StringHash(c.clip), {}, c.blend, c.wait);
    testing::internal::CaptureStdout();
    step.start();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    EXPECT_TRUE(step.isFinished());
}

INSTANTIATE_TEST_SUITE_P(
    Clips, ClipsThatDoNotHold,
    testing::Values(NoWaitCase{"WithoutWait", "Wave", 0, false, ""},
                    NoWaitCase{"MissingWithoutWait", "Nope", 0, false, "Animation Nope was not found\n"},
                    NoWaitCase{"MissingClip", "Nope", 0, true, "Animation Nope was not found\n"},
                    NoWaitCase{"MissingClipCrossFaded", "Nope", 205, true, "Animation Nope was not found\n"},
                    NoWaitCase{"LoopingClip", "Idle", 0, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetAnimAndWaitActionTest, NamesAndDumpFollowTheKindOfWait) {
    const SetAnimAndWaitAction set(tori(), "Wave", {}, 0, false);
    const SetAnimAndWaitAction wait(tori(), "Wave", {}, 0, true);
    const SetAnimAndWaitAction blend(tori(), "Wave", {}, 205, true);
    EXPECT_STREQ(set.getName().text, "SetAnim");
    EXPECT_STREQ(wait.getName().text, "SetAnimAndWait");
    EXPECT_STREQ(blend.getName().text, "SetAnimAndWaitBlend");
    testing::internal::CaptureStdout();
    set.dumpDetail();
    wait.dumpDetail();
    blend.dumpDetail();
    // Across the three dumps the clip name is printed only twice.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), " 'Wave' 'Wave'");
}

}  // namespace
