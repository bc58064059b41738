/*
 * Runs and draws the game's text box. say or ask load a text; update reads Cross to finish the
 * typing or to close the box, and Up or Down to flip the two-way choice; updateTimers advances the
 * typing, the pauses, the wave and the bobbing of the arrow and the cursor on each call.
 * drawDialogueFrame chains the background, the border, the choice or the arrow, and then the typed
 * glyphs. drawText writes back whether the text is complete or paused, and update, updateTimers
 * and the next draw all read that. FrameTimer and Bob are the counters behind these timings.
 */
#include "DialogueBox.h"
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <engine/draw2d/TextDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gpu/PsxGpu.h>
#include <pc/input/PadManager.h>

namespace {

// Control bytes of a text.
enum Code : uint8_t {
    kColourDefault = 1,
    kColourYellow = 2,
    kWave = 3,
    kRainbow = 4,
    kColourBlue = 5,
    kColourGreen = 6,
    kPause = 7,
    kSwitchFont = 8,
    kNewLine = 10,
    kFirstIcon = 27,
    kLastIcon = 30,
    kFirstHighGlyph = 128,
};
// Icon bytes take colour table (byte - 25) of the font texture.
constexpr int32_t kIconClutBase = 25;

constexpr uint32_t kDefaultColour = 0xB9CDCF;
constexpr uint32_t kYellow = 0x36F2FB;
constexpr uint32_t kBlue = 0xCF7E5A;
constexpr uint32_t kGreen = 0x50FF32;
constexpr uint32_t kDisabled = 0x404040;
// A rainbow text colours each glyph by its index modulo 8.
constexpr uint32_t kRainbowColours[8] = {0x36F2FB, 0x2050FF, 0x4343FF, 0x50FF32,
                                         0xCF7E5A, 0x805064, 0xAA43FF, 0xB9CDCF};

// Border pieces and pictures of the UI texture.
constexpr int32_t kBorderClut = 14;
// Each edge is one tile, repeated along its length through the texture window that drawBoxBorder
// sets.
constexpr uint8_t kTopTileU = 32, kTopTileV = 160;
constexpr uint8_t kBottomTileU = 40, kBottomTileV = 160;
constexpr uint8_t kLeftTileU = 32, kLeftTileV = 168;
constexpr uint8_t kRightTileU = 40, kRightTileV = 168;
constexpr uint8_t kChoiceCursorU = 64, kChoiceCursorV = 160;
constexpr uint8_t kArrowU = 48, kArrowV = 144;
// The choice cursor sits 18 pixels left of the selected choice and 2 pixels lower, plus the
// cursor's bob.
constexpr int32_t kCursorLeft = 18;
constexpr int32_t kCursorDrop = 2;
// Choice i sits kChoiceRows[i] above the box's bottom: with y 150 and h 76, choice 0 is at 188 and
// choice 1 at 206.
constexpr int32_t kChoiceRows[2] = {38, 20};

constexpr uint16_t kChoiceVolume = kFullVolume;

void playCursorSound(const DialogueBox& box) { playSFX(box.cursorSound, 0, kChoiceVolume, true); }

void toggleChoice(DialogueBox& box) {
    // Flips the selection between 0 and 1.
    box.selectedChoice ^= 1;
    playCursorSound(box);
}

uint32_t glyphCommand(uint8_t code, uint32_t colour) {
    return gpuprim::command(code, colour) | gpuprim::kSemiTransparent;
}

void drawBoxBorder(const DialogueBox& box, const TextureInfo& ui) {
    using C = DialogueBox::CornerIndex;
    const DialogueBox::Corner& tl = box.corners[C::TopLeft];
    const DialogueBox::Corner& tr = box.corners[C::TopRight];
    const DialogueBox::Corner& bl = box.corners[C::BottomLeft];
    const DialogueBox::Corner& br = box.corners[C::BottomRight];
    chainTexturePage(*gpu, currentPrimitiveBuffer(), ui.tpage);
    const uint16_t clut = selectClut(ui, kBorderClut);
    auto corner = [&](const DialogueBox::Corner& c, int32_t x, int32_t y) {
        ui::chainSprite(ui::kRawSprite, ui::kNeutral, x, y, uint8_t(ui.u + c.u), uint8_t(ui.v + c.v), clut, c.w, c.h);
    };
    // The corners sit outside the box's rectangle, each one placed by its own size.
    corner(tl, box.x - tl.w, box.y - tl.h);
    corner(tr, box.x + box.w, box.y - tr.h);
    corner(bl, box.x - bl.w, box.y + box.h);
    corner(br, box.x + box.w, box.y + box.h);
    auto edge = [&](uint8_t tileU, uint8_t tileV, int32_t x, int32_t y, int32_t w, int32_t h) {
        // The texture window makes the sprite repeat the tile from texel (0, 0); kNoTextureWindow
        // clears it at the end so that later sprites do not wrap.
        ui::chainWord(ui::tileWindow(uint8_t(ui.u + tileU), uint8_t(ui.v + tileV)));
        ui::chainSprite(ui::kRawSprite, ui::kNeutral, x, y, 0, 0, clut, w, h);
    };
    edge(kTopTileU, kTopTileV, box.x, box.y - tl.h, box.w, tl.h);
    edge(kBottomTileU, kBottomTileV, box.x, box.y + box.h, box.w, bl.h);
    edge(kLeftTileU, kLeftTileV, box.x - bl.w, box.y, tl.w, box.h);
    edge(kRightTileU, kRightTileV, box.x + box.w, box.y, tr.w, box.h);
    ui::chainWord(ui::kNoTextureWindow);
}

void drawChoice(DialogueBox& box, const Font& font, const TextureInfo& ui) {
    // The positions are worked out while drawing and kept in the box.
    for (int i = 0; i < 2; ++i) box.choicePositions[i] = gpuprim::xy(box.x + box.choiceX, box.y + box.h - kChoiceRows[i]);
    // The & 1 keeps the index at 0 or 1.
    const uint32_t selected = box.choicePositions[box.selectedChoice & 1];
    ui::chainFixedSprite(ui::FixedSprite::kRaw16x16, gpuprim::xOf(selected) - kCursorLeft,
                         gpuprim::yOf(selected) + box.choiceBob.offset + kCursorDrop, uint8_t(ui.u + kChoiceCursorU),
                         uint8_t(ui.v + kChoiceCursorV), ui.clut);
    chainTexturePage(*gpu, currentPrimitiveBuffer(), font.texture.tpage);
    for (int i = 0; i < 2; ++i) {
        // Disabled grey wins over the selected green.
        const uint32_t colour = !box.choiceEnabled[i] ? kDisabled : (i == box.selectedChoice ? kGreen : kDefaultColour);
        drawText(currentPrimitiveBuffer(), *gpu, box.choiceTexts[i].data(), box.choiceTexts[i].size(),
                 box.choicePositions[i], colour, font, false);
    }
}

// Draws the typed part of the text; what the box learns from it (complete,
// paused) is written back.
void drawText(DialogueBox& box, const Font& firstFont, const Font& secondFont) {
    // The text counts as complete unless a pause or the first untyped byte stops the walk.
    box.textComplete = true;
    uint32_t colour = kDefaultColour;
    bool wave = false, rainbow = false, second = false;
    int32_t line = 0, pen = 0, n = 0;
    for (unsigned char b : box.text) {
        // Colour, wave, rainbow and newline codes continue, so they draw nothing and are not
        // counted; pause and font-switch bytes break, and are then drawn and counted like any
        // other byte.
        switch (b) {
            case kColourDefault:
                colour = kDefaultColour;
                continue;
            case kColourYellow:
                colour = kYellow;
                continue;
            case kColourBlue:
                colour = kBlue;
                continue;
            case kColourGreen:
                colour = kGreen;
                continue;
            case kWave:
                wave = !wave;
                continue;
            case kRainbow:
                rainbow = !rainbow;
                continue;
            case kNewLine:
                pen = 0;
                ++line;
                continue;
            case kPause:
                // A pause stops the walk only when it is the next byte to type and no pause is
                // already running; it restarts the pause timer, and updateTimers holds typedCount
                // until that timer fires.
                if (!box.paused && n == box.typedCount) {
                    box.pause.reset();
                    box.paused = true;
                    box.textComplete = false;
                    return;
                }
                break;
            case kSwitchFont:
                second = !second;
                break;
            default:
                break;
        }
        // Only what has been typed is shown.
        if (n >= box.typedCount) {
            box.textComplete = false;
            return;
        }
        // The fixed colour replaces any colour code, but rainbow text, icons and high glyphs still
        // use their own.
        if (box.fixedColorEnabled) colour = box.fixedColor;
        const Font& font = second ? secondFont : firstFont;
        chainTexturePage(*gpu, currentPrimitiveBuffer(), font.texture.tpage);
        const Glyph& g = font.glyphs[b];
        // A lineHeight of 0 means the font's own height.
        const int32_t step = box.lineHeight != 0 ? box.lineHeight : font.lineHeight;
        int32_t y = box.y + box.textY + font.header1 + step * line - g.yOffset;
        // The wave offset wraps every wavePeriod + 1 glyphs, and wavePhase shifts it over time.
        if (wave) y += box.waveOffsets[(n + box.wavePhase) % (box.wavePeriod + 1)];
        const bool icon = b >= kFirstIcon && b <= kLastIcon;
        // Icon bytes 27 to 30 take their own colour table; every other byte uses the font's table.
        const uint16_t clut = icon ? selectClut(font.texture, b - kIconClutBase) : fontClut(font);
        uint32_t first;
        // Icons and bytes of 128 and above are drawn untinted.
        if (icon || b >= kFirstHighGlyph)
            first = glyphCommand(gpuprim::Sprite::kCode, ui::kNeutral);
        else
            first = glyphCommand(gpuprim::Sprite::kCode, rainbow ? kRainbowColours[n % 8] : colour);
        auto* packet = currentPrimitiveBuffer().allocate<gpuprim::Sprite>();
        // When the buffer is full the glyph is skipped, but n and the pen still advance, so the
        // layout stays the same.
        if (packet) {
            packet->body = {first, gpuprim::xy(box.x + box.textX + pen + g.xOffset, y), gpuprim::texcoord(g.u, g.v, clut),
                            gpuprim::xy(g.width, g.height)};
            gpu->chain(&packet->header);
        }
        ++n;
        pen += g.advance;
    }
}

}  // namespace

