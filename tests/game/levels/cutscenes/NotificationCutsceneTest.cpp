// The notification cutscene on the real game: a notice typed out and
// confirmed with Cross, its own copy of the text, and a notice replaced by a
// newer one, from outside the lists and from a step of a list of the same
// name.
#include <GameHarness.h>
#include <GameInLevel.h>

#include <game/actions/ActionListBuilder.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class NotificationCutsceneTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum")); }
    Game& game() { return harness.game(); }
    std::string shownText() { return std::string(game().notification.text.c_str()); }
    void confirm() {
        for (int i = 0; i < 60 && game().notification.shownChars.raw() <
                                      int32_t(game().notification.text.size()) * 4096;
             ++i)
            harness.step();
        harness.press("Cross");
        for (int i = 0; i < 10 && Game::isActionListPlaying("notification"); ++i) harness.step();
    }
    GameHarness harness;
};

TEST_F(NotificationCutsceneTest, ANoticeTypesOutAndWaitsForCrossAfterTheLastLetter) {
    game().playNotificationCutscene("The door is shut tight.");
    harness.step();
    EXPECT_TRUE(game().notification.active);
    EXPECT_FALSE(game().playerControl);
    harness.step(10);
    harness.press("Cross");
    harness.step();
    EXPECT_FALSE(game().notification.confirmed) << "Cross before the last letter does nothing";
    // Half a second of typing.
    harness.step(25);
    EXPECT_EQ(game().notification.shownChars, Fixed::fromInt(23));
    harness.step(60);
    EXPECT_TRUE(game().notification.active) << "the notice waits";
    harness.press("Cross");
    harness.step(2);
    EXPECT_FALSE(game().notification.active);
    EXPECT_FALSE(Game::isActionListPlaying("notification"));
    EXPECT_TRUE(game().playerControl);
}

TEST_F(NotificationCutsceneTest, TheNoticeKeepsItsOwnCopyOfATemporaryText) {
    {
        std::string temporary = "Nothing seems to happen.";
        game().playNotificationCutscene(temporary);
        temporary.assign(temporary.size(), '#');
    }
    harness.step();
    EXPECT_EQ(shownText(), "Nothing seems to happen.");
}

TEST_F(NotificationCutsceneTest, ANewNoticeReplacesOneStillTyping) {
    game().playNotificationCutscene("The first notice, a long one.");
    harness.step(5);
    game().playNotificationCutscene("Second.");
    harness.step();
    EXPECT_EQ(shownText(), "Second.");
    EXPECT_FALSE(game().playerControl);
    EXPECT_LE(game().notification.shownChars.raw(), 7 * 4096);
    confirm();
    EXPECT_FALSE(game().notification.active);
    EXPECT_TRUE(game().playerControl);
    harness.step(30);
    EXPECT_FALSE(game().notification.active) << "the replaced notice never comes back";
}

// A world's list named "notification" plays the notice from one of its own
// steps: the notice replaces the list that started it.
TEST_F(NotificationCutsceneTest, AStepOfAListOfTheSameNameReplacesItsOwnList) {
    bool laterStepRan = false;
    actions::ActionListBuilder builder(game(), "notification");
    builder.doFunc([this] { game().playerControl = false; });
    builder.doFunc([this] { game().playNotificationCutscene("This way is closed in the demo."); });
    builder.doFunc([&laterStepRan] { laterStepRan = true; });
    Game::playActionList(builder.takeList());
    harness.step(3);
    EXPECT_TRUE(Game::isActionListPlaying("notification"));
    EXPECT_EQ(shownText(), "This way is closed in the demo.");
    confirm();
    EXPECT_FALSE(Game::isActionListPlaying("notification"));
    EXPECT_TRUE(game().playerControl);
    EXPECT_FALSE(laterStepRan) << "the replaced list is stopped where it was";
}

TEST_F(NotificationCutsceneTest, ATwoLineNoticeIsCentredOnItsWiderLine) {
    game().playNotificationCutscene("Short\nA much longer line");
    harness.step();
    const int16_t x = game().notification.x;
    game().playNotificationCutscene("A much longer line");
    harness.step();
    EXPECT_EQ(game().notification.x, x);
    EXPECT_LT(x, 120);
}

}  // namespace
