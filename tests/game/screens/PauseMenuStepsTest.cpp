// The pause menu on the real game: the buttons of each page with the sounds
// they play, leaving to play, and photo mode entered and left through it.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the whole game through the harness, one step per frame, with a pause menu opened directly
// by tests.
class PauseMenuGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.prepare();
        harness.step();
        // Gameplay start gives the Instructions; each case owns its own items.
        game().ownedItems.clear();
        game().ownedItemSet.clear();
        // A fresh recorder for each case; sounds() reads only its played list.
        audio = std::make_unique<RecordingAudioManager>();
    }
    Game& game() { return harness.game(); }
    PauseMenu& menu() { return harness.game().pauseMenu; }
    // Adds to both the ordered list and the set, because the tests always keep the two in step.
    void own(std::initializer_list<KV::Item> items) {
        for (KV::Item i : items) {
            game().ownedItems.push_back(i);
            game().ownedItemSet.insert(i);
        }
    }
    // Puts the game straight into the pause menu at the given page and cursor, skipping the Start
    // press and its select sound.
    void openAt(int32_t page, int32_t cursor) {
        game().gameState = GameState::PauseMenu;
        menu().page = page;
        menu().cursor = cursor;
    }
    // The sounds played, by their file names without folder.
    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        // Keeps what follows the last '/'. With no '/', find_last_of gives npos, and npos + 1
        // wraps to 0, so the whole name is kept.
        for (const std::string& f : audio->played) out.push_back(f.substr(f.find_last_of('/') + 1));
        return out;
    }
    // All the buttons are pressed together and then a single frame is stepped, so they act within
    // one frame.
    void pressAll(const std::vector<std::string>& buttons) {
        for (const std::string& b : buttons) harness.press(b);
        harness.step();
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

struct Case {
    const char* name;
    int32_t page, cursor;
    std::vector<std::string> buttons;
    int32_t nextPage, nextCursor;
    std::vector<std::string> sounds;
    GameState nextState;
};

// Page 0 has two entries, 0 and 1, that wrap. Items are laid out in rows of two, so Down from 1
// clamps to 2 when three items are owned. Triangle on the items returns to entry 0 of page 0
// without resuming, and Start resumes with page and cursor kept.
const Case kCases[] = {
    {"UpWrapsToPhotoMode", 0, 0, {"Up"}, 0, 1, {"kv_cursor_move.wav"}, GameState::PauseMenu},
    {"DownWrapsToEffects", 0, 1, {"Down"}, 0, 0, {"kv_cursor_move.wav"}, GameState::PauseMenu},
    {"CrossOpensTheItems", 0, 0, {"Cross"}, 1, 0, {"kv_cursor_select.wav"}, GameState::PauseMenu},
    {"TriangleResumes", 0, 0, {"Triangle"}, 0, 0, {"kv_menu_close.wav"}, GameState::Gameplay},
    {"StartResumes", 1, 2, {"Start"}, 1, 2, {"kv_menu_close.wav"}, GameState::Gameplay},
    {"ItemsRight", 1, 0, {"Right"}, 1, 1, {"kv_cursor_move.wav"}, GameState::PauseMenu},
    {"ItemsDownClampsToTheLast", 1, 1, {"Down"}, 1, 2, {"kv_cursor_move.wav"}, GameState::PauseMenu},
    {"ItemsRightAtTheLastIsSilent", 1, 2, {"Right"}, 1, 2, {}, GameState::PauseMenu},
    {"ItemsLeftAndUpFromTheLast", 1, 2, {"Left", "Up"}, 1, 0, {"kv_cursor_move.wav"}, GameState::PauseMenu},
    {"ItemsTriangleBackToTheFirstEntry", 1, 2, {"Triangle"}, 0, 0, {"kv_menu_close.wav"}, GameState::PauseMenu},
};

class PauseMenuButtons : public PauseMenuGameTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PauseMenuButtons, MoveTheCursorAndPlayTheirSound) {
    const Case& c = GetParam();
    // Every case owns all three items, so the item page has entries 0 to 2.
    own({KV::Item::YukiOnna, KV::Item::HatAndScarf, KV::Item::Instructions});
    openAt(c.page, c.cursor);
    pressAll(c.buttons);
    EXPECT_EQ(menu().page, c.nextPage);
    EXPECT_EQ(menu().cursor, c.nextCursor);
    // Sounds are compared in order and by count, so an extra or a missing play fails the case.
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(game().gameState, c.nextState);
}

