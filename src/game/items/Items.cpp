// The items the player owns and wears: collecting, equipping and taking off
// effects, swapping the player's model, the item menu's choice and the
// refusal sound the game answers "no" with.
#include <game/Game.h>

#include <engine/core/Random.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>

#include <EASTL/algorithm.h>

namespace {

// r of the shared generator at or above this plays "muri": 682 in 4096.
constexpr uint32_t kMuriThreshold = 3414;

constexpr StringHash kSnowmanModel = "sefa_snowman.fm";

// Parts of the plain model that only cutscenes and items show.
const StringHash kPlainHiddenParts[] = {"SkirtSit", "Hat", "Scarf", "HandPeace.R"};

void hidePart(CharacterObject& character, StringHash name) {
    for (ModelPart& part : character.model.parts)
        if (part.mesh && part.mesh->name.hash == name.hash) part.enabled = false;
}

}  // namespace

void Game::addItem(KV::Item item) {
    ownedItemSet.insert(item);
    ownedItems.insert(ownedItems.begin(), item);
}

void Game::removeItem(KV::Item item) {
    ownedItemSet.erase(item);
    ownedItems.erase(eastl::remove_if(ownedItems.begin(), ownedItems.end(), [item](KV::Item i) { return i == item; }),
                     ownedItems.end());
}

void Game::setPlayerModel(StringHash model) {
    auto cached = resourceCache.models.find(model.hash);
    if (cached == resourceCache.models.end()) return;
    playerModel = model;
    // The player gets its own copy of the meshes: the cache keeps its model,
    // and what the player wore before (its own copies) goes with the swap.
    player.setModel(ModelInstance(cached->second.model, true), player.animator.animations);
    if (model.hash == kPlayerPlainModel.hash)
        for (StringHash part : kPlainHiddenParts) hidePart(player, part);
    player.animator.poseDirty = 1;
}

Fixed Game::walkSpeedInForm(Fixed plainSpeed) const {
    return playerTransformed ? Fixed::fromRaw(plainSpeed.raw() / 2) : plainSpeed;
}

void Game::enterSnowmanForm() {
    if (playerTransformed) return;
    playerTransformed = true;
    player.walkSpeed = walkSpeedInForm(player.walkSpeed);
    setPlayerModel(kSnowmanModel);
}

// Equipping or taking off an effect while in the snowman form first leaves
// the form: the form's model, flag and halved speed would otherwise outlive
// the hat it needs, or sit under another effect's model. The speed doubles
// back from the halved one rather than resetting, so a speed a cutscene left
// a unit short stays as it was.
void Game::leaveSnowmanForm() {
    if (!playerTransformed) return;
    playerTransformed = false;
    player.walkSpeed = player.walkSpeed * 2;
    setPlayerModel(kPlayerPlainModel);
}

void Game::playRefuseSound() {
    const uint32_t r = nextRandom();
    const SoundHandle sound = SoundHandle(r >= kMuriThreshold ? sounds.muri : sounds.cursor_error);
    playSFX(sound, 0, kFullVolume, false);
}
