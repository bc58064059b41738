// The sparkle ring as the effect cutscenes use it: started around the player,
// and the group that lets it play out beside two flashes of the scene.
#pragma once

class Game;
namespace actions {
class ActionListBuilder;
}

// Shows the ring and restarts it around the player at her height.
void startSparkleRing(Game& game);

// A parallel group: the ring plays its whole time while the scene flashes
// twice (0.1 s into the fog and 0.1 s back, each); it ends when both have.
void addRingWithTwoFlashes(actions::ActionListBuilder& builder, Game& game);
