// The spine of the game: preparation, the decision whether a game frame
// runs, and the fixed order of one frame's work.
#include <game/Game.h>

#include <engine/core/StringHash.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/GteLoad.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/input/PadManager.h>

#include <cstdio>
#include <iterator>

namespace {

// Names the debug menu and the dumps print instead of bare hashes.
constexpr const char* kDebugNames[] = {
    "Walk", "Run", "Idle", "Think", "TEST_LEVEL", "PARK", "CAT_HOUSE", "CITY", "Default", "DEBUG", "HouseNPC", "PS",
    "Room", "Balcony", "COMPLETED_THE_DEMO", "DOOR_CLOSED_STRING", "DOOR_LOCKED_STRING", "HACKER_STRING",
    "ITEM_DESC_HAT_AND_SCARF", "ITEM_DESC_INSTRUCTIONS", "ITEM_DESC_YUKI_ONNA", "ITEM_NAME_HAT_AND_SCARF",
    "ITEM_NAME_INSTRUCTIONS", "ITEM_NAME_YUKI_ONNA", "MENU_DIARY", "MENU_EFFECTS", "MENU_SEFALUNE",
    "MENU_PHOTO_MODE", "MENU_QUIT", "MENU_START", "NOTHING_HAPPENED", "NOTHING_HAPPENED_STRING",
    "NOT_AVAILABLE_IN_THE_DEMO", "SAVING_NOT_SUPPORTED",
    // Trigger and NPC tags of the levels, read from files without their
    // text: the log names what the player comes into reach of.
    "Bed", "TV", "ZIBO", "Table", "SceneBedroom", "Carpet", "SceneNexus", "SceneBalcony", "Toilet", "HatScarf",
    "LockedDoor", "PinkSea", "IglooExit", "IglooEnter0", "IglooEnter1", "IglooEnter2", "IglooEnter3", "IglooEnter4",
    "IglooEnter5", "IglooEnter6", "Mafu", "Kama", "Yuki", "Tori"};

using Pad = PadManager;

// By GameState's numbers; 7 is never entered.
constexpr const char* kGameStateNames[] = {"None",      "Gameplay",      "Cutscene", "LevelTransition",
                                           "Loading",   "MainMenu",      "PauseMenu", "?",
                                           "CaptureEffect", "ZiboGame", "ZiboPrompt", "Kalimba"};

// A change of state shows in the log once, at the end of the frame that made
// it: a run is followed (and a script steered) by them.
void logStateChange(GameState& logged, GameState state) {
    if (state == logged) return;
    logged = state;
    const auto index = size_t(state);
    std::printf("Game state: %s\n", index < std::size(kGameStateNames) ? kGameStateNames[index] : "?");
}

bool stickCentred(const Pad::Stick& stick) { return stick.first.raw() == 0 && stick.second.raw() == 0; }

}  // namespace

void Game::prepare() {
    cdLoader.resourceCache = &resourceCache;
    cdLoader.vramManager = &vramManager;
    gpu = &psxGpu;
    vramManager.gpu = &psxGpu;
    framePackets = &gameFramePackets;
    std::printf("[ALLOC] heap at start: %d\n", 0);

    for (const char* name : kDebugNames) StringHash::registerName(StringHash(hashName(name)), name);

    gteSetGameScreen();

    PadManager::actionMapping = &actionMapping;
    ::audioManager = &audioManager;
    ::trackerMusicPlayer = &trackerMusicPlayer;

    setWindowTitle(kTitle);
    gameState = GameState::Loading;

    eastl::function<void()> afterLayout = [this] {
        initialLoadPending = true;
        initialLoadDone = false;
        loadPersistentResources();
    };
    cdLoader.loadLayout(afterLayout);
}

void Game::update() {
    releaseFinishedVoices();
    updateAt(psxGpu.now());
}

void Game::updateAt(uint32_t now) {
    clockNow = now;
    // The clock is 32 bits of microseconds and wraps after about 71 minutes;
    // the difference, taken as signed, still says whether it moved on.
    const bool advanced = int32_t(clockNow - clockLast) > 0;
    if (!advanced || psxGpu.frameCounter == 0) {
        clockLast = clockNow;
        return;
    }
    runFrame();
}

void Game::runFrame() {
    startBuiltSong();
    // A jump is asked for by this frame's gameplay input or not at all.
    jumpRequested = false;

    const bool wasOpen = debugMenu.open;
    processDebugMenuToggle();
    const bool openedThisFrame = debugMenu.open && !wasOpen;
    // The debug menu's buttons are the menu's alone: for the rest of the
    // frame the game, the level script and the free camera see a pad nobody
    // touches (a Cross that picks a level must not also start a cutscene).
    struct PadMute {
        explicit PadMute(bool on) { Pad::muted = on; }
        ~PadMute() { Pad::muted = false; }
    };
    if (debugMenu.open) processDebugMenuInput(openedThisFrame);
    const PadMute mute(debugMenu.open || debugMenuToggled);
    if (gameState != GameState::ZiboGame && Pad::wasButtonPressed(Pad::Select)) {
        if (photoMode.active) {
            photoMode.captionShown = !photoMode.captionShown;
        } else if (!gameInitialized) {
            freeCameraActive = !freeCameraActive;
            if (freeCameraActive) {
                freeCameraReturnPitch = camera.pitch;
                freeCameraReturnYaw = camera.yaw;
            } else {
                followCamera.pitch = freeCameraReturnPitch;
                followCamera.yaw = freeCameraReturnYaw;
            }
        }
    }

    if (freeCameraActive) processFreeCameraInput(frameDt);
    // The Start that leaves photo mode reopens the pause menu; the menu must
    // not take the same press as its own Start and close again at once.
    const bool leftPhotoMode = photoMode.active && Pad::wasButtonPressed(Pad::Start);
    if (leftPhotoMode) leavePhotoMode();

    if (!freeCameraActive && !leftPhotoMode && !debugMenu.open && !debugMenuToggled) processStateInput();

    updateState(frameDt);

    releaseFinishedVoices();
    updateVoiceFades(frameDt.raw());

    if (!player.model.joints.empty()) player.evaluatePose();
    for (CharacterObject& character : characters)
        if (character.active && !character.model.joints.empty()) character.evaluatePose();

    updateActionLists(frameDt);
    updateCamera();
    drawState();
    updateDebugMenu();

    debugMenuToggled = false;
    clockLast = clockNow;
    logStateChange(loggedGameState, gameState);
}

