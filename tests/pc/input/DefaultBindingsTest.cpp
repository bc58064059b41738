/*
 * Checks the default input layout that registerPadActions and setDefaultBindings install into an
 * ActionMapping, first as raw tables and then by feeding key events through beginFrame,
 * handleEvent and update. Action ids come from registration order: the sixteen buttons take 0 to
 * 15 and the four stick axes take 16 to 19, and the table test relies on that numbering. The
 * behaviour tests read results back by action name, so they check what a key does rather than how
 * the tables are laid out.
 */
#include "BindingTables.h"
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KeyList = std::vector<uint32_t>;
using KeyAxis = KeyboardInput::AxisEntry;
using AxisButton = GamepadInput::AxisButton;

// Gives each test a mapping with the pad actions registered and then bound; registration comes
// first because the expected tables are keyed by the ids it hands out.
struct DefaultsFixture : testing::Test {
    ActionMapping m;
    DefaultsFixture() {
        registerPadActions(m);
        setDefaultBindings(m);
    }
    // Looks an action up by its registered name, e.g. id("Select") is 15 by the order checked
    // below.
    size_t id(const char* name) const { return m.getActionId(name); }
};

}  // namespace

// Registration order fixes each id: names[i] must come back as id i, the first 16 only as button
// actions and the last 4 only as axis actions.
TEST(DefaultBindings, PadActionsAreRegisteredButtonsFirst) {
    ActionMapping m;
    registerPadActions(m);
    const char* names[] = {"Left",     "Right",  "Up",     "Down", "Cross", "Start", "Triangle",
                           "Square",   "Circle", "L1",     "L2",   "R1",    "R2",    "L3",
                           "R3",       "Select", "LeftStickX", "LeftStickY", "RightStickX", "RightStickY"};
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(m.getActionId(names[i]), i) << names[i];
        EXPECT_EQ(m.hasButtonAction(i), i < 16) << names[i];
        EXPECT_EQ(m.hasAxisAction(i), i >= 16) << names[i];
    }
    // actionIds holds exactly the 20 names, so nothing beyond the pad actions is registered.
    EXPECT_EQ(m.actionIds.size(), 20u);
}

// The whole default layout, written with SDL's numbers.
TEST_F(DefaultsFixture, InstallsExactlyTheDefaultTables) {
    // Maps action id to its keyboard scancodes; action 0 (Left) has two keys and action 6
    // (Triangle) three, while 13 to 15 (L3, R3, Select) have one each.
    const std::unordered_map<size_t, KeyList> keys = {
        {0, {80, 4}},        {1, {79, 7}},   {2, {82, 26}},  {3, {81, 22}},  {4, {90, 29}},
        {5, {40, 40}},       {6, {96, 27, 44}}, {7, {92, 225, 229}}, {8, {94, 6}}, {9, {89, 20}},
        {10, {95, 28}},      {11, {91, 8}},  {12, {97, 23}}, {13, {14}},     {14, {15}},
        {15, {19}},
    };
    EXPECT_EQ(m.keyboard.actionKeys, keys);

    // Maps a scancode to the stick axis it pushes and the direction; the two keys of action 0 also
    // push axis 16 (LeftStickX) to -1, so a direction key both presses the button and moves the
    // left stick, while the last four keys drive only 18 and 19 and appear in no button list.
    const std::unordered_map<uint32_t, std::vector<KeyAxis>> axisKeys = {
        {80, {{16, -1.0f}}}, {79, {{16, 1.0f}}}, {82, {{17, -1.0f}}}, {81, {{17, 1.0f}}},
        {4, {{16, -1.0f}}},  {7, {{16, 1.0f}}},  {26, {{17, -1.0f}}}, {22, {{17, 1.0f}}},
        {76, {{18, -1.0f}}}, {78, {{18, 1.0f}}}, {74, {{19, -1.0f}}}, {77, {{19, 1.0f}}},
    };
    EXPECT_EQ(m.keyboard.axisKeys, axisKeys);

    // Maps action id to gamepad button numbers; ids 10 and 12 (L2, R2) are absent because the
    // triggers reach them, and 13 and 14 (L3, R3) have no gamepad button at all.
    const std::unordered_map<size_t, std::vector<uint64_t>> buttons = {
        {2, {11}}, {3, {12}}, {0, {13}}, {1, {14}}, {4, {0}}, {7, {2}},
        {8, {1}},  {6, {3}},  {9, {9}},  {11, {10}}, {5, {6}}, {15, {4}},
    };
    EXPECT_EQ(m.gamepad.actionButtons, buttons);

    // L2 and R2 are pressed by gamepad axes 4 and 5 in their positive direction.
    const std::unordered_map<size_t, std::vector<AxisButton>> triggers = {{10, {{4, true}}}, {12, {{5, true}}}};
    EXPECT_EQ(m.gamepad.actionAxisButtons, triggers);

    // Gamepad axes 0 to 3 feed the four stick actions 16 to 19 one to one.
    const std::unordered_map<int, std::vector<size_t>> sticks = {{0, {16}}, {1, {17}}, {2, {18}}, {3, {19}}};
    EXPECT_EQ(m.gamepad.axisActions, sticks);

    // The defaults bind no gamepad button to an axis and nothing to the mouse.
    EXPECT_TRUE(m.gamepad.buttonAxisActions.empty());
    EXPECT_TRUE(m.mouse.buttonActions.empty());
}

