// The names the bindings file uses for keys (SDL scancode identifiers without
// their prefix), gamepad buttons and gamepad axes.
//
// The application object is built by a static initialiser and reads the
// bindings file there, so these tables are built at a higher initialisation
// priority than ordinary static objects.
#pragma once

#include "NameTable.h"

extern const NameTable keyNames;
extern const NameTable gamepadButtonNames;
extern const NameTable gamepadAxisNames;
