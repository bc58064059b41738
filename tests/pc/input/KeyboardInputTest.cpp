/*
 * Drives ActionMapping through its keyboard one step at a time and checks both the action queries
 * and the raw key queries afterwards. A step is always beginFrame, then handleEvent for each SDL
 * event, then update(kStep); the queries only reflect state as of that update. The fixture gives
 * each test a fresh mapping with two button actions and one axis action. Together the tests pin
 * down press, hold and release edges, the scancode range the key table accepts, many-to-many
 * bindings, summed axis scales, and what clear keeps.
 */
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The key bound to an action in the step table and in the clear test.
constexpr uint32_t kKey = SDL_SCANCODE_Z;

// The ids are taken from the fixture's own mapping, so they are only valid for this m.
struct KeyboardFixture : testing::Test {
    ActionMapping m;
    size_t cross = m.registerButtonAction("Cross");
    size_t square = m.registerButtonAction("Square");
    size_t stickX = m.registerAxisAction("LeftStickX");
};

}  // namespace

// Pressed means the key went down in this step, held means it is down and was already down, and
// released means it went up in this step. Edges come from comparing the key's state at one update
// with its state at the next, so a tap inside one step shows no edge at all. Repeat events (third
// argument true) never count as a new press.
TEST_F(KeyboardFixture, KeyEventsWithinAndAcrossSteps) {
    m.keyboard.addActionBinding(kKey, cross);
    struct Row {
        const char* what;
        std::vector<SDL_Event> events;
        bool actionDown, actionPressed, actionHeld, actionReleased;
        bool keyPressed, keyHeld, keyReleased;
    } rows[] = {
        {"idle", {}, false, false, false, false, false, false, false},
        {"down", {keyEvent(kKey, true)}, true, true, false, false, true, false, false},
        {"still down", {}, true, false, true, false, false, true, false},
        {"repeat downs", {keyEvent(kKey, true, true), keyEvent(kKey, true, true)}, true, false, true, false, false, true,
         false},
        {"up", {keyEvent(kKey, false)}, false, false, false, true, false, false, true},
        // Down and up in the same step: the key is up at the update.
        {"tap", {keyEvent(kKey, true), keyEvent(kKey, false)}, false, false, false, false, false, false, false},
        // Up and down again in one step: the key never looked released.
        {"down", {keyEvent(kKey, true)}, true, true, false, false, true, false, false},
        {"bounce", {keyEvent(kKey, false), keyEvent(kKey, true)}, true, false, true, false, false, true, false},
    };
    // Each row is exactly one step, so the rows' expectations depend on the state the previous row
    // left behind.
    for (const Row& r : rows) {
        m.beginFrame();
        for (const SDL_Event& e : r.events) m.handleEvent(e);
        m.update(kStep);
        // The trace is set after the step so that any failing EXPECT below names the row.
        SCOPED_TRACE(r.what);
        EXPECT_EQ(m.isActionDown(cross), r.actionDown);
        EXPECT_EQ(m.wasActionPressed(cross), r.actionPressed);
        EXPECT_EQ(m.isActionHeld(cross), r.actionHeld);
        EXPECT_EQ(m.wasActionReleased(cross), r.actionReleased);
        EXPECT_EQ(m.keyboard.wasKeyPressed(kKey), r.keyPressed);
        EXPECT_EQ(m.keyboard.isKeyHeld(kKey), r.keyHeld);
        EXPECT_EQ(m.keyboard.wasKeyReleased(kKey), r.keyReleased);
    }
}

