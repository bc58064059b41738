// The dialogue box stepped frame by frame as the game steps it (pad, timers,
// draw): typing, pauses, waves, colours and icons, the arrow, the choice and
// its sound, and the packets of one whole frame.
#include "UiFixture.h"

#include <RecordingAudioManager.h>

#include <game/ui/DialogueBox.h>

#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/SoundRegistry.h>
#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>
#include <pc/input/PadManager.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Runs the box as the game does, with a real action mapping, a recording audio manager and two
// test fonts.
class DialogueBoxTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // PadManager reads this mapping while the test runs, and TearDown sets it back to nullptr.
        // The voice ids are reset on both sides of each test.
        registerPadActions(mapping);
        PadManager::actionMapping = &mapping;
        voiceSoundIds.fill(-1);
        // The box's cursor sound comes from this registered path, which the choice tests look for
        // in audio.played.
        configureDialogueBox(box, SoundHandle(registerSound("sounds/kv_cursor_move.wav")));
    }
    void TearDown() override {
        PadManager::actionMapping = nullptr;
        voiceSoundIds.fill(-1);
        UiFixture::TearDown();
    }

    // One game frame: the pad with these buttons down, the box's input,
    // its timers and its draw (from a fresh packet list).
    void frame(std::initializer_list<const char*> down = {}) {
        // Input is read before the box's update, as in the game. The timers advance only while the
        // box is open, and every frame ends with a draw.
        mapping.beginFrame();
        for (const char* name : down) mapping.pressAction(mapping.getActionId(name));
        mapping.update(1.0f / 60.0f);
        box.update();
        if (box.open) box.updateTimers();
        draw();
    }
    void draw() {
        // Clears the packet list and the arena so that words() returns only this draw's packets.
        testGpu.head = testGpu.tail = nullptr;
        arena().reset();
        drawDialogueFrame(box, font, secondFont, ui);
    }
    // The text's glyph packets of the last draw.
    std::vector<std::vector<uint32_t>> glyphs() {
        std::vector<std::vector<uint32_t>> out;
        // Takes the packets whose first word has 0x66 in its top byte.
        for (const auto& w : words())
            if (uint8_t(w[0] >> 24) == 0x66) out.push_back(w);
        return out;
    }
    // True if any packet of the last draw has this code in the top byte of its first word.
    bool drew(uint8_t code) {
        for (const auto& w : words())
            if (uint8_t(w[0] >> 24) == code) return true;
        return false;
    }

    ActionMapping mapping;
    RecordingAudioManager audio;
    DialogueBox box;
    Font font = fourGlyphFont();
    Font secondFont = fourGlyphFont(false);
    TextureInfo ui = uiTexture();
};

// One text typed from the start, with the glyph count expected after each frame.
struct TypingCase {
    const char* name;
    std::string text;
    // Glyphs drawn in each frame after the text was set.
    std::vector<size_t> shown;
    // The frame whose draw first finds the text complete.
    size_t completeAt;
};

class Typing : public DialogueBoxTest, public testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, RevealsOneCharacterEveryTwoFramesAndShowsExactlyWhatIsTyped) {
    const TypingCase& c = GetParam();
    box.say(c.text.c_str());
    for (size_t i = 0; i < c.shown.size(); ++i) {
        frame();
        EXPECT_EQ(glyphs().size(), c.shown[i]) << "frame " << i + 1;
        // textComplete must be false before completeAt and true from that frame on.
        EXPECT_EQ(box.textComplete, i + 1 >= c.completeAt) << "frame " << i + 1;
    }
}

// "AB" shows 0 glyphs on frame 1, then 1, 1, 2, 2, and completes on frame 4. In "Pause", A shows
// from frame 2, the hold keeps one glyph through frame 11, the pause glyph shows on frame 12, and
// B on frame 14.
INSTANTIATE_TEST_SUITE_P(
    Texts, Typing,
    testing::Values(TypingCase{"TwoLetters", "AB", {0, 1, 1, 2, 2}, 4},
                    // Colour codes and new lines take no reveal step.
                    TypingCase{"CodesAreFree", "\x01" "A\n\x02" "B\n", {0, 1, 1, 2, 2}, 4},
                    TypingCase{"OnlyCodes", "\x01\x03\x04\n", {0}, 1},
                    // The pause code halts typing for ten frames, then is drawn as a glyph.
                    TypingCase{"Pause", "A\x07" "B", {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3}, 14}),
    [](const auto& info) { return std::string(info.param.name); });