bool FrameTimer::step() {
    fired = false;
    // Fires on every interval-th call and then starts again; with interval 3 it fires on calls 3,
    // 6 and 9, and fired stays true only after the call that fired.
    if (++counter < interval) return false;
    counter = 0;
    fired = true;
    return true;
}

void Bob::step() {
    // The offset moves one pixel each time the timer fires: up to range, then down to -range,
    // because the falling test reads the value before the decrement. With range 2 it goes 0, 1, 2,
    // 1, 0, -1, -2, -1 and so on.
    if (!timer.step()) return;
    if (rising) {
        if (++offset >= range) rising = false;
    } else {
        if (offset-- == 1 - range) rising = true;
    }
}

// Each new text starts untyped, open and without a choice.
void DialogueBox::say(const eastl::string& newText) {
    text = newText;
    typedCount = 0;
    textComplete = false;
    open = true;
    closed = false;
    typing.reset();
    // A pause belongs to the pause code of the text it stopped; a new text
    // starts typing at once instead of waiting out what is left of it.
    paused = false;
    choiceMode = false;
}

// say clears choiceMode, so it has to run before the choice is set.
void DialogueBox::ask(const eastl::string& newText, const eastl::string& choiceA, const eastl::string& choiceB) {
    say(newText);
    choiceMode = true;
    selectedChoice = 0;
    choiceTexts[0] = choiceA;
    choiceTexts[1] = choiceB;
    choiceEnabled[0] = choiceEnabled[1] = true;
}

