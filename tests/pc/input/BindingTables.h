// The binding tables of a mapping side by side, so that two mappings can be
// compared whole, and the tables the built-in defaults must produce.
#pragma once

#include <pc/input/ActionMapping.h>

#include <gtest/gtest.h>

inline void expectSameBindings(const ActionMapping& a, const ActionMapping& b) {
    EXPECT_EQ(a.keyboard.actionKeys, b.keyboard.actionKeys);
    EXPECT_EQ(a.keyboard.axisKeys, b.keyboard.axisKeys);
    EXPECT_EQ(a.gamepad.actionButtons, b.gamepad.actionButtons);
    EXPECT_EQ(a.gamepad.actionAxisButtons, b.gamepad.actionAxisButtons);
    EXPECT_EQ(a.gamepad.axisActions, b.gamepad.axisActions);
    EXPECT_EQ(a.gamepad.buttonAxisActions, b.gamepad.buttonAxisActions);
    EXPECT_EQ(a.mouse.buttonActions, b.mouse.buttonActions);
}

inline bool hasNoBindings(const ActionMapping& m) {
    return m.keyboard.actionKeys.empty() && m.keyboard.axisKeys.empty() && m.gamepad.actionButtons.empty() &&
           m.gamepad.actionAxisButtons.empty() && m.gamepad.axisActions.empty() && m.gamepad.buttonAxisActions.empty();
}