// Scancode 0 (UNKNOWN), COUNT and anything past it are dropped at binding, at event and at query
// time. Queries with such a scancode return false instead of reading outside the key table.
TEST_F(KeyboardFixture, ScancodesOutsideTheTableChangeNothing) {
    m.keyboard.addActionBinding(SDL_SCANCODE_UNKNOWN, cross);
    m.keyboard.addActionBinding(600, cross);
    step(m, {keyEvent(SDL_SCANCODE_UNKNOWN, true), keyEvent(SDL_SCANCODE_COUNT, true), keyEvent(600, true),
             keyEvent(1023, true)});
    EXPECT_FALSE(m.isActionDown(cross));
    for (uint32_t scancode : {0u, 512u, 600u, 1023u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(m.keyboard.isKeyDown(scancode)) << scancode;
        EXPECT_FALSE(m.keyboard.wasKeyPressed(scancode)) << scancode;
    }
    // No entry of the table went down, so the out-of-range events did not land on some other key.
    for (const ButtonState& key : m.keyboard.keys) EXPECT_FALSE(key.down);
    // The last scancode is still a key.
    step(m, {keyEvent(SDL_SCANCODE_COUNT - 1, true)});
    // The accepted range therefore ends at COUNT - 1.
    EXPECT_TRUE(m.keyboard.wasKeyPressed(SDL_SCANCODE_COUNT - 1));
}

// An action is down while any key bound to it is down, and one key can feed several actions.
TEST_F(KeyboardFixture, SeveralKeysPressOneActionAndOneKeySeveralActions) {
    m.keyboard.addActionBinding(SDL_SCANCODE_X, cross);
    m.keyboard.addActionBinding(SDL_SCANCODE_SPACE, cross);
    m.keyboard.addActionBinding(SDL_SCANCODE_SPACE, square);
    step(m, {keyEvent(SDL_SCANCODE_X, true), keyEvent(SDL_SCANCODE_SPACE, true)});
    EXPECT_TRUE(m.wasActionPressed(cross));
    EXPECT_TRUE(m.wasActionPressed(square));
    // Letting go of one of the two keys keeps the action held.
    step(m, {keyEvent(SDL_SCANCODE_X, false)});
    EXPECT_TRUE(m.isActionHeld(cross));
    step(m, {keyEvent(SDL_SCANCODE_SPACE, false)});
    // The release of cross only shows once its last bound key, SPACE, has gone up.
    EXPECT_TRUE(m.wasActionReleased(cross));
    EXPECT_TRUE(m.wasActionReleased(square));
}

// The axis value is the sum of the scales of all bound keys down at the update, kept within ±1.
// For example, with RIGHT (1) and LSHIFT (0.25 twice) down the sum is 1.5, which reads 1.0; RIGHT
// up then leaves 0.5.
TEST_F(KeyboardFixture, AxisKeysAddTheirScalesWhileDown) {
    m.keyboard.addAxisButtonBinding(SDL_SCANCODE_LEFT, stickX, -1.0f);
    m.keyboard.addAxisButtonBinding(SDL_SCANCODE_RIGHT, stickX, 1.0f);
    m.keyboard.addAxisButtonBinding(SDL_SCANCODE_LSHIFT, stickX, 0.25f);
    m.keyboard.addAxisButtonBinding(SDL_SCANCODE_LSHIFT, stickX, 0.25f);  // a key listed twice adds twice
    struct Row {
        std::vector<SDL_Event> events;
        float value;
    } rows[] = {
        {{keyEvent(SDL_SCANCODE_LEFT, true)}, -1.0f},
        {{}, -1.0f},
        {{keyEvent(SDL_SCANCODE_RIGHT, true)}, 0.0f},
        {{keyEvent(SDL_SCANCODE_LEFT, false)}, 1.0f},
        {{keyEvent(SDL_SCANCODE_LSHIFT, true)}, 1.0f},
        {{keyEvent(SDL_SCANCODE_RIGHT, false)}, 0.5f},
        {{keyEvent(SDL_SCANCODE_LSHIFT, false)}, 0.0f},
    };
    // Counts rows so that a failure says which one.
    int n = 0;
    for (const Row& r : rows) {
        m.beginFrame();
        for (const SDL_Event& e : r.events) m.handleEvent(e);
        m.update(kStep);
        EXPECT_FLOAT_EQ(m.getAxisValue(stickX), r.value) << "row " << n++;
    }
}

// Clearing resets key state only: Z reads up at once, and cross still has its one bound key.
TEST_F(KeyboardFixture, ClearLeavesBindings) {
    m.keyboard.addActionBinding(kKey, cross);
    step(m, {keyEvent(kKey, true)});
    m.keyboard.clear();
    EXPECT_FALSE(m.keyboard.isKeyDown(kKey));
    EXPECT_EQ(m.keyboard.actionKeys.at(cross).size(), 1u);
}
