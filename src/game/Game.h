// The game: the one object that holds the whole game state, on top of the PC
// host. It is a table of state grouped by concern; its methods are defined in
// the files of their concern (game/flow, game/render, game/player, ...).
#pragma once

#include "GameState.h"
#include "LevelScript.h"
#include <game/camera/CameraPose.h>
#include <game/camera/FollowCamera.h>
#include <game/camera/PhotoMode.h>
#include <game/flow/KalimbaScreen.h>
#include <game/flow/LevelMusic.h>
#include <game/items/Item.h>
#include <game/overlays/BedCountdown.h>
#include <game/overlays/CaptureEffect.h>
#include <game/overlays/IrisMask.h>
#include <game/overlays/ItemGetIcon.h>
#include <game/overlays/Notification.h>
#include <game/overlays/ScreenFade.h>
#include <game/overlays/SparkleRing.h>
#include <game/particles/Particle.h>
#include <game/render/Sky.h>
#include <game/screens/KVMainMenuScreen.h>
#include <game/screens/MiniGamePrompt.h>
#include <game/screens/PauseMenu.h>
#include <game/screens/ZiboScreen.h>
#include <game/ui/DialogueBox.h>

#include <characters/character/CharacterObject.h>
#include <engine/core/HashedString.h>
#include <engine/core/StringHash.h>
#include <engine/debug/DebugMenu.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/level/StaticObject.h>
#include <engine/loading/CDLoader.h>
#include <engine/loading/ResourceCache.h>
#include <engine/loading/SongSlot.h>
#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>
#include <engine/model/Animation.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/Camera.h>
#include <engine/vram/TextureInfo.h>
#include <pc/app/PCApplication.h>

#include <EASTL/functional.h>
#include <EASTL/map.h>
#include <EASTL/set.h>
#include <EASTL/string.h>
#include <EASTL/string_view.h>
#include <EASTL/unique_ptr.h>
#include <EASTL/vector.h>

#include <cstdint>

// The sounds the game keeps loaded for the whole run, named by their file
// stems; 0 = not loaded.
struct PersistentSounds {
    int32_t cursor_move = 0;
    int32_t cursor_select = 0;
    int32_t cursor_error = 0;
    int32_t menu_close = 0;
    int32_t instr = 0;
    int32_t go_to_bed = 0;
    int32_t no = 0;
    int32_t dream = 0;
    int32_t teleport_world = 0;
    int32_t step = 0;
    int32_t step_carpet = 0;
    int32_t effect_get = 0;
    int32_t effect_equip = 0;
    int32_t effect_unequip = 0;
    int32_t pinch_cheek = 0;
    int32_t door_open = 0;
    int32_t door_close = 0;
    int32_t door_locked = 0;
    int32_t bed_boing = 0;
    int32_t muri = 0;
    int32_t transform = 0;
    int32_t untransform = 0;
    int32_t lay_egg = 0;
};

// The house's own sounds, queued by its script; 0 = not loaded. They keep
// their handles when the house unloads.
struct HouseSounds {
    int32_t kalimba = 0;
    int32_t tv_on = 0;
    int32_t zibo_instr_music = 0;
    int32_t zibo_console = 0;
};

// The loading screen's own clock: frames since the start of the run and the
// phase of its dots.
struct LoadingScreenState {
    int32_t frame = 0;
    int32_t dots = 0;
};

// An axis-aligned box the player is kept inside.
struct WrapBox {
    bool enabled = false;
    psyqo::Vec3 min;
    psyqo::Vec3 max;
};

class ActionList;
namespace actions {
class ActionListBuilder;
}

// The packet arenas and ordering tables of the two frames in flight.
extern FramePackets gameFramePackets;
// The font the frame draw prints with; set once the fonts are loaded.
extern const Font* defaultFont;

class Game : public PCApplication {
public:
    static constexpr const char* kTitle = "Korum Velsa PS";
    // The time step of every game frame: 1/60 s in 4.12, the fraction dropped.
    static constexpr Fixed kFrameDt = Fixed::fromRaw(68);
    // The player's own walking speed, units per second in 4.12.
    static constexpr Fixed kPlayerWalkSpeed = Fixed::fromRaw(737);
    // The volume of the player's steps: her footsteps, and the chair ride's
    // lift-off and landing.
    static constexpr uint16_t kStepVolume = 3071;

    Game();
    ~Game() override;

    // --- Frame driver and game states (game/flow/FrameDriver.cpp) ---
    void prepare() override;
    void update() override;
    // The frame decision at a given reading of the GPU clock.
    void updateAt(uint32_t now);
    void runFrame();
    void processDebugMenuToggle();
    void processDebugMenuInput(bool openedThisFrame);
    void leavePhotoMode();
    void processStateInput();
    void drawState();

