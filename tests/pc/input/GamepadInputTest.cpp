// Gamepad behaviour that needs no device: axis readings, button events and
// the binding tables.
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>

#include <gtest/gtest.h>

#include <stdexcept>

// Readings are raw / 32767 once the magnitude reaches the 0.05 dead zone and 0 below it, with
// inversion applied as a sign flip; nothing is clamped, so -32768 reads about -1.00003.
TEST(GamepadAxisConfig, ReadingsThroughDeadZoneAndInversion) {
    struct Case {
        int16_t raw;
        bool inverted;
        float value;
    } cases[] = {
        {0, false, 0.0f},
        {1000, false, 0.0f},  // 0.0305, inside the dead zone
        {-1000, false, 0.0f},
        {1638, false, 0.0f},              // 0.04999
        {1639, false, 1639.0f / 32767.0f},  // 0.05002, passed on as it is, not rescaled
        {-1639, false, -1639.0f / 32767.0f},
        {32767, false, 1.0f},
        {-32768, false, -32768.0f / 32767.0f},  // slightly beyond -1
        {16384, true, -16384.0f / 32767.0f},
        {-32768, true, 32768.0f / 32767.0f},
        {1000, true, 0.0f},
    };
    for (const Case& c : cases) {
        // Only the inversion varies per case; the dead zone is the same constant the pad's axes
        // use by default.
        GamepadAxisConfig axis{0, GamepadInput::kDeadZone, c.inverted, 0.5f};
        EXPECT_FLOAT_EQ(axis.update(c.raw), c.value) << c.raw << (c.inverted ? " inverted" : "");
        EXPECT_FLOAT_EQ(axis.getValue(), c.value);
    }
}

// A fresh mapping sets up all six axes with their index, dead zone 0.05 and no inversion before
// any pad connects.
TEST(GamepadInput, SixAxesAreConfiguredWithoutAPad) {
    ActionMapping m;
    ASSERT_EQ(m.gamepad.axes.size(), 6u);
    for (int axis = 0; axis < 6; ++axis) {
        const GamepadAxisConfig& c = m.gamepad.axes.at(axis);
        EXPECT_EQ(c.axis, axis);
        EXPECT_FLOAT_EQ(c.deadZone, 0.05f);
        EXPECT_FALSE(c.inverted);
        EXPECT_EQ(m.gamepad.getAxisValue(axis), 0.0f);
    }
    EXPECT_EQ(m.gamepad.activePad, -1);
    EXPECT_EQ(m.gamepad.getAxisValue(-1), 0.0f);
    // Index -1 reads 0 and is ignored by setAxisInverted, while indices past the last axis throw
    // out_of_range from both calls.
    EXPECT_THROW((void)m.gamepad.getAxisValue(6), std::out_of_range);
    m.gamepad.setAxisInverted(-1, true);
    EXPECT_THROW(m.gamepad.setAxisInverted(7, true), std::out_of_range);
    m.gamepad.setAxisInverted(1, true);
    EXPECT_TRUE(m.gamepad.axes.at(1).inverted);
}

// The raw button state is still recorded from the event, but with activePad at -1 the Cross action
// stays up.
TEST(GamepadInput, WithoutAPadButtonEventsPressNothing) {
    ActionMapping m;
    registerPadActions(m);
    setDefaultBindings(m);
    step(m, {gamepadButtonEvent(SDL_GAMEPAD_BUTTON_SOUTH, true)});
    EXPECT_TRUE(m.gamepad.buttons[SDL_GAMEPAD_BUTTON_SOUTH].isDown());
    EXPECT_FALSE(m.isActionDown(m.getActionId("Cross")));
}

// Events for button numbers 26 and above leave every state untouched, 25 is still accepted, and a
// negative query reads as up.
TEST(GamepadInput, ButtonNumbersPastTheStatesAreIgnored) {
    GamepadInput pad;
    for (int b : {26, 27, 200, 255}) {
        const SDL_Event e = gamepadButtonEvent(uint8_t(b), true);
        pad.handleEvent(e);
        EXPECT_FALSE(pad.isButtonDown(b));
    }
    for (const ButtonState& b : pad.buttons) EXPECT_FALSE(b.down);
    pad.handleEvent(gamepadButtonEvent(25, true));
    EXPECT_TRUE(pad.isButtonDown(25));
    EXPECT_FALSE(pad.isButtonDown(-1));
}

// A second axis binding for the same button is dropped rather than replacing the first.
TEST(GamepadInput, FirstAxisButtonBindingOfAButtonStays) {
    GamepadInput pad;
    pad.addAxisButtonBinding(3, 16, 1.0f);
    pad.addAxisButtonBinding(3, 17, -1.0f);
    ASSERT_EQ(pad.buttonAxisActions.size(), 1u);
    EXPECT_EQ(pad.buttonAxisActions.at(3), (GamepadInput::AxisEntry{16, 1.0f}));
}

// Removing an id that holds no slot only logs the removal and the active pad, which stays -1.
TEST(GamepadInput, RemovedEventForAnUnknownPadOnlyLogs) {
    GamepadInput pad;
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_REMOVED;
    e.gdevice.which = 12345;
    testing::internal::CaptureStdout();
    pad.handleEvent(e);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Controller removed: 12345\nNew gamepad id: -1\n");
    EXPECT_EQ(pad.activePad, -1);
}