INSTANTIATE_TEST_SUITE_P(Cases, PauseMenuButtons, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

struct CursorLineCase {
    const char* name;
    int32_t page, cursor;
    const char* button;
    const char* line;
};

// The cursor's moves are in the log, named as the menu shows them; a press
// that moves nothing, or leaves the menu, says nothing.
const CursorLineCase kCursorLines[] = {
    {"CrossOpensTheItemsOnTheFirst", 0, 0, "Cross", "Pause menu: cursor on Snow spirit\n"},
    {"RightToTheSecondItem", 1, 0, "Right", "Pause menu: cursor on Hat and scarf\n"},
    {"DownToTheThirdItem", 1, 0, "Down", "Pause menu: cursor on Instructions\n"},
    {"DownToPhotoMode", 0, 0, "Down", "Pause menu: cursor on Photo mode\n"},
    {"TriangleBackToEffects", 1, 2, "Triangle", "Pause menu: cursor on Effects\n"},
    {"RightAtTheLastItem", 1, 2, "Right", ""},
    {"StartLeaves", 1, 1, "Start", ""},
};

// The cases run in one test sharing one game, so each case first resets the owned items that the
// previous case might leave.
TEST_F(PauseMenuGameTest, TheCursorMovesAreLogged) {
    for (const CursorLineCase& c : kCursorLines) {
        game().ownedItems.clear();
        game().ownedItemSet.clear();
        own({KV::Item::YukiOnna, KV::Item::HatAndScarf, KV::Item::Instructions});
        openAt(c.page, c.cursor);
        // Only the single frame of the press is captured.
        testing::internal::CaptureStdout();
        pressAll({c.button});
        const std::string out = testing::internal::GetCapturedStdout();
        std::string lines;
        // Gathers each "Pause menu:" line up to and including its newline, dropping any other
        // output of the frame.
        for (size_t at = out.find("Pause menu:"); at != std::string::npos; at = out.find("Pause menu:", at + 1))
            lines += out.substr(at, out.find('\n', at) + 1 - at);
        EXPECT_EQ(lines, c.line) << c.name;
        // A frame with the button up: the next case's press is a new one.
        harness.step();
    }
}

// Unlike Start inside the menu, which keeps the cursor, Start in play resets the page and cursor
// to 0 and plays the select sound.
TEST_F(PauseMenuGameTest, StartInPlayOpensTheMainPageAtItsFirstEntry) {
    own({KV::Item::Instructions});
    game().gameState = GameState::Gameplay;
    menu().page = 1;
    menu().cursor = 1;
    pressAll({"Start"});
    EXPECT_EQ(game().gameState, GameState::PauseMenu);
    EXPECT_EQ(menu().page, 0);
    EXPECT_EQ(menu().cursor, 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"kv_cursor_select.wav"});
}

// The items were cleared in SetUp. With none owned, the item page neither moves, selects nor
// sounds, and the game stays paused.
TEST_F(PauseMenuGameTest, WithoutItemsTheItemPageTakesNoCursorOrChoice) {
    openAt(1, 0);
    pressAll({"Down", "Right", "Cross"});
    EXPECT_EQ(menu().cursor, 0);
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(game().gameState, GameState::PauseMenu);
}

// Choosing photo mode saves the camera pose in returnPose. Start restores that pose and reopens
// page 0 on entry 1, the photo-mode entry.
TEST_F(PauseMenuGameTest, PhotoModeIsEnteredAndLeftThroughTheMenu) {
    game().camera.position = psyqo::Vec3::fromRaw(100, 200, 300);
    game().camera.pitch = 12;
    game().camera.yaw = 345;
    openAt(0, 1);
    pressAll({"Cross"});
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_TRUE(game().photoMode.active);
    EXPECT_TRUE(game().freeCameraActive);
    EXPECT_TRUE(game().photoMode.captionShown);
    EXPECT_EQ(game().photoMode.returnPose.position, psyqo::Vec3::fromRaw(100, 200, 300));
    EXPECT_EQ(game().photoMode.returnPose.pitch, 12);
    EXPECT_EQ(game().photoMode.returnPose.yaw, 345);

    // The free camera wanders off; Start brings it back and reopens the menu.
    game().camera.position = psyqo::Vec3::fromRaw(9000, 9000, 9000);
    game().camera.yaw = 1000;
    pressAll({"Start"});
    EXPECT_FALSE(game().photoMode.active);
    EXPECT_FALSE(game().freeCameraActive);
    EXPECT_EQ(game().gameState, GameState::PauseMenu);
    EXPECT_EQ(menu().page, 0);
    EXPECT_EQ(menu().cursor, 1);
    EXPECT_EQ(game().camera.position, psyqo::Vec3::fromRaw(100, 200, 300));
    EXPECT_EQ(game().camera.yaw, 345);
}

}  // namespace
