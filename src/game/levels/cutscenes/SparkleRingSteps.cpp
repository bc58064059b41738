/*
 * Shows the ring and appends a group that lasts as long as the ring while the fog flashes twice
 * beside it.
 */
#include "SparkleRingSteps.h"

#include "FogFlash.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/overlays/SparkleRingDraw.h>

namespace {

// 410 in 4.12 is about 0.1 s per ramp, so two pulses up and back take about 0.4 s.
constexpr int32_t kFlashRamp = 410;

}  // namespace

void startSparkleRing(Game& game) {
    game.sparkleRing.visible = true;
    measureScreenHeight(game.sparkleRing, game.camera, game.player.position, kSparkleRingHeight);
}

void addRingWithTwoFlashes(actions::ActionListBuilder& builder, Game& game) {
    const SparkleRing* ring = &game.sparkleRing;
    builder.parallelBegin();
    // The ring is read through a pointer when the step runs, so it sees the ring's advancing time.
    builder.waitWhile([ring](Fixed) { return ring->time < ring->duration; });
    addFogFlash(builder, 2, Fixed::fromRaw(kFlashRamp), FogFlashDepth::ByFogMode);
    builder.parallelEnd();
}
