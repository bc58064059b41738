// What each game state advances in a frame; in the states where the world is
// alive, the gameplay update: NPCs, the player, the boxes, the song
// hand-over, the particles and the level script.
#include <game/Game.h>

#include <game/particles/Snowfall.h>

#include <engine/math/Vector.h>

#include <EASTL/algorithm.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Squared distance (4.12) beyond which an NPC sleeps: 2.0 world units.
constexpr int32_t kNpcReachSquared = 16384;
// Gravity on NPCs: 3.0 per second, and their fastest fall.
constexpr int32_t kNpcGravity = 3;
// Raw 4.12 floor for an NPC's vertical speed, about -0.05; updateNpcs clamps to it after each
// gravity step.
constexpr int32_t kNpcFallLimit = -205;
// A requested song is loaded once gameplay has run this many frames more.
constexpr int32_t kSongRequestDelay = 10;
// The shared cursor animation: four frames of 0.2 s.
constexpr int32_t kCursorFramePeriod = 818;
constexpr int32_t kCursorFrameCount = 4;

int32_t distanceSquaredRaw(const psyqo::Vec3& a, const psyqo::Vec3& b) {
    const int64_t dx = a.x.raw() - b.x.raw(), dy = a.y.raw() - b.y.raw(), dz = a.z.raw() - b.z.raw();
    return int32_t(dx * dx / 4096 + dy * dy / 4096 + dz * dz / 4096);
}

// a * b / 4096, the product divided toward zero.
int32_t scaleRaw(int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 4096); }

}  // namespace

// Pause only blinks its menu and the capture effect only counts down, so the world stands still in
// both; Kalimba keeps gameplay running while its scroll values move one step apart per frame,
// whatever dt is.
void Game::updateState(Fixed dt) {
    switch (gameState) {
    case GameState::Loading:
        updateLoading(dt);
        break;
    case GameState::LevelTransition:
        updateTransitionStep(dt);
        break;
    case GameState::MainMenu:
        mainMenu.update(*this, dt);
        break;
    case GameState::PauseMenu:
        pauseMenu.updateBlink(dt);
        break;
    case GameState::CaptureEffect:
        if (stepCaptureCountdown(capture, dt)) gameState = GameState::Gameplay;
        break;
    case GameState::ZiboGame:
        ziboScreen.update(*this, dt);
        break;
    case GameState::ZiboPrompt:
        updatePromptSlide(prompt, dt);
        break;
    case GameState::Kalimba:
        kalimba.scroll[0] -= 1;
        kalimba.scroll[1] += 1;
        updateGameplay(dt);
        break;
    case GameState::None:
    case GameState::Gameplay:
    case GameState::Cutscene:
        updateGameplay(dt);
        break;
    }
}

void Game::updateLoading(Fixed dt) {
    loadingTime += dt;
    if (!cdLoader.queue.empty()) return;
    // The first load waits for initialLoadDone; if initGameplay queues more reads, the flag is
    // dropped and the state stays Loading, so the next empty queue takes the later branches; a
    // main menu set by initGameplay is kept.
    if (initialLoadPending) {
        if (!initialLoadDone) return;
        initGameplay();
        if (!cdLoader.queue.empty()) {
            initialLoadPending = false;
            return;
        }
        if (gameState == GameState::MainMenu) return;
        gameState = GameState::LevelTransition;
        updateTransitionStep(dt);
        return;
    }
    // A transition waiting at LevelStart takes over; any other finished load keeps the Loading
    // state and runs gameplay from here.
    if (levelTransitionState == LevelTransitionState::LevelStart) {
        gameState = GameState::LevelTransition;
        updateTransitionStep(dt);
        return;
    }
    updateGameplay(dt);
}

void Game::updateTransitionStep(Fixed dt) {
    updateLevelTransition();
    if (levelTransitionState == LevelTransitionState::LevelStart) return;
    updateGameplay(dt);
}

void Game::startCaptureEffect(bool shrinking) {
    gameState = GameState::CaptureEffect;
    startCapture(capture, shrinking);
}

