/*
 * Unit tests for the state ActionMapping keeps: shared ids, button edges across steps, axis sums
 * and clamping, key-repeat timing, event classification and reset. Each step follows one order:
 * beginFrame, then presses, axis contributions or events, then update(dt), which turns what the
 * step gathered into the states the queries read. An action that is not pressed during a step is
 * read as up after that step's update.
 */
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One step in which the test presses the action directly, as a device would.
void stepWith(ActionMapping& m, size_t id, bool down, float dt = kStep) {
    // beginFrame must come first; a pressAction made before it would not count for this step's
    // update.
    m.beginFrame();
    if (down) m.pressAction(id);
    m.update(dt);
}

}  // namespace

// Buttons and axes draw ids from one counter, so the first axis after two buttons gets id 2.
TEST(ActionMapping, IdsFollowRegistrationOrderAcrossKinds) {
    ActionMapping m;
    EXPECT_EQ(m.registerButtonAction("Left"), 0u);
    EXPECT_EQ(m.registerButtonAction("Right"), 1u);
    EXPECT_EQ(m.registerAxisAction("LeftStickX"), 2u);
    EXPECT_EQ(m.getActionId("LeftStickX"), 2u);
    EXPECT_TRUE(m.hasButtonAction(1));
    EXPECT_FALSE(m.hasAxisAction(1));
    EXPECT_TRUE(m.hasAxisAction(2));
    // isActionDown only accepts button ids; an axis id throws instead of returning false.
    EXPECT_THROW((void)m.isActionDown(2), std::out_of_range);
}

TEST(ActionMapping, RegisteringANameAgainKeepsItsIdAndKind) {
    ActionMapping m;
    m.registerButtonAction("Cross");
    m.registerAxisAction("LeftStickX");
    // Registering an existing name returns its old id and leaves its kind unchanged, whichever
    // kind is asked for.
    EXPECT_EQ(m.registerButtonAction("LeftStickX"), 1u);
    EXPECT_EQ(m.registerAxisAction("Cross"), 0u);
    EXPECT_FALSE(m.hasButtonAction(1));
    EXPECT_FALSE(m.hasAxisAction(0));
    // The next new name still gets the next number.
    EXPECT_EQ(m.registerButtonAction("Circle"), 2u);
    // Re-registering did not add to either table: the tables hold only Cross and Circle as buttons
    // and LeftStickX as the axis.
    EXPECT_EQ(m.buttonActions.size(), 2u);
    EXPECT_EQ(m.axisActions.size(), 1u);
}

TEST(ActionMapping, UnregisteredNameThrowsWithItsName) {
    ActionMapping m;
    m.registerButtonAction("Left");
    // Lookup is case-sensitive, so "left" does not find "Left".
    try {
        (void)m.getActionId("left");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ActionMapping: action 'left' was not registered");
    }
    // setKeyRepeat resolves the name the same way and throws for a name that is not registered.
    EXPECT_THROW(m.setKeyRepeat("Nope", 0.5f, 0.1f), std::runtime_error);
}

TEST(ActionMapping, NoActionIdIsIgnoredButIsActionDownThrows) {
    ActionMapping m;
    const size_t button = m.registerButtonAction("Cross");
    const size_t axis = m.registerAxisAction("LeftStickX");
    m.beginFrame();
    // kNoAction is accepted and ignored by pressAction and addAxisValue, and so is a press on an
    // axis or a contribution to a button.
    m.pressAction(kNoAction);
    m.addAxisValue(kNoAction, 1.0f);
    m.pressAction(axis);       // an axis is not a button
    m.addAxisValue(button, 1.0f);  // nor a button an axis
    m.update(kStep);
    for (size_t id : {kNoAction, axis}) {
        EXPECT_FALSE(m.wasActionPressed(id));
        EXPECT_FALSE(m.wasActionReleased(id));
        EXPECT_FALSE(m.isActionHeld(id));
        EXPECT_EQ(m.getActionHeldTime(id), 0.0f);
        EXPECT_FALSE(m.hasButtonAction(id));
        // Unlike the other queries, which answer false or zero, isActionDown throws for any id
        // that is not a button.
        EXPECT_THROW((void)m.isActionDown(id), std::out_of_range);
    }
    EXPECT_FALSE(m.hasAxisAction(kNoAction));
    EXPECT_FALSE(m.isActionDown(button));
    EXPECT_EQ(m.getAxisValue(axis), 0.0f);
}

