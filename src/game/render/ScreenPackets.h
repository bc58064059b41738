// Typed views of the 2D packets the frame draw and its overlays chain
// straight to the GPU (rectangles, fills, video-memory copies, draw
// environments), the draw-mode words they switch between, and the helpers
// that take a packet from the frame's arena and chain it at once.
#pragma once

#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

#include <cstdint>

namespace screen {

inline constexpr int16_t kWidth = 320;
inline constexpr int16_t kHeight = 240;

// Draw-mode words (GP0 E1): semi-transparency mode in bits 5-6, dithering
// in bit 9, texture page 0.
inline constexpr uint32_t kDrawModePlain = 0xE1000000;
inline constexpr uint32_t kDrawModeAdditive = 0xE1000020;
inline constexpr uint32_t kDrawModeSubtractive = 0xE1000040;
inline constexpr uint32_t kDrawModeDithered = 0xE1000200;
inline constexpr uint32_t kDrawModeDitheredAdditive = 0xE1000220;
inline constexpr uint32_t kDrawModeDitheredSubtractive = 0xE1000240;
inline constexpr uint32_t kDrawModeDitheredQuarter = 0xE1000260;
// Texture-page bits of a draw-mode word.
inline constexpr uint16_t kPageBlendBits = 0x60;
inline constexpr uint16_t kPageDither = 0x200;
// Mask settings (GP0 E6).
inline constexpr uint32_t kMaskOff = gpuprim::kMaskOff;
inline constexpr uint32_t kMaskSet = gpuprim::kMaskSet;

// GP0 0x60 (0x62 semi-transparent): monochrome rectangle of any size.
struct Rectangle {
    static constexpr uint8_t kCode = 0x60;
    uint32_t colour, xy, size;
};
// GP0 0x02: fill a video-memory rectangle, ignoring every draw setting.
struct Fill {
    static constexpr uint8_t kCode = 0x02;
    uint32_t colour, xy, size;
};
// GP0 0x80: copy a video-memory rectangle.
struct VramCopy {
    static constexpr uint8_t kCode = 0x80;
    uint32_t command, from, to, size;
};
// GP0 E3, E4, E5: draw area corners and drawing offset.
struct DrawEnvironment {
    uint32_t topLeft, bottomRight, offset;
};
// Three words as the GPU builds them (clear command, draw environment).
struct ThreeWords {
    uint32_t words[3];
};

constexpr uint32_t size(int32_t width, int32_t height) { return uint32_t(uint16_t(height)) << 16 | uint16_t(width); }

// A packet of the frame's arena chained to the GPU; null when the arena is
// full (nothing is chained then).
template <class Body>
Body* chainNew() {
    auto* packet = currentPrimitiveBuffer().allocate<Body>();
    if (!packet) return nullptr;
    gpu->chain(&packet->header);
    return &packet->body;
}

inline void chainWord(uint32_t word) {
    if (gpuprim::Word* w = chainNew<gpuprim::Word>()) w->word = word;
}

inline void chainRectangle(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t colour,
                           bool semiTransparent) {
    if (Rectangle* r = chainNew<Rectangle>()) {
        r->colour = gpuprim::command(Rectangle::kCode, colour) | (semiTransparent ? gpuprim::kSemiTransparent : 0);
        r->xy = gpuprim::xy(x, y);
        r->size = size(width, height);
    }
}

inline void chainFill(int16_t x, int16_t y, int16_t width, int16_t height, uint32_t colour) {
    if (Fill* f = chainNew<Fill>()) {
        f->colour = gpuprim::command(Fill::kCode, colour);
        f->xy = gpuprim::xy(x, y);
        f->size = size(width, height);
    }
}

// A 3-word packet: this frame's clear of the display buffer being drawn.
inline void chainClear(uint32_t colour) {
    if (ThreeWords* w = chainNew<ThreeWords>()) gpu->buildClearCommand(w->words, colour);
}

// The four quarter-screen semi-transparent rectangles of the full-screen
// tints, fades and flashes, after the draw mode that picks their blending.
inline void chainFullScreenBlend(uint32_t drawMode, uint32_t colour) {
    chainWord(drawMode);
    const int16_t w = kWidth / 2, h = kHeight / 2;
    chainRectangle(0, 0, w, h, colour, true);
    chainRectangle(w, 0, w, h, colour, true);
    chainRectangle(0, h, w, h, colour, true);
    chainRectangle(w, h, w, h, colour, true);
}

constexpr uint32_t grey(uint8_t v) { return gpuprim::rgb(v, v, v); }

// A 4.12 value to the nearest whole number, halves away from zero.
constexpr int32_t nearestWhole(int64_t raw) { return int32_t(raw >= 0 ? (raw + 2048) / 4096 : (raw - 2048) / 4096); }

}  // namespace screen
