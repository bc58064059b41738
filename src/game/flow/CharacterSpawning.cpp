// The level's NPCs come to life: each NPC record becomes a character with the
// model, clips and settings of its type.
#include <game/Game.h>

#include <characters/character/CharacterObject.h>
#include <characters/states/IdleState.h>

#include <EASTL/array.h>

#include <iterator>

#include <cstdio>

namespace {
constexpr int32_t kSitterLookAtHeight = 154;

enum class ClipSet { Unused, Npc, Player };

struct NpcType {
    uint32_t type;
    const char* modelFile;
    ClipSet clips;
    int32_t lookAtHeight;
    // 0 keeps the default.
    int32_t walkSpeed;
    eastl::array<StringHash, 3> hiddenParts;
    // Sits where it stands and never turns its head.
    bool sits;
    // Grimaces now and then; its face table comes with this row.
    bool grimaces;
};

// Searched in order; a type no row names takes the last one.
const NpcType kNpcTypes[] = {
    {hashName("Alyssa"), "alyssa.fm", ClipSet::Unused, kSitterLookAtHeight, 0, {}, true, false},
    {hashName("TV"), "tv.fm", ClipSet::Npc, 614, 0, {}, false, false},
    {hashName("SefaTwin"), "sefa.fm", ClipSet::Player, 614, 0, {"SkirtSit", "HandPeace.R", "multijoint"}, false,
     false},
    {hashName("SefaKamaTwin"), "sefa_kama.fm", ClipSet::Player, 614, 0, {}, false, false},
    {hashName("ToriNpc"), "tori.fm", ClipSet::Npc, 922, 532, {}, false, false},
    {hashName("YukiOnna"), "yuki_onna.fm", ClipSet::Npc, 614, 0, {}, false, false},
    {hashName("SquatNpc"), "human2.fm", ClipSet::Npc, 614, 0, {}, false, true},
    {0, "human2.fm", ClipSet::Npc, 614, 0, {}, false, false},
};

const NpcType& npcType(uint32_t type) {
    for (const NpcType& row : kNpcTypes)
        if (row.type == type) return row;
    return kNpcTypes[std::size(kNpcTypes) - 1];
}

constexpr uint16_t kSquatDefaultFace = CharacterObject::faceOffsetOf(64, 128);
constexpr uint16_t kSquatAngryFace = CharacterObject::faceOffsetOf(0, 176);
constexpr int32_t kSquatBlinkFrames = 8;

constexpr int32_t kNpcSphereRadius = 248;
constexpr int32_t kNpcRunSpeed = 1229;

AnimationSet* clipsOf(Game& game, ClipSet clips) {
    switch (clips) {
        case ClipSet::Player: return &game.playerAnimations;
        case ClipSet::Npc: return &game.toriAnimations;
        case ClipSet::Unused: break;
    }
    return &game.extraAnimations;
}
}  // namespace

void Game::spawnCharacter(uint32_t type, const psyqo::Vec3& position, Angle yaw, StringHash tag) {
    const NpcType& row = npcType(type);
    const StringHash modelName(row.modelFile);
    auto cached = resourceCache.models.find(modelName.hash);
    // A character without its model would stand in the level unseen, half
    // made, and answer to its tag: the level goes on without it instead.
    if (cached == resourceCache.models.end()) {
        std::printf("[ERROR] spawnCharacter: model %s is not loaded\n", row.modelFile);
        return;
    }
    // Taken after the append, which may move every character; nothing else
    // is appended while it is held.
    characters.emplace_back();
    CharacterObject& npc = characters.back();
    npc.modelName = modelName;
    // The first user draws the cache's meshes; later ones, and every
    // character that rewrites its face coordinates, draw their own copies.
    const bool share = cached->second.useCount <= 1 && !row.grimaces;
    cached->second.useCount++;
    npc.setModel(ModelInstance(cached->second.model, !share), clipsOf(*this, row.clips));

    npc.lookAtHeight = Fixed::fromRaw(row.lookAtHeight);
    for (const StringHash& part : row.hiddenParts)
        if (part.hash != 0) npc.getPart(part.hash, part.text).enabled = false;
    if (row.walkSpeed != 0) npc.walkSpeed = Fixed::fromRaw(row.walkSpeed);

    npc.animator.setAnimation(hashName("Idle"), "Idle", Animator::kNormalSpeed, 0);
    if (row.sits) {
        npc.animator.setAnimation(hashName("Sit"), "Sit", Animator::kNormalSpeed, 0);
        npc.lookAtHeight = Fixed::fromRaw(kSitterLookAtHeight);
        npc.lookAtEnabled = false;
    }

    npc.sphereOffset = psyqo::Vec3::fromRaw(0, kNpcSphereRadius, 0);
    npc.sphereRadius = Fixed::fromRaw(kNpcSphereRadius);
    npc.tag = tag;
    npc.position = position;
    npc.yaw = yaw;

    if (row.grimaces) {
        npc.faceOffsets[hashName("Default")] = kSquatDefaultFace;
        npc.faceOffsets[hashName("Angry")] = kSquatAngryFace;
        npc.blinkFaces[hashName("Default")] = hashName("Angry");
        npc.hasFaces = true;
        npc.faceByFlag = 1;
        npc.faceOffset = kSquatDefaultFace;
        npc.setFace(hashName("Default"), "Default", true);
        npc.blinkCounter = 0;
        npc.eyesClosed = false;
        npc.blinkNext = kSquatBlinkFrames;
        npc.blinkOpenFrames = kSquatBlinkFrames;
        npc.blinkClosedFrames = kSquatBlinkFrames;
    }

    npc.switchState<IdleState>();
    npc.runSpeed = Fixed::fromRaw(kNpcRunSpeed);
    npc.updateRotationMatrix();
    npc.updateTransform();
}
