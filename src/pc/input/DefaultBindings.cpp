#include "DefaultBindings.h"

#include "ActionMapping.h"

void registerPadActions(ActionMapping&) {}

void setDefaultBindings(ActionMapping&) {}
