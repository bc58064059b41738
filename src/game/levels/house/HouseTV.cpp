// The house TV: the picture quads lit, darkened and scrolled between the four
// pictures of its texture, the glow volume in front of it and its light.
#include "SefaHouseLevelScript.h"

#include <game/Game.h>
#include <game/levels/house/HouseObjects.h>
#include <game/levels/ObjectQuadColours.h>

#include <engine/level/LevelMeshEdits.h>

#include <algorithm>

using quadcolours::Rgb;

namespace {

constexpr StringHash kScreen = "TVScreen";
constexpr StringHash kScreenFake = "TVScreenFake";
constexpr StringHash kGlow = "TVGlowVolume";
constexpr Fixed kTVLightSideSize = Fixed::fromRaw(8192);

struct ImageOffset {
    int32_t u;
    int32_t v;
};
// Where each picture sits in the TV texture, from the level file's own.
constexpr ImageOffset kImageOffsets[] = {{0, 0}, {32, 0}, {0, 24}, {32, 24}};

// The fake screen keeps its own colours from this grey on: the frame it
// shows stays bright.
constexpr int32_t kFakeScreenGreyLimit = 140;

// Glow colour by picture: the plain pictures bluish, the day picture
// brighter, the kalimba picture warm.
Rgb glowColour(int32_t image) {
    switch (image) {
        case 0:
        case 1: return {20, 20, 30};
        case 2: return {50, 50, 80};
        default: return {25, 15, 10};
    }
}

// t x 255 in 4.12, to the nearest whole value, halves away from zero, kept
// to a byte.
uint8_t greyAt(int32_t t) {
    const int32_t scaled = t * 255;
    return uint8_t(scaled >= 0 ? (scaled + 2048) / 4096 : (scaled - 2048) / 4096);
}

// A glow channel c lit to t: c x t in 4.12 to the nearest whole value, never
// black and at most 255.
uint8_t glowChannel(uint8_t c, int32_t t) {
    const int64_t product = int64_t(c) * t;
    return uint8_t(std::clamp<int64_t>((product + 2048) >> 12, 1, 255));
}

void setScreenColour(Level& level, StringHash tag, bool flaggedOnly, Rgb c) {
    for (TexturedQuad& quad : quadcolours::objectMesh(level, tag).texturedQuads) {
        if (flaggedOnly && quad.scroll != TexturedQuad::kScrolls) continue;
        quadcolours::setColour(quad, 0, c);
        for (int word = 1; word < 4; ++word) quadcolours::setColour(quad, word, c);
        quadcolours::makeShaded(quad);
    }
}

}  // namespace

void SefaHouseLevelScript::turnTVOff() {
    Level& level = game->level;
    tvOn = false;
    setScreenColour(level, kScreen, true, {});
    setScreenColour(level, kScreenFake, false, {});
    tvShowsFrame = false;
    level.hideObject(kScreenFake.hash, kScreenFake.text);
    level.showObject(kScreen.hash, kScreen.text);
    level.hideObject(kGlow.hash, kGlow.text);
    setTVLight(Fixed::fromRaw(4096));
}

void SefaHouseLevelScript::setTVImage(int32_t image) {
    if (tvImage == image || image < 0 || image > 3) return;
    tvImage = image;
    const ImageOffset& to = kImageOffsets[image];
    scrollTVScreenUVs(game->level, to.u - tvImageOffsetU, to.v - tvImageOffsetV);
    tvImageOffsetU = to.u;
    tvImageOffsetV = to.v;
}

void SefaHouseLevelScript::setTVBrightness(Fixed t) {
    Level& level = game->level;
    tvOn = true;
    const uint8_t grey = greyAt(t.raw());
    setScreenColour(level, kScreen, true, {grey, grey, grey});
    if (grey < kFakeScreenGreyLimit) setScreenColour(level, kScreenFake, false, {grey, grey, grey});
    level.showObject(kGlow.hash, kGlow.text);
    const Rgb glow = glowColour(tvImage);
    quadcolours::recolourObject(level, kGlow, [&](Rgb c) -> Rgb {
        if (c.black()) return c;
        return {glowChannel(glow.r, t.raw()), glowChannel(glow.g, t.raw()), glowChannel(glow.b, t.raw())};
    });
}

void SefaHouseLevelScript::brightenTVGlow() {
    const auto twice = [](uint8_t c) { return uint8_t(std::min(c * 2, 255)); };
    quadcolours::recolourObject(game->level, kGlow, [&](Rgb c) -> Rgb { return {twice(c.r), twice(c.g), twice(c.b)}; });
}

void SefaHouseLevelScript::setTVLight(Fixed size) {
    Light& light = game->level.getLightByTag(kTvLight.hash, kTvLight.text);
    light.size = size;
    light.color = kTVLightColour;
}

void SefaHouseLevelScript::updateTVLight() {
    // Seen from the front the glow would sit on the picture; it goes while
    // the camera looks at the set. From the side it is always the full halo:
    // the size switching the TV gives it lasts only until this update.
    const Angle yaw = wrapAngle(game->camera.yaw);
    const bool fromTheSide = yaw < -50 || yaw > 593;
    game->level.getLightByTag(kTvLight.hash, kTvLight.text).size = fromTheSide ? kTVLightSideSize : Fixed();
}