TEST(ActionMapping, PressHoldReleaseAcrossSteps) {
    ActionMapping m;
    const size_t id = m.registerButtonAction("Cross");
    struct Row {
        bool down;
        bool pressed, held, released;
        // The expected held time counts whole steps, including the step in which the action went
        // down.
        float heldSteps;
    } rows[] = {
        {false, false, false, false, 0},
        {true, true, false, false, 1},
        {true, false, true, false, 2},
        {true, false, true, false, 3},
        {false, false, false, true, 0},
        {false, false, false, false, 0},
        {true, true, false, false, 1},
    };
    int n = 0;
    for (const Row& r : rows) {
        stepWith(m, id, r.down);
        SCOPED_TRACE("step " + std::to_string(n++));
        EXPECT_EQ(m.isActionDown(id), r.down);
        EXPECT_EQ(m.wasActionPressed(id), r.pressed);
        EXPECT_EQ(m.isActionHeld(id), r.held);
        EXPECT_EQ(m.wasActionReleased(id), r.released);
        // A float comparison is used because the held time is a sum of steps and may round.
        EXPECT_FLOAT_EQ(m.getActionHeldTime(id), r.heldSteps * kStep);
    }
}

TEST(ActionMapping, AxisContributionsAddUpAndClampAtTheEndOfTheStep) {
    struct Case {
        std::vector<float> contributions;
        float expected;
    } cases[] = {
        {{1.0f, 0.7f}, 1.0f},   {{-0.3f, -0.9f}, -1.0f}, {{}, 0.0f},           {{0.25f, 0.5f}, 0.75f},
        {{1.0f, -1.0f}, 0.0f},  {{-2.0f}, -1.0f},        {{2.0f, -1.5f}, 0.5f},  // clamped only once, at the end
        {{-1.00003f}, -1.0f},
    };
    ActionMapping m;
    const size_t axis = m.registerAxisAction("LeftStickX");
    for (const Case& c : cases) {
        m.beginFrame();
        for (float v : c.contributions) m.addAxisValue(axis, v);
        m.update(kStep);
        EXPECT_FLOAT_EQ(m.getAxisValue(axis), c.expected) << c.contributions.size() << " contributions";
    }
    // A step with no contribution starts from zero again.
    step(m);
    EXPECT_EQ(m.getAxisValue(axis), 0.0f);
}

TEST(ActionMapping, KeyRepeatFiresAfterTheDelayThenEveryPeriod) {
    // Binary-exact steps keep the arithmetic free of rounding: the delay is
    // 32 steps and the period 8.
    constexpr float dt = 1.0f / 64.0f;
    ActionMapping m;
    const size_t id = m.registerButtonAction("Down");
    m.setKeyRepeat("Down", 0.5f, 0.125f);

    auto holdAndCollect = [&](int steps) {
        std::vector<int> pressedAt;
        for (int s = 1; s <= steps; ++s) {
            // The action is pressed in every step, so wasActionPressed is true only on the press
            // edge and on the steps the repeat fires.
            stepWith(m, id, true, dt);
            if (m.wasActionPressed(id)) pressedAt.push_back(s);
        }
        return pressedAt;
    };
    // Press edge, then the first repeat once the hold exceeds 0.625 s
    // (41 steps), then every 8 steps, each for one step.
    const std::vector<int> expected = {1, 41, 49, 57, 65};
    EXPECT_EQ(holdAndCollect(70), expected);

    // Releasing clears the repeat: the next hold waits the full delay again.
    stepWith(m, id, false, dt);
    EXPECT_TRUE(m.wasActionReleased(id));
    // After the release, the repeat entry stays but its started flag is cleared.
    EXPECT_FALSE(m.keyRepeats.at(id).started);
    EXPECT_EQ(holdAndCollect(70), expected);
}

TEST(ActionMapping, WithoutKeyRepeatPressedIsAPureEdge) {
    ActionMapping m;
    const size_t id = m.registerButtonAction("Down");
    int presses = 0;
    for (int s = 0; s < 200; ++s) {
        // With no repeat set, 200 held steps give only the first press edge.
        stepWith(m, id, true);
        presses += m.wasActionPressed(id);
    }
    EXPECT_EQ(presses, 1);
}

