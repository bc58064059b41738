// The console pad's built-in actions and bindings.
#pragma once

class ActionMapping;

// Registers the pad's button and axis actions.
void registerPadActions(ActionMapping& mapping);
// Installs the bindings used when no bindings file exists.
void setDefaultBindings(ActionMapping& mapping);
