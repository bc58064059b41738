// Putting effects on and taking them off, and the item menu's choice.
#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>


namespace {

constexpr int32_t kFlashTop = 120;

const StringHash kYukiOnnaModel = "sefa_yukionna.fm";
const StringHash kHat = "Hat";
const StringHash kScarf = "Scarf";
const StringHash kFlashList = "flash_test";
const StringHash kInstructionsList = "enter instructions";

// t of the flash (0..4096) as a flash level of 0..120, to the nearest.
int32_t flashLevelOf(Fixed t) {
    // Rounds half away from zero in 64 bits: t raw 100 gives 12000/4096 = 2.93, and (12000 +
    // 2048)/4096 = 3.
    const int64_t v = int64_t(t.raw()) * kFlashTop;
    return int32_t(v >= 0 ? (v + 2048) / 4096 : (v - 2048) / 4096);
}

FlashAction::Params itemFlash() {
    FlashAction::Params p;
    p.numFlashes = 2;
    // Two flashes, with the timings that both equipping and taking off the yuki-onna effect use.
    p.lerpTime = Fixed::fromRaw(205);
    p.offTime = Fixed::fromRaw(205);
    p.onTime = Fixed::fromRaw(328);
    return p;
}

}  // namespace

// Any snowman form ends first; only HatAndScarf and YukiOnna change the player here, other items
// are just recorded as equipped.
void Game::onItemEquipped(KV::Item item) {
    leaveSnowmanForm();
    equippedItem = item;
    if (item == KV::Item::HatAndScarf) {
        player.showPart(kHat, true);
        player.showPart(kScarf, true);
    } else if (item == KV::Item::YukiOnna) {
        setPlayerModel(kYukiOnnaModel);
        actions::ActionListBuilder builder(*this, kFlashList);
        builder.doFunc([this] { snowEmitter.enabled = true; });
        builder.flash([this](Fixed t) { flashLevel = flashLevelOf(t); }, itemFlash());
        // A running flash list of the same name is stopped first, so only the new one writes
        // flashLevel.
        if (isActionListPlaying(kFlashList)) stopActionList(kFlashList);
        playActionList(builder.takeList());
    }
}

void Game::onItemUnequipped(KV::Item item, bool withFlash) {
    leaveSnowmanForm();
    // Whatever item is passed, the equipped one falls back to Chair.
    equippedItem = KV::Item::Chair;
    if (item == KV::Item::HatAndScarf) {
        player.showPart(kHat, false);
        player.showPart(kScarf, false);
    } else if (item == KV::Item::YukiOnna) {
        setPlayerModel(kPlayerPlainModel);
        // Without the flash only the model changes back; the snow emitter keeps its state.
        if (!withFlash) return;
        actions::ActionListBuilder builder(*this, kFlashList);
        builder.doFunc([this] {
            snowEmitter.enabled = false;
            // Clearing the particles along with the emitter removes the snow that is already
            // falling.
            particles.clear();
        });
        builder.flash([this](Fixed t) { flashLevel = flashLevelOf(t); }, itemFlash());
        if (isActionListPlaying(kFlashList)) stopActionList(kFlashList);
        playActionList(builder.takeList());
    }
}

// Does nothing unless the instructions fade-out plays, the fade back to gameplay plays, or the
// pages show in the main menu; otherwise the menu returns to its title with no dissolve pending.
void Game::abandonInstructionPages() {
    const bool fadingOut = isActionListPlaying(kInstructionsList);
    const bool fadingBack = isActionListPlaying(StringHash(KVMainMenuScreen::kReturnToGameplayList));
    const bool shown = gameState == GameState::MainMenu && mainMenu.instructionsOnly;
    if (!fadingOut && !fadingBack && !shown) return;
    // Left playing, the fade-out's last step would put the pages over the
    // switch, and the fade-back would fight the transition's own fade.
    if (fadingOut) stopActionList(kInstructionsList);
    if (fadingBack) stopActionList(StringHash(KVMainMenuScreen::kReturnToGameplayList));
    mainMenu.instructionsOnly = false;
    mainMenu.state = KVMainMenuScreen::Title;
    mainMenu.dissolving = false;
    mainMenu.dissolveCells.clear();
    // Only the pages' end gives control back, and they will not end now.
    playerControl = true;
}

// Instructions open at any time through a fade to the main menu; other items need isDreaming, else
// the refusal sound plays, and choosing the equipped item takes it off.
void Game::onItemSelected(KV::Item item) {
    if (item == KV::Item::Instructions) {
        actions::ActionListBuilder builder(*this, kInstructionsList);
        builder.doFunc([this] {
            playSFX(SoundHandle(sounds.cursor_select), 0, kFullVolume, false);
            playerControl = false;
            gameState = GameState::Cutscene;
        });
        // Raw 3072 is 0.75 in 4.12.
        builder.screenFadeOut(Fixed::fromRaw(3072));
        builder.doFunc([this] {
            mainMenu.instructionsOnly = true;
            gameState = GameState::MainMenu;
            mainMenu.onEnter(*this);
        });
        playActionList(builder.takeList());
        return;
    }
    if (!isDreaming) {
        playRefuseSound();
        return;
    }
    playSFX(SoundHandle(sounds.cursor_select), 0, kFullVolume, false);
    playEquipItemCutscene(item, item != equippedItem, true);
}