TEST_F(DefaultsFixture, ArrowAndLetterKeysMoveTheStickAndPressDirections) {
    struct Case {
        std::vector<uint32_t> held;
        float stickX, stickY;
        bool left, right;
        // Defaulted so the first six cases, which leave the right stick alone, expect zero on it.
        float rightX = 0.0f, rightY = 0.0f;
    } cases[] = {
        {{SDL_SCANCODE_LEFT}, -1.0f, 0.0f, true, false},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0.0f, 0.0f, true, true},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, -1.0f, 0.0f, true, false},  // -2 before the clamp
        {{SDL_SCANCODE_D, SDL_SCANCODE_W}, 1.0f, -1.0f, false, true},
        {{SDL_SCANCODE_DOWN}, 0.0f, 1.0f, false, false},
        {{SDL_SCANCODE_KP_4}, 0.0f, 0.0f, false, false},
        // The right stick has keys of its own that touch nothing else.
        {{SDL_SCANCODE_DELETE, SDL_SCANCODE_HOME}, 0.0f, 0.0f, false, false, -1.0f, -1.0f},
        {{SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_END}, 0.0f, 0.0f, false, false, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // A fresh mapping per case, because keys are only pressed and never released here, so a
        // shared mapping would carry held keys into the next case.
        ActionMapping fresh;
        registerPadActions(fresh);
        setDefaultBindings(fresh);
        // Axis values are read after update, where the summed key contributions are clamped: LEFT
        // plus A gives -1 + -1 = -2, read as -1, while LEFT plus RIGHT gives 0 on the stick even
        // though both buttons are down.
        fresh.beginFrame();
        for (uint32_t key : c.held) fresh.handleEvent(keyEvent(key, true));
        fresh.update(kStep);
        // Names the held keys in any failure message from the checks below.
        SCOPED_TRACE(::testing::PrintToString(c.held));
        EXPECT_FLOAT_EQ(fresh.getAxisValue(fresh.getActionId("LeftStickX")), c.stickX);
        EXPECT_FLOAT_EQ(fresh.getAxisValue(fresh.getActionId("LeftStickY")), c.stickY);
        EXPECT_EQ(fresh.isActionDown(fresh.getActionId("Left")), c.left);
        EXPECT_EQ(fresh.isActionDown(fresh.getActionId("Right")), c.right);
        EXPECT_FLOAT_EQ(fresh.getAxisValue(fresh.getActionId("RightStickX")), c.rightX);
        EXPECT_FLOAT_EQ(fresh.getAxisValue(fresh.getActionId("RightStickY")), c.rightY);
    }
}

// Shares one mapping across all cases, pressing and releasing each key in its own step and
// checking that its action was pressed and no other of the 16 button actions is down.
TEST_F(DefaultsFixture, EachButtonActionAnswersToItsKeysOnly) {
    struct Case {
        const char* action;
        std::vector<uint32_t> keys;
    } cases[] = {
        {"Select", {SDL_SCANCODE_P}},
        {"L3", {SDL_SCANCODE_K}},
        {"R3", {SDL_SCANCODE_L}},
        {"Start", {SDL_SCANCODE_RETURN}},
        {"Triangle", {SDL_SCANCODE_KP_8, SDL_SCANCODE_X, SDL_SCANCODE_SPACE}},
        {"Square", {SDL_SCANCODE_KP_4, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}},
        {"Cross", {SDL_SCANCODE_KP_2, SDL_SCANCODE_Z}},
    };
    for (const Case& c : cases) {
        for (uint32_t key : c.keys) {
            step(m, {keyEvent(key, true)});
            EXPECT_TRUE(m.wasActionPressed(id(c.action))) << c.action << " " << key;
            size_t down = 0;
            // Counts the button actions that are down; bools add as 0 or 1, so a key bound to two
            // actions would give 2.
            for (size_t action = 0; action < 16; ++action) down += m.isActionDown(action);
            EXPECT_EQ(down, 1u) << "key " << key << " presses only " << c.action;
            // Releasing before the next key keeps the count above at 1 for the keys that follow on
            // the shared mapping.
            step(m, {keyEvent(key, false)});
        }
    }
}