// Cross in the middle of typing shows all five glyphs, including the pause glyph, and ends the
// pause. The released frame that follows makes the next Cross a new press, and that press closes
// the box.
TEST_F(DialogueBoxTest, CrossWhileTypingRevealsEverythingAndTheNextCrossCloses) {
    box.say("AB\x07" "AB");
    frame();
    frame();
    frame({"Cross"});
    EXPECT_EQ(glyphs().size(), 5u);
    EXPECT_FALSE(box.paused);
    EXPECT_TRUE(box.textComplete);
    EXPECT_TRUE(box.open);
    frame();
    frame({"Cross"});
    EXPECT_FALSE(box.open);
    EXPECT_TRUE(box.closed);
}

TEST_F(DialogueBoxTest, ATextSaidWhileAPauseHoldsTheBoxTypesAtOnce) {
    // The pause belongs to the text whose pause code stopped it.
    box.say("A\x07" "B");
    // Frames run until the pause code holds the box, giving up after 20.
    for (int i = 0; i < 20 && !box.paused; ++i) frame();
    ASSERT_TRUE(box.paused);
    box.say("CD");
    EXPECT_FALSE(box.paused);
    frame();
    frame();
    EXPECT_EQ(glyphs().size(), 1u) << "the new text's first letter, not ten frames of pause";
}

TEST_F(DialogueBoxTest, ArrowAppearsFromTheDrawAfterTheTextIsCompleteAndBobs) {
    box.say("A");
    frame();
    frame();
    EXPECT_TRUE(box.textComplete);
    // The draw on the frame that completes the text has no arrow yet.
    EXPECT_FALSE(drew(0x75));
    std::vector<int> ys;
    for (int i = 0; i < 20; ++i) {
        frame();
        for (const auto& w : words())
            if (uint8_t(w[0] >> 24) == 0x75) ys.push_back(gpuprim::yOf(w[1]));
    }
    ASSERT_EQ(ys.size(), 20u);
    // 216 is the resting place; the arrow moves a step every fourth frame.
    const std::vector<int> expected = {216, 216, 216, 217, 217, 217, 217, 218, 218, 218,
                                       218, 217, 217, 217, 217, 216, 216, 216, 216, 215};
    EXPECT_EQ(ys, expected);
    // With active false the box is still open but draws no arrow.
    box.active = false;
    frame();
    EXPECT_FALSE(drew(0x75));
}

TEST_F(DialogueBoxTest, WaveRainbowFontSwitchAndIconsChangeEachGlyph) {
    box.say("\x03" "AB\x03\x04" "AB\x04\x1b\xc8\x08");
    // A count beyond the text length reveals everything, and draw() alone is enough to see it.
    box.typedCount = 100;
    draw();
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 7u);
    // Wave offsets -2 and -1 at phase 0 on the first two glyphs.
    EXPECT_EQ(gpuprim::yOf(g[0][1]), 150 + 2 + 10 - 9 - 2);
    EXPECT_EQ(gpuprim::yOf(g[1][1]), 150 + 2 + 10 - 10 - 1);
    EXPECT_EQ(gpuprim::yOf(g[2][1]), 150 + 2 + 10 - 9);
    // The rainbow colours of glyphs 2 and 3.
    EXPECT_EQ(g[2][0], 0x664343FFu);
    EXPECT_EQ(g[3][0], 0x6650FF32u);
    // The Cross icon takes colour table 27 - 25 of the font; high glyphs keep
    // the font's table; both are drawn neutral.
    EXPECT_EQ(g[4][0], 0x66808080u);
    EXPECT_EQ(g[4][2], texcoord(24, 16, 0x3002));
    EXPECT_EQ(g[5][0], 0x66808080u);
    EXPECT_EQ(g[5][2], texcoord(40, 16, 0x3000));
    // Byte 8 switches to the second font and draws its glyph 8.
    EXPECT_EQ(g[6][2] >> 16, 0x3001u);
}

