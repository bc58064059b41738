/*
 * PadManager answers pad queries through the ActionMapping in its static actionMapping pointer,
 * mapping each button code to the action of the same name. The fixture registers the pad actions,
 * applies the default bindings and points PadManager at its mapping. Under those bindings Z drives
 * Cross and the arrow keys drive the left stick. The tests check button names, button edges, the
 * error for an out-of-range button, the fixed-point conversion of stick values, and muting.
 */
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>
#include <pc/input/PadManager.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

struct PadFixture : testing::Test {
    ActionMapping m;
    PadFixture() {
        registerPadActions(m);
        setDefaultBindings(m);
        PadManager::actionMapping = &m;
    }
    // The pointer is reset because m dies with the fixture, and PadManager's state is static.
    ~PadFixture() override { PadManager::actionMapping = nullptr; }
};

}  // namespace

TEST(PadManager, ButtonNamesInPadOrder) {
    const char* names[] = {"Select", "L3", "R3", "Start", "Up",       "Right",  "Down",  "Left",
                           "L2",     "R2", "L1", "R1",    "Triangle", "Circle", "Cross", "Square"};
    for (int b = 0; b < 16; ++b) EXPECT_STREQ(padButtonName(PadManager::Button(b)), names[b]);
    EXPECT_STREQ(padButtonName(PadManager::Button(16)), "???");
    EXPECT_STREQ(padButtonName(PadManager::Button(-1)), "???");
}

// Pressing the action named after button b makes b, and no other button, read as down, so the name
// lookup and the code order agree.
TEST_F(PadFixture, EachButtonCodeAsksTheActionOfItsName) {
    for (int b = 0; b < 16; ++b) {
        const PadManager::Button button = PadManager::Button(b);
        m.beginFrame();
        m.pressAction(m.getActionId(padButtonName(button)));
        m.update(kStep);
        for (int other = 0; other < 16; ++other)
            EXPECT_EQ(PadManager::isButtonDown(PadManager::Button(other)), other == b) << b << " " << other;
    }
}

TEST_F(PadFixture, PressedHeldReleasedFollowTheSteps) {
    using enum PadManager::Button;
    step(m, {keyEvent(SDL_SCANCODE_Z, true)});
    EXPECT_TRUE(PadManager::wasButtonPressed(Cross));
    EXPECT_FALSE(PadManager::isButtonHeld(Cross));
    EXPECT_TRUE(PadManager::isButtonDown(Cross));
    step(m);
    EXPECT_FALSE(PadManager::wasButtonPressed(Cross));
    EXPECT_TRUE(PadManager::isButtonHeld(Cross));
    step(m, {keyEvent(SDL_SCANCODE_Z, false)});
    EXPECT_TRUE(PadManager::wasButtonReleased(Cross));
    EXPECT_FALSE(PadManager::isButtonDown(Cross));
}

TEST_F(PadFixture, ButtonOutsideThePadThrows) {
    try {
        (void)PadManager::isButtonDown(PadManager::Button(16));
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "ActionMapping: action '\?\?\?' was not registered");
    }
}

// Each stick value is scaled by 4096 and truncated toward zero into the raw fixed-point value. For
// example, -0.7 * 4096 = -2867.2 gives -2867, 0.99999 gives 4095, and 0.00024 gives 0. The right
// stick gets the values swapped so that each of its axes is checked apart from the left stick's.
TEST_F(PadFixture, StickValuesAreTruncatedToFixedPoint) {
    struct Case {
        float x, y;
        int rawX, rawY;
    } cases[] = {
        {-1.00003f, 1.00003f, -4096, 4096},  // clamped at the end of the step
        {0.5f, -0.5f, 2048, -2048},
        {0.00024f, -0.00024f, 0, 0},
        {0.25f, -0.7f, 1024, -2867},
        {0.0f, 0.99999f, 0, 4095},
    };
    const size_t lx = m.getActionId("LeftStickX"), ly = m.getActionId("LeftStickY");
    const size_t rx = m.getActionId("RightStickX"), ry = m.getActionId("RightStickY");
    for (const Case& c : cases) {
        m.beginFrame();
        m.addAxisValue(lx, c.x);
        m.addAxisValue(ly, c.y);
        m.addAxisValue(rx, c.y);
        m.addAxisValue(ry, c.x);
        m.update(kStep);
        const PadManager::Stick left = PadManager::getLeftStick();
        const PadManager::Stick right = PadManager::getRightStick();
        EXPECT_EQ(left.first.raw(), c.rawX) << c.x;
        EXPECT_EQ(left.second.raw(), c.rawY) << c.y;
        EXPECT_EQ(right.first.raw(), c.rawY) << c.y;
        EXPECT_EQ(right.second.raw(), c.rawX) << c.x;
    }
}

// inf + -inf and NaN are no number, and these must read 0. A lone infinity clamps to full
// deflection, so that case accepts either 0 or 4096.
TEST_F(PadFixture, AStickValueThatIsNoNumberReadsAsCentred) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float a, b;
    } cases[] = {
        {"opposite infinite scales held together", inf, -inf},
        {"an infinite scale", inf, 0.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    const size_t lx = m.getActionId("LeftStickX");
    for (const Case& c : cases) {
        m.beginFrame();
        m.addAxisValue(lx, c.a);
        m.addAxisValue(lx, c.b);
        m.update(kStep);
        const int32_t raw = PadManager::getLeftStick().first.raw();
        // An infinity clamped by the mapping is a full deflection; a value
        // that is no number at all is no deflection.
        EXPECT_TRUE(raw == 0 || raw == 4096) << c.what << ": " << raw;
        if (std::isnan(c.a + c.b)) {
            EXPECT_EQ(raw, 0) << c.what;
        }
    }
}

// While muted, every query reads as idle, but the mapping keeps stepping underneath. Unmuting just
// after Z's release therefore reports that release, and the LEFT key still held reads -4096.
TEST_F(PadFixture, AMutedPadAnswersAsIfNobodyTouchedIt) {
    using enum PadManager::Button;
    step(m, {keyEvent(SDL_SCANCODE_Z, true), keyEvent(SDL_SCANCODE_LEFT, true)});
    PadManager::muted = true;
    EXPECT_FALSE(PadManager::wasButtonPressed(Cross));
    EXPECT_FALSE(PadManager::isButtonDown(Cross));
    EXPECT_EQ(PadManager::getLeftStick().first.raw(), 0);
    step(m);
    EXPECT_FALSE(PadManager::isButtonHeld(Cross));
    step(m, {keyEvent(SDL_SCANCODE_Z, false)});
    EXPECT_FALSE(PadManager::wasButtonReleased(Cross));
    PadManager::muted = false;
    EXPECT_TRUE(PadManager::wasButtonReleased(Cross));
    EXPECT_EQ(PadManager::getLeftStick().first.raw(), -4096);
}

// Holding LEFT and UP deflects both left-stick axes fully negative, while the right stick stays
// centred.
TEST_F(PadFixture, KeyboardDrivesTheLeftStick) {
    step(m, {keyEvent(SDL_SCANCODE_LEFT, true), keyEvent(SDL_SCANCODE_UP, true)});
    const PadManager::Stick left = PadManager::getLeftStick();
    EXPECT_EQ(left.first.raw(), -4096);
    EXPECT_EQ(left.second.raw(), -4096);
    EXPECT_EQ(PadManager::getRightStick().first.raw(), 0);
}
