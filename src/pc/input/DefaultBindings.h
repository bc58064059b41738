// The console pad's twenty actions and the bindings that apply when there is
// no bindings file.
#pragma once

#include <cstddef>

class ActionMapping;

// The pad's actions in registration order: sixteen buttons, then four axes,
// so that their ids are their positions here.
inline constexpr const char* kPadButtonActions[] = {"Left",     "Right",  "Up",     "Down", "Cross", "Start",
                                                    "Triangle", "Square", "Circle", "L1",   "L2",    "R1",
                                                    "R2",       "L3",     "R3",     "Select"};
inline constexpr const char* kPadAxisActions[] = {"LeftStickX", "LeftStickY", "RightStickX", "RightStickY"};

void registerPadActions(ActionMapping& mapping);
void setDefaultBindings(ActionMapping& mapping);
