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

// Draw-mode words (GP0 E1) of texture page 0 by blending and dithering.
inline constexpr gp0::DrawModeWord kPage0{0};
inline constexpr uint32_t kDrawModePlain = gpuprim::drawMode(kPage0);
inline constexpr uint32_t kDrawModeAdditive = gpuprim::drawMode(kPage0.with(gp0::SemiTransparency::Add));
inline constexpr uint32_t kDrawModeSubtractive = gpuprim::drawMode(kPage0.with(gp0::SemiTransparency::Subtract));
inline constexpr uint32_t kDrawModeDithered = gpuprim::drawMode(kPage0.dithered());
inline constexpr uint32_t kDrawModeDitheredAdditive =
    gpuprim::drawMode(kPage0.with(gp0::SemiTransparency::Add).dithered());
inline constexpr uint32_t kDrawModeDitheredSubtractive =
    gpuprim::drawMode(kPage0.with(gp0::SemiTransparency::Subtract).dithered());
inline constexpr uint32_t kDrawModeDitheredQuarter =
    gpuprim::drawMode(kPage0.with(gp0::SemiTransparency::AddQuarter).dithered());
static_assert(kDrawModePlain == 0xE1000000 && kDrawModeDitheredQuarter == 0xE1000260);
// Texture-page bits of a draw-mode word.
inline constexpr uint16_t kPageBlendBits = gp0::DrawModeWord::kSemiModeMask;
inline constexpr uint16_t kPageDither = gp0::DrawModeWord::kDither;
// Mask settings (GP0 E6).
inline constexpr uint32_t kMaskOff = gpuprim::kMaskOff;
inline constexpr uint32_t kMaskSet = gpuprim::kMaskSet;

using gpuprim::DrawEnvironment;
using gpuprim::Fill;
using gpuprim::Rectangle;
using gpuprim::VramCopy;
using gpuprim::size;

// A packet of the frame's arena chained to the GPU; null when the arena is
// full (nothing is chained then).
template <class Body>
Body* chainNew() {
    auto* packet = currentPrimitiveBuffer().allocate<Body>();
    if (!packet) return nullptr;
    gpu->chain(&packet->header);
    return &packet->body;
}

// A whole packet body chained as it is.
template <class Body>
void chainPacket(const Body& body) {
    if (Body* packet = chainNew<Body>()) *packet = body;
}

inline void chainWord(uint32_t word) { chainPacket(gpuprim::Word{word}); }

inline void chainRectangle(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour,
                           bool semiTransparent) {
    chainPacket(Rectangle{
        gpuprim::command(Rectangle::kCode, colour) | (semiTransparent ? gpuprim::kSemiTransparent : 0),
        gpuprim::xy(x, y), size(width, height)});
}

inline void chainFill(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour) {
    chainPacket(Fill{gpuprim::command(Fill::kCode, colour), gpuprim::xy(x, y), size(width, height)});
}

// This frame's clear of the display buffer being drawn, as the GPU builds it.
inline void chainClear(uint32_t colour) {
    if (Fill* f = chainNew<Fill>()) gpu->buildClearCommand(&f->colour, colour);
}

// The draw environment of the display buffer being drawn, as the GPU builds it.
inline void chainDisplayEnvironment() {
    if (DrawEnvironment* e = chainNew<DrawEnvironment>()) gpu->buildDrawEnvironment(&e->topLeft);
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
