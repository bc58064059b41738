// The house's script: the hub level "korum". It sets the rooms up at each
// start (blanket, lamp, TV, the world doors' colours, the dream look, the
// laid eggs, the chair), gives each room zone its fog, sky and tints, reacts
// to Cross at the bed, the TV, the console, the desk and the doors, bounces
// the player on the bed, blinks the neon door, steers the desk chair and
// starts the final cutscene. It also owns the TV: its brightness, picture and
// the frame it shows in a dream.
#pragma once

#include <game/LevelScript.h>

#include <cstdint>

class SefaHouseLevelScript : public LevelScript {
public:
    using LevelScript::LevelScript;

    // The current script when it is the house's; null in any other level (the
    // debug menu can start a house cutscene anywhere).
    static SefaHouseLevelScript* of(Game& game);

    void onLevelStart() override;
    void onLevelUnload() override;
    bool onTriggerInteract(StringHash tag) override;
    bool onTriggerEnter(StringHash tag) override;
    void update(Fixed dt) override;
    void draw() override;
    void onLevelStarted() override;
    void loadResources(Game& owner) override;

    // ---- the TV ----
    // Lights the picture at t (0..4096) and the glow around the set.
    void setTVBrightness(Fixed t);
    // The picture black, the glow hidden, the real screen back.
    void turnTVOff();
    // Scrolls the picture quads to image 0..3; the image shown already is
    // left alone.
    void setTVImage(int32_t image);

    // The dream house: the TV off on the dream picture, the console gone.
    void showDreamLook();

    // ---- cutscenes the house starts ----
    // "turn_tv": switches the TV on or off; in a dream it may tune it to the
    // last frame or to the kalimba picture.
    void playTurnTVCutscene(bool on);
    // The desk chair: "sit_at_desk", "get_off_chair", "chair_effect" and
    // "chair_effect_stop".
    void playSitAtChairCutscene();
    void playChairLeaveCutscene();
    void playChairEffectCutscene();
    void playExitChairRideCutscene();

    // The TV's light halo as switching the TV leaves it (1.0 off, 2.0 on);
    // from the next update on the halo is full size seen from the side and
    // hidden while the camera faces the set, whatever the TV's state.
    void setTVLight(Fixed size);

    // The "TVScreenFake" object shows the frame displayed last.
    bool tvShowsFrame = false;
    bool tvOn = false;
    // Texel offset currently applied to the picture quads.
    int32_t tvImageOffsetU = 0;
    int32_t tvImageOffsetV = 0;
    // 0 the picture of the level file, 1 (32, 0), 2 (0, 24), 3 (32, 24).
    int32_t tvImage = 0;

    // The halo's colour word, on and off.
    static constexpr uint32_t kTVLightColour = 0x80;

private:
    // The glow volume's file colours are stored at half intensity.
    void brightenTVGlow();
    void updateTVLight();
    // Cross at the console: the mini-game's prompt.
    void useConsole();
    void bounceOnBed();
    void blinkNeonDoor(Fixed dt);
    // While seated at the desk: the d-pad turns the chair, Cross leaves it
    // or tries the desk.
    void steerDeskChair();
};