    // --- Gameplay input (game/flow/GameplayInput.cpp) ---
    void processGameplayInput();
    void interactWithTrigger(const Trigger& trigger);
    void turnFollowCamera();
    void moveFirstPerson();
    void moveThirdPerson();

    // --- Loading and kalimba screens (game/flow/LoadingScreen.cpp, KalimbaScreen.cpp) ---
    void drawLoadingScreen();
    void drawKalimbaScreen();

    // --- Per-state updates (game/flow/StateUpdate.cpp) ---
    void updateState(Fixed dt);
    void updateLoading(Fixed dt);
    void updateTransitionStep(Fixed dt);
    // Enters the capture state: the picture shown last shrinks away into
    // coarser and coarser blocks, or (not shrinking) the scene drawn next
    // sharpens out of them.
    void startCaptureEffect(bool shrinking);
    void updateGameplay(Fixed dt);
    void updateNpcs(Fixed dt);
    void updateParticles(Fixed dt);

    // --- Resource loading (game/flow/ResourceLoading.cpp) ---
    // Each entry point throws "Another loading is in progress!" while the
    // loader still holds requests, and changes nothing then.
    void loadPersistentResources();
    void loadPersistentSounds();
    void loadNewLevel(StringHash level);
    void finishLevelLoad(StringHash level);
    void reloadLevel();
    void loadNewResources(eastl::function<void()> callback);
    void requireIdleLoader() const;
    void startLoading();
    void replaceLevelScript(StringHash level);
    void evictUnusedTextures();
    void evictUnusedModels();
    void evictUnusedSounds();

    // --- The level's song (game/flow/SongStart.cpp) ---
    // Starts the loaded song from its beginning, at once when its module is
    // built, else at the first frame that finds it built.
    void playLoadedSong();
    // Once a frame: starts the song playLoadedSong() left waiting.
    void startBuiltSong();

    // --- Level transitions, spawning, gameplay start and the player (game/flow, game/player) ---
    void updateLevelTransition();
    void switchLevel(StringHash level, StringHash spawn, bool enterCutscene);
    void teleportToSpawn(StringHash spawn);
    // Ends every playing list and gives back what cutscenes take while they
    // play (control, collision, the capture effect...); leaving the level,
    // the player also gets up from the desk. A switch no list asked for
    // calls it.
    void abandonCutscenes(bool leavingLevel);
    // Places the player at a spawn of the loaded level at once.
    void spawnPlayer(StringHash spawn);
    void spawnCharacter(uint32_t type, const psyqo::Vec3& position, Angle yaw, StringHash tag);
    void initGameplay();
    void updatePlayer(Fixed dt);
    void processTriggers();

    // --- Camera modes (game/camera) ---
    void updateCamera();
    psyqo::Vec3 cameraPositionFor(const psyqo::Vec3& target, Angle pitch, Angle yaw, bool useCurrentRotation) const;
    void setFPSMode(bool on);
    // The projection distance (the GTE's H) and the follow camera's eased
    // copy of it, set together so the follow camera does not ease away from it.
    void setProjectionDistance(int32_t distance);
    void processFreeCameraInput(Fixed dt);
    void playPoseCutscene();

    // --- Frame draw and overlays (game/render, game/overlays) ---
    void render(bool resetArena);
    void renderCharacters();
    void drawOverlays();
    void drawPhotoCaption();
    void drawScreenFade();
    void drawCaptureEffect();

    // --- Particles (game/particles) ---
    void initParticleEmitters();

    // --- Items (game/items) ---
    void addItem(KV::Item item);
    void removeItem(KV::Item item);
    void setPlayerModel(StringHash model);
    void onItemEquipped(KV::Item item);
    void onItemUnequipped(KV::Item item, bool withFlash);
    void onItemSelected(KV::Item item);
    // Drops the Instructions item's pages wherever they are (fading to them,
    // shown, fading back) and gives the player control back: a level switch
    // ends them.
    void abandonInstructionPages();
    void playRefuseSound();
    // The snowman form worn with the hat and scarf where snow falls: its flag,
    // model and halved walk speed change together.
    void enterSnowmanForm();
    void leaveSnowmanForm();
    // What `plainSpeed` is in the player's present form: the snowman walks at
    // half speed (truncated toward zero).
    Fixed walkSpeedInForm(Fixed plainSpeed = kPlayerWalkSpeed) const;