TEST_F(DialogueBoxTest, WavePhaseStepsEveryFiveFramesAndWrapsAfterThePeriod) {
    box.say("\x03" "A");
    std::vector<int> phases;
    for (int i = 0; i < 32; ++i) {
        // updateTimers() is called without update() or draw(). After i calls the phase is (i / 5)
        // % 6, so for example 5 calls give 1 and 30 calls wrap back to 0.
        box.updateTimers();
        phases.push_back(box.wavePhase);
    }
    std::vector<int> expected;
    for (int i = 1; i <= 32; ++i) expected.push_back((i / 5) % 6);
    EXPECT_EQ(phases, expected);
    // At phase 4, the first glyph's wave offset is 0.
    box.wavePhase = 4;
    box.typedCount = 1;
    draw();
    EXPECT_EQ(gpuprim::yOf(glyphs()[0][1]), 150 + 2 + 10 - 9 + 0);
}

// The packet colour is the low 24 bits after the 0x66 code, and the colour code in the text is
// ignored.
TEST_F(DialogueBoxTest, FixedColourOverridesEveryColourCode) {
    box.say("A\x02" "B");
    box.fixedColorEnabled = true;
    box.fixedColor = 0x123456;
    box.typedCount = 2;
    draw();
    for (const auto& g : glyphs()) EXPECT_EQ(g[0], 0x66123456u);
}

struct ChoiceCase {
    const char* name;
    // Buttons down in each frame once the choice is shown.
    std::vector<std::vector<const char*>> frames;
    int selected;
    size_t sounds;
};

class Choice : public DialogueBoxTest, public testing::WithParamInterface<ChoiceCase> {};

// The two frames complete the one-letter prompt. After that only update() runs, with no timers and
// no draw.
TEST_P(Choice, MovesWithUpAndDownAndPlaysTheCursorSoundEachTime) {
    const ChoiceCase& c = GetParam();
    box.ask("A", "A", "B");
    frame();
    frame();
    ASSERT_TRUE(box.textComplete);
    for (const auto& down : c.frames) {
        mapping.beginFrame();
        for (const char* name : down) mapping.pressAction(mapping.getActionId(name));
        mapping.update(1.0f / 60.0f);
        box.update();
    }
    EXPECT_EQ(box.selectedChoice, c.selected);
    // Each toggle plays the cursor sound once, always from the registered path.
    EXPECT_EQ(audio.played.size(), c.sounds);
    for (const std::string& path : audio.played) EXPECT_EQ(path, "sounds/kv_cursor_move.wav");
}

// The same button held down for the given number of frames.
std::vector<std::vector<const char*>> held(const char* button, int frames) {
    return std::vector<std::vector<const char*>>(size_t(frames), std::vector<const char*>{button});
}

