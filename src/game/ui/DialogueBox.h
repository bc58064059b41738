// The dialogue and choice box: a framed text that types itself out and waits
// for Cross; used by the cutscenes, the level scripts and the photo caption.
// Bytes of the text below 32 are control codes (colours, wave, rainbow,
// pause, second font, new line) or button icons; see drawDialogueFrame.
#pragma once

#include <engine/draw2d/Font.h>
#include <engine/vram/TextureInfo.h>
#include <pc/Audio/SoundRegistry.h>

#include <EASTL/string.h>

#include <cstdint>

// A frame counter that fires every `interval` steps.
struct FrameTimer {
    int32_t counter = 0;
    // Fired in the last step.
    bool fired = false;
    int32_t interval = 1;

    // Counts one frame; true when the counter reached the interval (it is
    // then back at 0).
    bool step();
    void reset() {
        counter = 0;
        fired = false;
    }
};

// An offset that bobs one step per firing of its timer between -range and
// +range.
struct Bob {
    FrameTimer timer;
    int32_t offset = 0;
    int32_t range = 1;
    bool rising = true;

    void step();
};

struct DialogueBox {
    // A border piece of the box in the UI texture.
    struct Corner {
        uint16_t u = 0;
        uint16_t v = 0;
        int16_t w = 0;
        int16_t h = 0;
    };
    enum CornerIndex { TopLeft, TopRight, BottomLeft, BottomRight };

    bool frameVisible = true;
    bool decorated = true;
    bool showArrow = true;
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
    // Text origin inside the rectangle.
    int16_t textX = 0;
    int16_t textY = 0;
    int16_t choiceX = 32;
    // Shown and typing.
    bool open = false;
    // Cross confirmed the complete text.
    bool closed = false;
    bool fixedColorEnabled = false;
    uint32_t fixedColor = 0;
    // Played when the choice moves.
    SoundHandle cursorSound = 0;
    Corner corners[4];
    bool semiTransparentBackground = true;
    // Reacts to the pad; the arrow needs it too.
    bool active = true;
    eastl::string text;
    // Characters revealed so far.
    int32_t typedCount = 0;
    // Set by each draw: every character was drawn.
    bool textComplete = false;
    // 0: the font's line height.
    int32_t lineHeight = 0;
    // Frames per revealed character.
    FrameTimer typing{0, false, 2};
    Bob arrowBob{{0, false, 4}, 0, 2, true};
    int16_t arrowInsetX = 14;
    int16_t arrowInsetY = 10;
    FrameTimer wave{0, false, 5};
    int32_t wavePhase = 0;
    int32_t wavePeriod = 5;
    int32_t waveOffsets[6] = {-2, -1, 0, 1, 0, -1};
    // Frames a pause code holds the typing.
    FrameTimer pause{0, false, 10};
    bool paused = false;
    eastl::string choiceTexts[2];
    // Written by each draw: where the two choice lines are (x low, y high).
    uint32_t choicePositions[2] = {0, 0};
    // A disabled choice can still be chosen; it is drawn grey.
    bool choiceEnabled[2] = {false, false};
    bool choiceMode = false;
    int32_t selectedChoice = 0;
    Bob choiceBob{{0, false, 8}, 0, 1, true};
    // Auto-repeat of a held Up or Down.
    FrameTimer repeat{0, false, 15};

    // Shows a text from its start: typing from nothing, no choice.
    void say(const eastl::string& newText);
    // The same with a two-line choice, the first one selected.
    void ask(const eastl::string& newText, const eastl::string& choiceA, const eastl::string& choiceB);

    // The pad, once per frame while a cutscene runs: Cross reveals the whole
    // text, or closes a complete one; Up and Down move the choice.
    void update();
    // Typing, pauses and the bobbing of the arrow, the wave and the cursor;
    // once per frame while open.
    void updateTimers();
};

// The cutscene box at the bottom of the screen.
void configureDialogueBox(DialogueBox& box, SoundHandle cursorSound);
// The photo mode's list of controls, shown whole and never typed.
void configurePhotoHelpBox(DialogueBox& box);

// Draws the box from the current frame's arena: background, border, the
// arrow or the choice once the text is complete, and the typed text. Also
// updates textComplete, the pause and choicePositions.
void drawDialogueFrame(DialogueBox& box, const Font& firstFont, const Font& secondFont, const TextureInfo& uiTexture);
