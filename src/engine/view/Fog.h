// The fog and draw-distance state every 3D draw reads, and the two functions
// that serve it: the depth-cue constants from a near and a far distance, and
// the fog tint of a colour.
#pragma once

#include <cstdint>

// fogMode values; any value other than kFogOverlay draws as kFogDepthCue.
inline constexpr int32_t kFogDepthCue = 0;
inline constexpr int32_t kFogOverlay = 1;

extern bool fogEnabled;
extern int32_t fogMode;
// The distances DQA and DQB were last computed from.
extern int32_t fogNear;
extern int32_t fogFar;
// Copies of the GTE's DQA and DQB.
extern int32_t fogDqa;
extern int32_t fogDqb;
// 0x00BBGGRR added by applyFogToColor.
extern uint32_t fogColor;
// Added to IR0 before a model face is depth-cued; also switches billboard
// shadows on (non-zero) and off.
extern int32_t fogDepthOffset;
// Subtracted by applyFogToColor.
extern int32_t fogColorBias;
// The colour of the fog faces of overlay mode.
extern uint32_t fogOverlayColor;
// Draw distance in world units, and farPlane * farPlane / 4096.
extern int32_t farPlane;
extern int32_t farPlaneSquared;

// Every value above back to the one the program starts with.
void resetFogState();

// Which of the three draws of a kind the fog state selects.
enum class FogDraw { Off, DepthCue, Overlay };
inline FogDraw currentFogDraw() {
    if (!fogEnabled) return FogDraw::Off;
    return fogMode == kFogOverlay ? FogDraw::Overlay : FogDraw::DepthCue;
}

// The GTE's DQA and DQB for a near and a far distance. False, with nothing
// written, unless 0 < near < far and every intermediate fits in 32 bits.
bool computeFogDepthCue(int32_t near, int32_t far, int32_t& dqa, int32_t& dqb);

// Recomputes the depth cue from near and far and loads it into the GTE,
// storing the pair and the constants. A pair computeFogDepthCue refuses
// leaves everything as it was.
void setFogNearFar(int32_t near, int32_t far);

// The frame draw's refresh: when fogNear and fogFar are both set, loads the
// GTE's DQA and DQB again from them and updates fogDqa and fogDqb.
void reloadFogDepthCue();

// Each channel plus the same channel of fogColor minus fogColorBias, clamped
// to 0..255; 0x00BBGGRR.
uint32_t applyFogToColor(uint8_t r, uint8_t g, uint8_t b);