void DialogueBox::update() {
    using B = PadManager::Button;
    if (!active) return;
    // Cross is handled first: on an incomplete text it shows all of it and ends any pause, and on
    // a complete text it closes the box.
    if (PadManager::wasButtonPressed(B::Cross)) {
        if (!textComplete) {
            typedCount = int32_t(text.size());
            paused = false;
            return;
        }
        open = false;
        closed = true;
        // The answer is the one shown when Cross closed the box: no Up or
        // Down of the same frame moves it any more.
        return;
    }
    // The choice moves only once the text is fully shown.
    if (!textComplete || !choiceMode) return;
    if (PadManager::wasButtonPressed(B::Up)) toggleChoice(*this);
    if (PadManager::wasButtonPressed(B::Down)) toggleChoice(*this);
    // Holding Up or Down flips the choice again every repeat.interval calls; letting go resets the
    // count.
    if (PadManager::isButtonHeld(B::Down) || PadManager::isButtonHeld(B::Up)) {
        repeat.fired = false;
        if (++repeat.counter >= repeat.interval) {
            repeat.counter = 0;
            repeat.fired = true;
            toggleChoice(*this);
        }
    } else {
        repeat.reset();
    }
}

void DialogueBox::updateTimers() {
    bool typingRuns = true;
    // During a pause the typing timer keeps counting, but typedCount does not grow.
    if (paused) {
        if (pause.step()) {
            paused = false;
        } else {
            typing.step();
            typingRuns = false;
        }
    }
    if (typingRuns && typing.step()) ++typedCount;
    // The arrow bobs only after the text is complete.
    if (textComplete) arrowBob.step();
    // wavePhase wraps to 0 once it passes wavePeriod.
    if (wave.step() && ++wavePhase > wavePeriod) wavePhase = 0;
    choiceBob.step();
}

