// A bed is for jumping on: standing on a collider tagged "Bed" throws the
// player up with a spring sound. Asked once a frame by the scripts of the
// levels that have beds.
#pragma once

class Game;

// True when the player bounced this frame.
bool bounceOnBed(Game& game);
