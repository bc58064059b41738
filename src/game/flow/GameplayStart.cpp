// The one-time set-up once the persistent files are in: sky and fog, the UI
// texture, the player and the chair, the first item, and the main menu.
#include <game/Game.h>

#include <characters/states/IdleState.h>
#include <engine/view/Fog.h>

#include <iterator>

#include <cstdio>

namespace {
// The heights are copied into sky.bands in this order. The band count comes from the array size,
// which is four.
constexpr int32_t kSkyBandHeights[] = {20480, 2048, 0, -2048};
constexpr int32_t kDefaultFogNear = 737;
constexpr int32_t kDefaultFogFar = 4915;
// This colour is stored in fogOverlayColor at the end of initGameplay.
constexpr uint32_t kFogBackgroundColor = 0x021a0d;

// The same value is used for the radius and the y offset of both spheres, so the lower sphere
// spans 0 to 496 on y.
constexpr int32_t kPlayerSphereRadius = 248;
// The upper sphere sits 256 further along z than the lower one.
constexpr int32_t kPlayerReachAhead = 256;
constexpr int32_t kPlayerLookAtHeight = 614;
constexpr int32_t kPlayerRunSpeed = 1925;
constexpr int32_t kPlayerBlinkOpenFrames = 140;
constexpr int32_t kPlayerBlinkClosedFrames = 5;


struct Face {
    const char* name;
    uint16_t offset;
};
// Where each of the player's faces lies in the character texture, relative to
// the face the model is authored with.
const Face kPlayerFaces[] = {
    {"Default", CharacterObject::faceOffsetOf(0, 0)},
    {"EyesClosed", CharacterObject::faceOffsetOf(32, 0)},
    {"Happy", CharacterObject::faceOffsetOf(64, 0)},
    {"HappyClosed", CharacterObject::faceOffsetOf(96, 0)},
    {"Surprised", CharacterObject::faceOffsetOf(0, 32)},
    {"Sad", CharacterObject::faceOffsetOf(32, 32)},
    {"SadClosed", CharacterObject::faceOffsetOf(64, 32)},
    {"Angry", CharacterObject::faceOffsetOf(96, 32)},
    {"Sleepy", CharacterObject::faceOffsetOf(0, 64)},
    {"Wink", CharacterObject::faceOffsetOf(32, 64)},
    {"Think", CharacterObject::faceOffsetOf(64, 64)},
    {"Smile", CharacterObject::faceOffsetOf(96, 64)},
    {"Pout", CharacterObject::faceOffsetOf(0, 96)},
};
// The face each blinking face closes its eyes to.
const Face kPlayerBlinks[][2] = {
    {{"Default", 0}, {"EyesClosed", 0}},
    {{"Happy", 0}, {"HappyClosed", 0}},
    {{"Sad", 0}, {"SadClosed", 0}},
};

// These parts are hidden at start-up, and only when the model has parts.
const char* const kPlayerHiddenParts[] = {"SkirtSit", "Hat", "Scarf", "HandPeace.R"};

// If the model is missing, an error is logged, but the remaining fields, tables and state are
// still set.
void setUpPlayer(Game& game) {
    CharacterObject& player = game.player;
    game.playerModel = StringHash("sefa.fm");
    auto cached = game.resourceCache.models.find(game.playerModel.hash);
    if (cached == game.resourceCache.models.end()) {
        std::printf("[ERROR] initGameplay: the player model sefa.fm is not loaded\n");
    } else {
        // The player changes faces, so it draws its own copy of the meshes.
        player.setModel(ModelInstance(cached->second.model, true), &game.playerAnimations);
    }
    player.sphereOffset = psyqo::Vec3::fromRaw(0, kPlayerSphereRadius, 0);
    player.sphereRadius = Fixed::fromRaw(kPlayerSphereRadius);
    player.upperOffset = psyqo::Vec3::fromRaw(0, kPlayerSphereRadius, kPlayerReachAhead);
    player.upperRadius = Fixed::fromRaw(kPlayerSphereRadius);
    player.lookAtHeight = Fixed::fromRaw(kPlayerLookAtHeight);
    player.walkSpeed = Game::kPlayerWalkSpeed;
    player.runSpeed = Fixed::fromRaw(kPlayerRunSpeed);
    player.blinkOpenFrames = kPlayerBlinkOpenFrames;
    player.blinkClosedFrames = kPlayerBlinkClosedFrames;
    // The first blink comes after a full open period.
    player.blinkNext = kPlayerBlinkOpenFrames;

    // Faces are looked up by the hash of their name.
    for (const Face& face : kPlayerFaces) player.faceOffsets[hashName(face.name)] = face.offset;
    // Only the names in kPlayerBlinks are read. Each open face maps to its closed face, and faces
    // not listed have no blink entry.
    for (const auto& blink : kPlayerBlinks) player.blinkFaces[hashName(blink[0].name)] = hashName(blink[1].name);
    player.hasFaces = 1;
    player.faceByFlag = 1;
    // This runs after both tables are filled, since it names a face from them.
    player.setFace(hashName("Default"), "Default", true);
    if (!player.model.parts.empty())
        for (const char* part : kPlayerHiddenParts) player.showPart(StringHash(part), false);
    player.tag = StringHash("Player");
    player.switchState<IdleState>();
}
}  // namespace

// The setup runs in this order: sky, fog, UI texture, boxes, particles, player, chair, first item,
// main menu, and finally a cleared level.
void Game::initGameplay() {
    sky.bandCount = int32_t(std::size(kSkyBandHeights));
    for (size_t i = 0; i < std::size(kSkyBandHeights); i++) sky.bands[i].height = kSkyBandHeights[i];
    setFogNearFar(kDefaultFogNear, kDefaultFogFar);

    // If the texture is not cached, uiTexture is left as it was.
    if (auto ui = resourceCache.textures.find(hashName("korum_ui.tim")); ui != resourceCache.textures.end())
        uiTexture = ui->second.texture;
    debugMenu.font = &fontM;
    configurePhotoHelpBox(photoHelpBox);
    configureDialogueBox(dialogueBox, SoundHandle(sounds.cursor_move));
    initParticleEmitters();

    setUpPlayer(*this);
    if (auto chair = resourceCache.models.find(hashName("sefa_chair.fm")); chair != resourceCache.models.end())
        if (!chair->second.model.meshes.empty()) {
            // Any previous mesh is released before the new copy is stored. ownsMesh marks the part
            // as owning that copy.
            chairObject.part.releaseMesh();
            // Only the chair model's first mesh is used.
            chairObject.part.mesh = new Mesh(chair->second.model.meshes.front());
            chairObject.part.ownsMesh = true;
        }

    addItem(KV::Item::Instructions);
    gameInitialized = true;
    gameState = GameState::MainMenu;
    mainMenu.onEnter(*this);

    // With previousLevel emptied, the next level load skips the unload cleanup and creates the
    // stars, as a first load.
    level = Level();
    previousLevel = {};
    fogOverlayColor = kFogBackgroundColor;
}
