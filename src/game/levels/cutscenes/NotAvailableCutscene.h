// How a dream world answers at a place the demo does not open (the block
// world's locked door, the pink sea of the last igloo): a refusal sound, a
// second's pause, the player's "no" unless seated, then the notice that it
// is not available in the demo. The list is named "notification", like the
// notice that takes its place.
#pragma once

#include <EASTL/functional.h>

class Game;

void playNotAvailableCutscene(Game& game, eastl::function<void()> refusalSound);