    // --- Item, transform, notification, kalimba, egg and final cutscenes (game/levels/cutscenes) ---
    // "get_item": the icon over the player, then the item's name to confirm.
    void playGetItemCutscene(KV::Item item);
    // "equip_item": equip puts the item on (the worn one comes off first),
    // otherwise takes it off; without restoreControl the caller's next
    // cutscene gives control back.
    void playEquipItemCutscene(KV::Item item, bool equip, bool restoreControl);
    // "transform": around the change into the snowman form and back.
    void playTransformCutscene(bool toSnowman);
    // "notification": the text (copied) typed out and confirmed with Cross;
    // replaces a notice still showing.
    void playNotificationCutscene(eastl::basic_string_view<char> text);
    // "kalimba_enter" from the TV into the kalimba screen; "kalimba_exit"
    // back in front of the TV, which then switches off.
    void playKalimbaEnterCutscene();
    void playKalimbaExitCutscene();
    // "lay_egg": the equipped effect left as its egg where the player stands.
    void playLayEggCutscene();
    // "pickup_egg": the egg's effect received again, the egg flying into her.
    void playPickupEggCutscene(StringHash egg);
    // "final_cutscene": the ending pose and the end-of-demo notice, once.
    void playFinalCutsceneKV();

    // --- Screens: mini-game prompt, debug menu (game/screens) ---
    void processPromptInput();
    void drawPromptPanel();
    void updateDebugMenu();

    // --- Action lists and cutscene framing (game/flow/Cutscenes.cpp) ---
    // The registry of playing lists (characters/actions/PlayingActionLists.h).
    static void playActionList(ActionList&& list);
    static void stopActionList(StringHash name);
    static bool isActionListPlaying(StringHash name);
    void updateActionLists(Fixed dt);
    // Drops every playing list while the game their steps point at is whole.
    static void clearActionLists();
    // The first step of a cutscene that takes the game out of gameplay:
    // everyone idle, the Cutscene state, the letterbox.
    void beginCutscene(actions::ActionListBuilder& builder);
    // Its last step: back to gameplay (unless a level switch is under way),
    // the camera restored from cutsceneReturnPose when asked.
    void endCutscene(actions::ActionListBuilder& builder, bool restoreCamera);

    // --- Cutscenes the frame driver starts ---
    void playInteractObjectCutscene();
    void playGetOutOfBedCutscene();
    void playStandUpCutscene();
    void playSitDownCutscene();
    void playerPinchCheekCutscene();

    // --- Cutscenes the level scripts start (game/levels) ---
    void playGoToBedCutscene();
    // Walks the player to a door and through it to a level and spawn; a door
    // hash of 0 has no object and refuses.
    void playTeleportToWorldCutscene(StringHash door, StringHash doorRotation, StringHash level, StringHash spawn,
                                     bool plainDoor);
    void playRefuseToLeaveCutscene(bool afterLockedSound);

    // --- The console's cutscenes (game/levels/house/cutscenes/ZiboCutscenes.cpp) ---
    // Sits the player down at the console, switching the TV on first when it
    // is off, and hands over to the mini-game. Throws when the level has no
    // camera "TV".
    void playZiboStartCutscene();
    // Leaves the mini-game: the music stopped, the player up, control back.
    void playZiboEndCutscene();

    // ===== State, in construction order =====

    // Items and progress that outlast a level.
    eastl::set<KV::Item> ownedItemSet;
    eastl::map<StringHash, psyqo::Vec3> laidEggs;
    bool finalCutscenePlayed = false;

    // Loading.
    ResourceCache resourceCache;
    CDLoader cdLoader;

    // Game flow.
    GameState gameState = GameState::None;
    // The state the log last named ("Game state: ..."); each game's log
    // starts with its own first state.
    GameState loggedGameState = GameState::None;
    // Never written; only dumped by the debug menu.
    uint8_t saveData[16] = {};
    bool gameInitialized = false;

    // The level and its script.
    Level level;
    StringHash previousLevel;
    StringHash pendingLevel;
    StringHash pendingSpawn;
    eastl::unique_ptr<LevelScript> levelScript;
    // Makes each loaded level's script; the program installs the one that
    // knows the levels' own scripts.
    LevelScriptFactory levelScriptFactory = createPlainLevelScript;

    // The player, the NPCs and interaction.
    CharacterObject player;
    bool jumpRequested = false;
    Fixed coyoteTime;
    eastl::vector<CharacterObject> characters;
    int32_t targetedNpc = -1;
    int32_t currentInteractionTrigger = -1;
    bool interactionAllowed = false;

    // Camera.
    Camera camera;
    FollowCamera followCamera;
    bool firstPersonActive = false;
    CameraPose firstPersonReturnPose;
    // The pose a cutscene that ends with endCutscene(restoreCamera) returns to.
    CameraPose cutsceneReturnPose;

