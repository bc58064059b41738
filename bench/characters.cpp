// Thirty-two wandering NPCs with the player's model in the demo house, as the
// game drives them each frame: behaviour, goTo, gravity, movement and
// collision against the level, state, transform, head look-at and update,
// then every pose evaluated and skinned. Reports the CPU time of one game
// frame for all of them.
#include <RecordingAudioManager.h>
#include <TestFiles.h>

#include <characters/ai/WanderBehaviour.h>
#include <characters/character/CharacterObject.h>
#include <characters/states/IdleState.h>

#include <engine/level/Level.h>
#include <engine/model/Model.h>

#include <pc/Audio/SoundRegistry.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The time step handed to every update of a frame, as a raw fixed-point value; the gravity step
// below subtracts three times the same 68.
constexpr Fixed kFrame = Fixed::fromRaw(68);
constexpr int kNpcs = 32;

// Reads the whole file under the build's bin directory into bytes; a file that cannot be opened
// throws with its name, so absent demo data stops the benchmark instead of loading nothing.
std::vector<uint8_t> readDemoFile(const char* relative) {
    std::ifstream file(binaryDir() / "bin" / relative, std::ios::binary);
    if (!file) throw std::runtime_error(std::string("missing demo file ") + relative);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The bedroom of the demo house with its wanderers.
struct Crowd {
    Crowd() {
        const auto levelBytes = readDemoFile("data/korum.lvl");
        std::fflush(stdout);
        level.load(levelBytes.data(), levelBytes.size(), "korum.lvl");
        const auto modelBytes = readDemoFile("data/characters/sefa.fm");
        ByteReader modelReader(modelBytes.data(), modelBytes.size(), "sefa.fm");
        model.read(modelReader);
        const auto animationBytes = readDemoFile("data/characters/sefa.anm");
        ByteReader animationReader(animationBytes.data(), animationBytes.size(), "sefa.anm");
        readAnimations(animationReader, animations);
        stepSound = SoundHandle(registerSound("sounds/kv_step.wav"));

        npcs.resize(kNpcs);
        for (int i = 0; i < kNpcs; ++i) {
            CharacterObject& npc = npcs[size_t(i)];
            // setModel is given the address of animations, which is declared before npcs and is
            // therefore destroyed after them.
            npc.setModel(ModelInstance(model, false), &animations);
            npc.animator.setAnimation("Idle"_sh);
            npc.sphereOffset = psyqo::Vec3::fromRaw(0, 248, 0);
            npc.sphereRadius = Fixed::fromRaw(248);
            // Adding the index to one hash gives each of the 32 NPCs its own tag.
            npc.tag = StringHash(hashName("Npc") + uint32_t(i));
            // An 8 by 4 grid 600 apart: NPC 0 at (-2200, 0, -38300), NPC 7 at x 2000, NPC 8 a row
            // on at z -37700, NPC 31 at (2000, 0, -36500), all inside the wander box set below.
            npc.position = psyqo::Vec3::fromRaw(-2200 + (i % 8) * 600, 0, -38300 + (i / 8) * 600);
            npc.onlyWhenMoving = 0;
            auto* wander = new WanderBehaviour();
            wander->useBox = true;
            wander->areaMin = psyqo::Vec3::fromRaw(-2500, 0, -38500);
            wander->areaMax = psyqo::Vec3::fromRaw(2400, 0, -35700);
            wander->minWait = Fixed::fromRaw(0);
            wander->maxWait = Fixed::fromRaw(2048);
            npc.behaviour = eastl::unique_ptr<AIBehaviour>(wander);
            npc.updateTransform();
            npc.switchState<IdleState>();
        }
        player = psyqo::Vec3::fromRaw(0, 0, -37000);
    }

    void frame() {
        for (CharacterObject& npc : npcs) {
            npc.behaviour->update(npc, kFrame);
            npc.updateGoTo();
            // Gravity takes 204 raw off per frame and holds at -205, so from rest velocity.y goes
            // 0, -204, then -205 and stays there.
            npc.velocity.y = Fixed::fromRaw(std::max(npc.velocity.y.raw() - 3 * 68, -205));
            npc.moveAndCollide(level, kFrame, stepSound);
            npc.updateState();
            npc.updateTransform();
            // The look-at target is the player point raised 614 raw on y.
            if (npc.lookAtEnabled) npc.updateHeadLookAt(player + psyqo::Vec3::fromRaw(0, 614, 0), kFrame);
            npc.update(kFrame);
        }
        // Poses are evaluated in a second pass, only after every NPC has moved and updated.
        for (CharacterObject& npc : npcs) npc.evaluatePose();
    }

    Level level;
    Model model;
    AnimationSet animations;
    eastl::vector<CharacterObject> npcs;
    psyqo::Vec3 player;
    SoundHandle stepSound = 0;
};

void WanderingCrowdFrame(benchmark::State& state) {
    // Declared before the crowd, so it is destroyed after it.
    RecordingAudioManager audio;
    Crowd crowd;
    // Walking and pausing mixed, as in play.
    for (int i = 0; i < 120; ++i) crowd.frame();
    int walking = 0;
    for (auto _ : state) {
        crowd.frame();
        // Summed over every timed frame; the kAvgIterations counter divides by the iteration
        // count, so 10 frames with 12 NPCs walking in each report 12.
        for (const CharacterObject& npc : crowd.npcs) walking += npc.hasTarget;
    }
    state.counters["npcs"] = kNpcs;
    state.counters["walking"] = benchmark::Counter(walking, benchmark::Counter::kAvgIterations);
}
BENCHMARK(WanderingCrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
