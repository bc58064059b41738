#include "BedBounce.h"

#include <game/Game.h>

#include <pc/Audio/SoundEffectVoices.h>

namespace {
constexpr uint32_t kBed = hashName("Bed");
constexpr int32_t kBounceSpeed = 4096;
// A little lower than the sound's own pitch.
constexpr uint16_t kBouncePitch = 3686;
}  // namespace

bool bounceOnBed(Game& game) {
    const int32_t collider = game.player.groundCollider;
    // A negative index means no ground collider, and an index past the list is refused the same
    // way, so the lookup never reads out of range.
    if (collider < 0 || size_t(collider) >= game.level.colliders.size()) return false;
    if (game.level.colliders[size_t(collider)].tag.hash != kBed) return false;
    // The whole velocity is replaced, so any sideways motion stops on a bounce.
    game.player.velocity = psyqo::Vec3::fromRaw(0, kBounceSpeed, 0);
    playSFX(SoundHandle(game.sounds.bed_boing), kBouncePitch, kFullVolume, true);
    return true;
}
