#include "WanderBehaviour.h"

static_assert(hashName("Wander") == WanderBehaviour::kName);

// Picking and walking to targets comes with character movement; until then a
// wanderer stands where it was placed.
void WanderBehaviour::update(CharacterObject&, Fixed) {}

StringHash WanderBehaviour::getName() const { return StringHash{kName}; }
