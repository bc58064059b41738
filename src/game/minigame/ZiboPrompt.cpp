// The console's yes/no prompt: Up and Down move the choice, Cross takes it.
// Playing starts the cutscene that sits the player down at the console;
// either way the instruction music fades out and gameplay resumes.
#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <game/screens/MenuSound.h>

#include <pc/input/PadManager.h>

namespace {

using Pad = PadManager;

// The sliding legend starts 8 pixels right and slides in when "play" is
// chosen, and slides out to the left for "do not play".
constexpr Fixed kSlideStart = Fixed::fromInt(8);
constexpr uint16_t kMusicFadeTime = 4096;
const StringHash kMusicOut = "zibo_prompt_music";

// The instruction music loops: faded to silence it would hold its voice
// until the next level load, one voice more at every visit to the console.
// It is stopped once its fade is over.
void fadeOutPromptMusic(Game& game) {
    MiniGamePrompt& prompt = game.prompt;
    if (Game::isActionListPlaying(kMusicOut)) {
        Game::stopActionList(kMusicOut);
        stopVoice(prompt.fadingVoice);
    }
    setVoiceFade(prompt.musicVoice, false, 0, kFullVolume, kMusicFadeTime);
    prompt.fadingVoice = -1;
    if (prompt.musicVoice < 0 || prompt.musicVoice >= kVoiceCount) return;
    prompt.fadingVoice = prompt.musicVoice;
    const int32_t voice = prompt.musicVoice;
    const int32_t sound = voiceSoundIds[size_t(voice)];
    actions::ActionListBuilder builder(game, kMusicOut);
    builder.delay(Fixed::fromRaw(kMusicFadeTime));
    builder.doFunc([&prompt, voice, sound] {
        // Unless the voice went to another sound meanwhile.
        if (voiceSoundIds[size_t(voice)] == sound) stopVoice(voice);
        prompt.fadingVoice = -1;
    });
    Game::playActionList(builder.takeList());
}

}  // namespace

void Game::processPromptInput() {
    const bool wasDeclining = prompt.choice != 0;
    // Up and Down both toggle, so pressing them together changes nothing.
    if (Pad::wasButtonPressed(Pad::Up)) prompt.choice = prompt.choice == 0 ? 1 : 0;
    if (Pad::wasButtonPressed(Pad::Down)) prompt.choice = prompt.choice == 0 ? 1 : 0;

    if (Pad::wasButtonPressed(Pad::Cross)) {
        fadeOutPromptMusic(*this);
        playMenuSound(sounds.cursor_select);
        gameState = GameState::Gameplay;
        if (prompt.choice == 0) playZiboStartCutscene();
        return;
    }
    if (wasDeclining == (prompt.choice != 0)) return;
    playMenuSound(sounds.cursor_move);
    if (prompt.choice == 0) {
        prompt.slide = kSlideStart;
        prompt.slideMode = 0;
    } else {
        prompt.slide = Fixed();
        prompt.slideMode = 2;
    }
}