// With two choices, every toggle flips between 0 and 1. Held Down gives one toggle on the press
// and one on frame 16. Held Up for 31 frames toggles on frames 1, 16 and 31, which ends on 1 after
// 3 sounds.
INSTANTIATE_TEST_SUITE_P(
    Moves, Choice,
    testing::Values(ChoiceCase{"Down", {{"Down"}}, 1, 1},
                    ChoiceCase{"UpThenDown", {{"Up"}, {}, {"Down"}}, 0, 2},
                    // Both in one frame toggle twice.
                    ChoiceCase{"UpAndDownTogether", {{"Up", "Down"}}, 0, 2},
                    // One toggle on the press, then one every 15 frames held.
                    ChoiceCase{"HeldFifteenFrames", held("Down", 15), 1, 1},
                    ChoiceCase{"HeldSixteenFrames", held("Down", 16), 0, 2},
                    ChoiceCase{"HeldThirtyOneFrames", held("Up", 31), 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// "AB" needs four frames to complete, so Down on the first frame is ignored without a sound.
TEST_F(DialogueBoxTest, ChoiceIgnoresThePadUntilTheTextIsComplete) {
    box.ask("AB", "A", "B");
    frame({"Down"});
    EXPECT_EQ(box.selectedChoice, 0);
    EXPECT_TRUE(audio.played.empty());
}

// Closing wins over the Down pressed in the same frame: the answer stays 0 and no sound plays.
TEST_F(DialogueBoxTest, CrossThatClosesTheChoiceKeepsTheAnswerShown) {
    box.ask("A", "A", "B");
    frame();
    frame();
    frame({"Cross", "Down"});
    EXPECT_TRUE(box.closed);
    EXPECT_EQ(box.selectedChoice, 0);
    EXPECT_TRUE(audio.played.empty());
}

// A disabled choice is drawn with the second colour but can still be selected.
TEST_F(DialogueBoxTest, DisabledChoiceIsGreyButCanBeChosen) {
    box.ask("A", "A", "B");
    frame();
    frame();
    box.choiceEnabled[1] = false;
    frame({"Down"});
    EXPECT_EQ(box.selectedChoice, 1);
    std::vector<uint32_t> colours;
    for (const auto& w : words())
        if (uint8_t(w[0] >> 24) == 0x64) colours.push_back(w[0] & 0xFFFFFF);
    EXPECT_EQ(colours, (std::vector<uint32_t>{0xB9CDCF, 0x404040}));
}

TEST_F(DialogueBoxTest, WholeFrameWithAChoice) {
    box.ask("A", "A", "B");
    // The prompt is fully typed without update(). Because draw() resets the packet list, only the
    // second draw's packets are compared.
    box.typedCount = 1;
    draw();
    draw();
    auto raw = [](int x, int y, int u, int v, int w, int h) {
        return std::vector<uint32_t>{0x65808080, at(x, y), texcoord(uint8_t(u), uint8_t(v), 0x200E), at(w, h)};
    };
    const std::vector<std::vector<uint32_t>> expected = {
        {0xE1000000},
        {0x62000000, at(32, 150), at(256, 76)},
        {0xE1000029},
        raw(27, 145, 32, 144, 5, 5),
        raw(288, 145, 38, 144, 5, 5),
        raw(27, 226, 32, 150, 5, 5),
        raw(288, 226, 38, 150, 5, 5),
        {0xE20A13FF},
        raw(32, 145, 0, 0, 256, 5),
        {0xE20A17FF},
        raw(32, 226, 0, 0, 256, 5),
        {0xE20A93FF},
        raw(27, 150, 0, 0, 5, 76),
        {0xE20A97FF},
        raw(288, 150, 0, 0, 5, 76),
        {0xE2000000},
        {0xE1000029},
        {0x7D808080, at(46, 190), texcoord(64, 160, 0x1111)},
        {0xE100003A},
        {0x6450FF32, at(65, 191), texcoord(8, 16, 0x3000), at(5, 7)},
        {0x64B9CDCF, at(64, 208), texcoord(16, 16, 0x3000), at(6, 8)},
        {0xE100003A},
        {0x66B9CDCF, at(37, 153), texcoord(8, 16, 0x3000), at(5, 7)},
        {0xE1000000},
    };
    // The whole packet list is compared, order included.
    EXPECT_EQ(words(), expected);
    // These positions are written by the draw.
    EXPECT_EQ(box.choicePositions[0], at(64, 188));
    EXPECT_EQ(box.choicePositions[1], at(64, 206));
}

TEST_F(DialogueBoxTest, PhotoHelpBoxIsOpenWholeAndUndecorated) {
    DialogueBox help;
    // The help box is drawn without any update, and its text is already complete.
    configurePhotoHelpBox(help);
    help.semiTransparentBackground = false;
    testGpu.head = testGpu.tail = nullptr;
    drawDialogueFrame(help, font, secondFont, ui);
    EXPECT_TRUE(help.textComplete);
    const auto w = words();
    ASSERT_GE(w.size(), 2u);
    // Without the semi-transparent background, the second packet has code 0x60 rather than the
    // 0x62 seen in the whole-frame test. There are no 0x65 packets and no arrow.
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0x60000000, at(16, 16), at(140, 115)}));
    EXPECT_FALSE(drew(0x65));
    EXPECT_FALSE(drew(0x75));
}

}  // namespace