    // Level transition.
    LevelTransitionState levelTransitionState = LevelTransitionState::WaitFadeOut;
    bool enterCutsceneAfterTransition = false;
    bool skipFadeInWait = false;
    bool sameLevelTeleport = false;
    bool playDoorCloseSound = false;
    eastl::function<void()> afterTeleport;

    // UI.
    TextureInfo uiTexture;
    DialogueBox dialogueBox;
    DialogueBox photoHelpBox;

    // Screen effects.
    int32_t letterboxHeight = -1;
    bool letterboxGrowing = false;
    ScreenFade screenFade;
    int32_t flashLevel = 0;

    // Debugging and control.
    bool debugOverlayEnabled = false;
    bool freeCameraActive = false;
    // The camera angles the free camera started from.
    Angle freeCameraReturnPitch = 0;
    Angle freeCameraReturnYaw = 0;
    bool collisionEnabled = true;
    bool playerControl = true;
    DebugMenu debugMenu;
    bool debugMenuToggled = false;

    // Frame clock: microseconds of the GPU emulation's clock.
    uint32_t clockLast = 0;
    uint32_t clockNow = 0;
    Fixed frameDt = kFrameDt;

    // Fonts; `font` owns the texture all four share.
    Font fontM;
    Font font;
    Font fontI;
    Font fontH;

    // Follows the seated player; a copy of the cached "sefa_chair.fm".
    StaticObject chairObject;

    // Persistent data.
    PersistentSounds sounds;
    HouseSounds houseSounds;
    eastl::vector<Animation> playerAnimations;
    eastl::vector<Animation> toriAnimations;
    // No file is ever read into it.
    eastl::vector<Animation> extraAnimations;
    SongSlot loadedSong;
    bool initialLoadPending = true;
    bool initialLoadDone = false;
    // Level id hash -> level file.
    eastl::map<uint32_t, eastl::string> levelFileNames;

    // Screens.
    PauseMenu pauseMenu;
    KVMainMenuScreen mainMenu;
    bool showLoadingScreen = true;
    LoadingScreenState loadingScreen;

    LevelMusic music;

    // Particles.
    eastl::vector<ParticleEmitter> emitters;
    ParticleEmitter snowEmitter;
    eastl::vector<Particle> particles;
    eastl::vector<ParticleType> particleTypes;

    // Sky, stars and screen tints.
    Sky sky;

    // Resources of the next load.
    Fixed loadingTime;
    eastl::vector<HashedString> pendingTextures;
    eastl::vector<HashedString> pendingModels;
    eastl::vector<HashedString> pendingSounds;
    eastl::string pendingSong;
    bool levelStarted = false;

    CaptureEffect capture;

    // Completion callback of the last loadNewResources.
    eastl::function<void()> resourcesLoadedCallback;

    // Mini-game and its prompt.
    MiniGamePrompt prompt;
    ZiboScreen ziboScreen;

    // House and bedtime.
    bool isDreaming = false;
    bool onChairItem = false;
    bool holdingGamepad = false;
    // Where the "Gamepad" object stood before the player picked it up.
    psyqo::Vec3 gamepadRestPosition;
    bool playerTransformed = false;
    bool headTurnedOnWake = false;
    bool canGetOutOfBed = false;
    BedCountdown bedCountdown;
    int32_t dreamVoice = -1;
    // Wake-ups since the program started; every 64th, from the fourth, turns
    // the player's head.
    uint32_t wakeCount = 0;
    // Dream switch-ons of the house TV since the program started: the
    // second always shows the last frame, the fourth the frame or the
    // kalimba picture; after that, chance decides.
    uint32_t tvTurnOnCount = 0;
    bool tvFirstRun = true;
    // The house's neon door blinks on through visits to the house: the time
    // left until its next toggle (0.2 s apart) and which of its two leaves
    // shows (true: the second).
    int32_t neonBlinkTimer = 819;
    bool neonBlinkPhase = false;

    // Overlays.
    ItemGetIcon itemGetIcon;
    Notification notification;

    // Items.
    // Newest first: the item menu's order.
    eastl::vector<KV::Item> ownedItems;
    KV::Item equippedItem = KV::Item::Chair;

    SparkleRing sparkleRing;
    int32_t cursorFrame = 0;
    Fixed cursorFrameTimer;
    Fixed chairSleepTime;

    KalimbaScreen kalimba;

    PhotoMode photoMode;

    StringHash playerModel;
    StringHash pendingEgg;
    Fixed groundTime;
    Iris iris;
    WrapBox wrapBox;
};