void Game::processDebugMenuToggle() {
    if (!stickCentred(Pad::getLeftStick())) return;
    const bool chord = (Pad::isButtonHeld(Pad::Square) && Pad::wasButtonPressed(Pad::Triangle)) ||
                       (Pad::wasButtonPressed(Pad::Square) && Pad::isButtonHeld(Pad::Triangle));
    if (!chord) return;
    if (gameInitialized && !Pad::isButtonHeld(Pad::L2)) return;

    if (playerControl) player.goToIdle();
    debugMenu.open = !debugMenu.open;
    debugMenuToggled = true;
    if (!debugMenu.open) return;
    debugMenu.page = 0;
    debugMenu.cursor = 0;
}

void Game::processDebugMenuInput(bool openedThisFrame) {
    if (Pad::wasButtonPressed(Pad::Cross) || Pad::wasButtonPressed(Pad::Start)) debugMenu.selectPressed = true;
    if (Pad::wasButtonPressed(Pad::Down)) ++debugMenu.cursor;
    if (Pad::wasButtonPressed(Pad::Up)) --debugMenu.cursor;
    // The Triangle of the chord that opened the menu is not also a Back,
    // which would leave the page the menu has just shown.
    if (!openedThisFrame && Pad::wasButtonPressed(Pad::Triangle)) debugMenu.backPressed = true;
}

void Game::leavePhotoMode() {
    if (isActionListPlaying("pose_enter")) stopActionList("pose_enter");
    playSFXNoReverb(sounds.menu_close, 0, kFullVolume);
    photoMode.active = false;
    freeCameraActive = false;
    const StringHash pose = player.seated ? StringHash("SitChair") : StringHash("Idle");
    player.animator.setAnimation(pose.hash, pose.text, 4096, 0);
    // The player's model is playerModel; modelName is only an NPC's.
    if (playerModel == StringHash("sefa.fm")) player.showPart(StringHash("HandPeace.R"), false);
    player.lookAtActive = 0;
    player.lookAtEnabled = 0;
    gameState = GameState::PauseMenu;
    pauseMenu.page = 0;
    pauseMenu.cursor = 1;
    camera.position = photoMode.returnPose.position;
    camera.pitch = photoMode.returnPose.pitch;
    camera.yaw = photoMode.returnPose.yaw;
}

void Game::processStateInput() {
    switch (gameState) {
    case GameState::Gameplay:
        processGameplayInput();
        break;
    case GameState::Cutscene:
        if (dialogueBox.open) {
            dialogueBox.update();
            if (dialogueBox.closed) playSFX(sounds.menu_close, 0, kFullVolume, true);
        }
        break;
    case GameState::MainMenu:
        mainMenu.handleInput(*this);
        break;
    case GameState::PauseMenu:
        pauseMenu.handleInput(*this);
        break;
    case GameState::ZiboPrompt:
        processPromptInput();
        break;
    case GameState::Kalimba:
        // The screen stays up while the way out fades: a second Cross then
        // is not a second way out.
        if (Pad::wasButtonPressed(Pad::Cross) && !isActionListPlaying("kalimba_exit")) playKalimbaExitCutscene();
        break;
    case GameState::None:
    case GameState::LevelTransition:
    case GameState::Loading:
    case GameState::CaptureEffect:
    case GameState::ZiboGame:
        break;
    }
}

void Game::drawState() {
    switch (gameState) {
    case GameState::Gameplay:
    case GameState::Cutscene:
        render(true);
        break;
    case GameState::LevelTransition:
        if (levelTransitionState == LevelTransitionState::WaitFadeOut ||
            levelTransitionState == LevelTransitionState::WaitFadeIn)
            render(true);
        break;
    case GameState::Loading:
        drawLoadingScreen();
        break;
    case GameState::MainMenu:
        if (cdLoader.queue.empty()) mainMenu.draw(*this);
        break;
    case GameState::PauseMenu:
        pauseMenu.draw(*this);
        break;
    case GameState::CaptureEffect:
        drawCaptureEffect();
        break;
    case GameState::ZiboGame:
        if (ziboScreen.frameCounter <= 9) render(true);
        ziboScreen.draw(*this);
        break;
    case GameState::ZiboPrompt:
        render(true);
        drawPromptPanel();
        break;
    case GameState::Kalimba:
        drawKalimbaScreen();
        break;
    case GameState::None:
        break;
    }
}
