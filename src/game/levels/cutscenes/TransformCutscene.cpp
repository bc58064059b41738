// "transform": the sparkle ring and a double flash around the player's change
// into the snowman form or back; the frame driver has already swapped the
// model when it starts this.
#include <game/Game.h>

#include "SparkleRingSteps.h"

#include <game/actions/ActionListBuilder.h>
#include <pc/Audio/SoundEffectVoices.h>

namespace {

const StringHash kTransformList = "transform";

}  // namespace

void Game::playTransformCutscene(bool toSnowman) {
    actions::ActionListBuilder builder(*this, kTransformList);
    builder.doFunc([this, toSnowman] {
        player.goToIdle();
        playerControl = false;
        playSFX(SoundHandle(toSnowman ? sounds.transform : sounds.untransform), 0, kFullVolume, false);
        startSparkleRing(*this);
    });
    addRingWithTwoFlashes(builder, *this);
    builder.doFunc([this] {
        sparkleRing.visible = false;
        playerControl = true;
    });
    playActionList(builder.takeList());
}