TEST(ActionMapping, KeyRepeatOnAnAxisActionIsHarmless) {
    ActionMapping m;
    const size_t axis = m.registerAxisAction("LeftStickX");
    // Even a zero delay and period never set fire on an axis, and the axis value is unaffected.
    m.setKeyRepeat("LeftStickX", 0.0f, 0.0f);
    for (int s = 0; s < 5; ++s) {
        m.beginFrame();
        m.addAxisValue(axis, 1.0f);
        m.update(kStep);
    }
    EXPECT_FALSE(m.wasActionPressed(axis));
    EXPECT_FALSE(m.keyRepeats.at(axis).fire);
    EXPECT_EQ(m.getAxisValue(axis), 1.0f);
}

TEST(ActionMapping, AxisValueOfAMissingAxisPrintsEveryTimeAndGivesZero) {
    ActionMapping m;
    const size_t button = m.registerButtonAction("Cross");
    testing::internal::CaptureStdout();
    // Each call on a non-axis id prints its own error line and returns 0; repeated calls are not
    // silenced.
    EXPECT_EQ(m.getAxisValue(button), 0.0f);
    EXPECT_EQ(m.getAxisValue(button), 0.0f);
    EXPECT_EQ(m.getAxisValue(kNoAction), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ERROR] Axis 0 doesn't currently exist\n"
              "[ERROR] Axis 0 doesn't currently exist\n"
              "[ERROR] Axis -1 doesn't currently exist\n");
}

// The cases sit at both ends of each range of event numbers that classifyEvent accepts, and just
// outside them. 0x65A lies inside the gamepad span but is classed as Other. Quit and joystick
// button events are Other.
TEST(ActionMapping, ClassifiesEventTypesAtTheEdgesOfEachRange) {
    struct Case {
        uint32_t type;
        InputDevice device;
    } cases[] = {
        {SDL_EVENT_QUIT, InputDevice::Other},
        {0x2FF, InputDevice::Other},
        {0x300, InputDevice::Keyboard},
        {0x301, InputDevice::Keyboard},
        {0x302, InputDevice::Other},
        {0x3FF, InputDevice::Other},
        {0x400, InputDevice::Mouse},
        {0x403, InputDevice::Mouse},
        {0x404, InputDevice::Other},
        {0x64F, InputDevice::Other},
        {0x650, InputDevice::Gamepad},
        {0x653, InputDevice::Gamepad},
        {0x659, InputDevice::Gamepad},
        {0x65A, InputDevice::Other},  // update complete
        {0x65B, InputDevice::Gamepad},
        {0x65C, InputDevice::Other},
        {SDL_EVENT_JOYSTICK_BUTTON_DOWN, InputDevice::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ActionMapping::classifyEvent(c.type), c.device) << std::hex << c.type;
}

TEST(ActionMapping, ResetClearsStatesButKeepsBindingsAndRepeats) {
    ActionMapping m;
    const size_t id = m.registerButtonAction("Cross");
    const size_t axis = m.registerAxisAction("LeftStickX");
    m.setKeyRepeat("Cross", 0.5f, 0.1f);
    m.keyboard.addActionBinding(SDL_SCANCODE_Z, id);
    m.keyboard.addAxisButtonBinding(SDL_SCANCODE_Z, axis, 1.0f);
    // Two steps are needed because the action is only held from its second step down.
    step(m, {keyEvent(SDL_SCANCODE_Z, true)});
    step(m);
    ASSERT_TRUE(m.isActionHeld(id));
    ASSERT_EQ(m.getAxisValue(axis), 1.0f);

    // reset clears the action states, the axis values and the keyboard's key state. It keeps the
    // bindings and the repeat entries.
    m.reset();
    EXPECT_FALSE(m.isActionDown(id));
    EXPECT_EQ(m.getActionHeldTime(id), 0.0f);
    EXPECT_EQ(m.getAxisValue(axis), 0.0f);
    // The mapping now treats Z as up even though no key-up event came.
    EXPECT_FALSE(m.keyboard.isKeyDown(SDL_SCANCODE_Z));
    EXPECT_EQ(m.keyRepeats.count(id), 1u);
    // The key is up now, so nothing is pressed until it goes down again,
    // and then the binding still works.
    step(m);
    EXPECT_FALSE(m.isActionDown(id));
    step(m, {keyEvent(SDL_SCANCODE_Z, true)});
    EXPECT_TRUE(m.wasActionPressed(id));
}