void Game::updateGameplay(Fixed dt) {
    updateNpcs(dt);
    for (CharacterObject& character : characters)
        if (character.active) character.updateTransform();
    updatePlayer(dt);
    // Heads aim at the player's position after updatePlayer has moved it this frame, raised by
    // lookAtHeight.
    for (CharacterObject& character : characters) {
        if (!character.active) continue;
        if (character.lookAtEnabled) {
            psyqo::Vec3 target = player.position;
            target.y += player.lookAtHeight;
            character.updateHeadLookAt(target, dt);
        }
        character.update(dt);
    }

    if (dialogueBox.open) dialogueBox.updateTimers();

    // The counter grows only on gameplay frames, so the load starts on the eleventh;
    // loadNewResources also takes all pending textures, models and sounds, and throws if another
    // load is still queued.
    if (!music.requested.empty()) {
        if (++music.requestFrames > kSongRequestDelay) {
            std::printf("new song: %s\n", music.requested.c_str());
            pendingSong = music.requested;
            loadNewResources({});
            music.requested.clear();
            music.requestFrames = 0;
        }
    }

    updateParticles(dt);

    if (levelScript) levelScript->update(dt);

    if (sparkleRing.visible) {
        sparkleRing.size += dt * 25;
        sparkleRing.time += dt;
        // The angle turns only until time reaches duration, by dt.raw()*7/8: a dt of raw 136 gives
        // 136*7*2048/4096 = 476, and 476 >> 2 = 119.
        if (sparkleRing.time.raw() < sparkleRing.duration.raw())
            sparkleRing.angle -= ((dt.raw() * 7 * 2048) / 4096) >> 2;
    }

    cursorFrameTimer += dt;
    // Only strictly past the period does the frame step through 0..3; the timer restarts from
    // zero, dropping the excess.
    if (cursorFrameTimer.raw() > kCursorFramePeriod) {
        cursorFrame = (cursorFrame + 1) % kCursorFrameCount;
        cursorFrameTimer = Fixed();
    }
}

void Game::updateNpcs(Fixed dt) {
    const bool cutscene = gameState == GameState::Cutscene;
    for (CharacterObject& npc : characters) {
        // Recomputed every frame, cutscene or not; an NPC out of reach is also skipped by the
        // transform and update loops in updateGameplay.
        npc.active = distanceSquaredRaw(npc.position, player.position) <= kNpcReachSquared;
        if (!npc.active) continue;
        // Such an NPC stays active but is neither moved, pulled down nor collided.
        if (npc.onlyWhenMoving && !npc.hasTarget) continue;
        if (!cutscene && npc.behaviour) npc.behaviour->update(npc, dt);
        npc.updateGoTo();
        npc.velocity.y -= dt * kNpcGravity;
        if (npc.velocity.y.raw() < kNpcFallLimit) npc.velocity.y = Fixed::fromRaw(kNpcFallLimit);
        if (cutscene) {
            // Cutscenes walk NPCs along their paths without gravity or walls.
            npc.velocity.y = Fixed();
            npc.position.x += Fixed::fromRaw(scaleRaw(npc.velocity.x.raw(), dt.raw()));
            npc.position.z += Fixed::fromRaw(scaleRaw(npc.velocity.z.raw(), dt.raw()));
        } else {
            npc.moveAndCollide(level, dt, SoundHandle(sounds.step));
        }
        npc.updateState();
    }
}

void Game::updateParticles(Fixed dt) {
    for (ParticleEmitter& emitter : emitters) updateEmitter(emitter, dt, particles);
    emitters.erase(eastl::remove_if(emitters.begin(), emitters.end(),
                                    [](const ParticleEmitter& e) {
                                        // A lifetime of zero keeps an emitter forever; others go
                                        // once elapsed is strictly past lifetime. The snow emitter
                                        // is outside this list and is never removed.
                                        return e.lifetime.raw() != 0 && e.lifetime.raw() < e.elapsed.raw();
                                    }),
                   emitters.end());
    updateEmitter(snowEmitter, dt, particles);
    ::updateParticles(particles, dt);
}