void configureDialogueBox(DialogueBox& box, SoundHandle cursorSound) {
    // A 256×76 box at (32, 150) ends at x 288 and y 226; with its 5-pixel corners the border spans
    // x 27 to 293 and y 145 to 231.
    box.x = 32;
    box.y = 150;
    box.w = 256;
    box.h = 76;
    box.textX = 4;
    box.textY = 2;
    box.corners[DialogueBox::TopLeft] = {32, 144, 5, 5};
    box.corners[DialogueBox::TopRight] = {38, 144, 5, 5};
    box.corners[DialogueBox::BottomLeft] = {32, 150, 5, 5};
    box.corners[DialogueBox::BottomRight] = {38, 150, 5, 5};
    box.cursorSound = cursorSound;
}

void configurePhotoHelpBox(DialogueBox& box) {
    box.x = 16;
    box.y = 16;
    box.w = 140;
    box.h = 115;
    box.textX = 4;
    box.textY = 4;
    box.decorated = false;
    box.showArrow = false;
    box.lineHeight = 18;
    box.open = true;
    // This box has no border and no arrow, a fixed line height of 18, and its text counts as fully
    // typed at once.
    box.text.assign(
        "\xff\xfd Down/Up\n\xfe\xfc Change pitch\n\x1c\x1d Move fast/slow\n   \x1e Pose\n\xf7 Hide controls\n\xf6 Exit");
    box.typedCount = int32_t(box.text.size());
}

void drawDialogueFrame(DialogueBox& box, const Font& firstFont, const Font& secondFont, const TextureInfo& uiTexture) {
    // The draw mode is reset before the box and again after it, so that the text's settings do not
    // reach what is drawn next.
    ui::chainWord(ui::kDefaultDrawMode);
    if (box.frameVisible) {
        ui::chainRectangle(box.x, box.y, box.w, box.h, 0, box.semiTransparentBackground);
        if (box.decorated) drawBoxBorder(box, uiTexture);
    }
    // drawText runs last, so the flag read here is the one written by the previous draw.
    if (box.textComplete) {
        chainTexturePage(*gpu, currentPrimitiveBuffer(), uiTexture.tpage);
        if (box.choiceMode) {
            drawChoice(box, firstFont, uiTexture);
        } else if (box.showArrow && box.active) {
            ui::chainFixedSprite(ui::FixedSprite::kRaw8x8, box.x + box.w - box.arrowInsetX,
                                 box.y + box.h + box.arrowBob.offset - box.arrowInsetY, uint8_t(uiTexture.u + kArrowU),
                                 uint8_t(uiTexture.v + kArrowV), uiTexture.clut);
        }
    }
    drawText(box, firstFont, secondFont);
    ui::chainWord(ui::kDefaultDrawMode);
}
