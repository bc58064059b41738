/*
 * Exercises the mouse side of the input: an action bound to a button, button numbers outside the
 * state table, one action per button, and motion as the difference of two positions. The tests use
 * steps for the mapped behaviour and call MouseInput directly for binding lookup and motion.
 */
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>

#include <gtest/gtest.h>

// A mouse-bound action is down only in the step its button went down. In the next step the button
// is still held, but the action already reports released, while the button's own pressed, held and
// released edges follow the usual steps.
TEST(MouseInput, BoundButtonPressesItsActionOnlyInTheStepItWentDown) {
    ActionMapping m;
    const size_t cross = m.registerButtonAction("Cross");
    m.mouse.addActionBinding(SDL_BUTTON_LEFT, cross);
    step(m, {mouseButtonEvent(SDL_BUTTON_LEFT, true)});
    EXPECT_TRUE(m.wasActionPressed(cross));
    EXPECT_TRUE(m.mouse.wasButtonPressed(SDL_BUTTON_LEFT));
    step(m);
    EXPECT_FALSE(m.isActionDown(cross));
    EXPECT_TRUE(m.wasActionReleased(cross));
    EXPECT_TRUE(m.mouse.isButtonHeld(SDL_BUTTON_LEFT));
    step(m, {mouseButtonEvent(SDL_BUTTON_LEFT, false)});
    EXPECT_TRUE(m.mouse.wasButtonReleased(SDL_BUTTON_LEFT));
    EXPECT_FALSE(m.isActionDown(cross));
}

// Numbers 16 and up are ignored at binding, at event and at query time, and 15 is the last button
// tracked.
TEST(MouseInput, ButtonNumbersPastTheStatesAreIgnored) {
    ActionMapping m;
    const size_t cross = m.registerButtonAction("Cross");
    m.mouse.addActionBinding(16, cross);
    m.mouse.addActionBinding(255, cross);
    step(m, {mouseButtonEvent(16, true), mouseButtonEvent(200, true), mouseButtonEvent(255, true)});
    EXPECT_FALSE(m.isActionDown(cross));
    for (int b : {16, 200, 255}) {
        EXPECT_FALSE(m.mouse.wasButtonPressed(uint8_t(b)));
        EXPECT_FALSE(m.mouse.isButtonHeld(uint8_t(b)));
        EXPECT_FALSE(m.mouse.wasButtonReleased(uint8_t(b)));
    }
    for (const ButtonState& b : m.mouse.buttons) EXPECT_FALSE(b.down);
    step(m, {mouseButtonEvent(15, true)});
    EXPECT_TRUE(m.mouse.wasButtonPressed(15));
}

// actionForButton returns kNoAction for an unbound button, and a second binding does not replace
// the first: 3 stays, 5 is dropped.
TEST(MouseInput, FirstBindingOfAButtonStays) {
    MouseInput mouse;
    EXPECT_EQ(mouse.actionForButton(SDL_BUTTON_RIGHT), kNoAction);
    mouse.addActionBinding(SDL_BUTTON_RIGHT, 3);
    mouse.addActionBinding(SDL_BUTTON_RIGHT, 5);
    EXPECT_EQ(mouse.actionForButton(SDL_BUTTON_RIGHT), 3u);
}

// On a fresh mouse the first beginFrame leaves motion equal to the polled position, so the
// previous position counts as the origin. With the fields set by hand, the motion is 10 - 4 = 6
// and 20 - 25 = -5.
TEST(MouseInput, MotionIsThePolledPositionMinusThePrevious) {
    MouseInput mouse;
    mouse.beginFrame();
    const MouseInput::Position p = mouse.getPosition();
    EXPECT_EQ(mouse.getMotion().x, p.x);
    EXPECT_EQ(mouse.getMotion().y, p.y);
    mouse.position = {10.0f, 20.0f};
    mouse.previousPosition = {4.0f, 25.0f};
    EXPECT_EQ(mouse.getMotion().x, 6.0f);
    EXPECT_EQ(mouse.getMotion().y, -5.0f);
}
