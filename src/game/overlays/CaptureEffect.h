// The capture (mosaic) effect: the picture is copied aside, reduced to an
// ever smaller size in a spare corner of video memory and stretched back
// over the screen, so it breaks into coarser and coarser blocks (or, run
// backwards, sharpens again).
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

// The effect's progress, stepped by the capture state's countdown and read
// by its draw.
struct CaptureEffect {
    // How many times the picture has been reduced.
    int32_t step = 0;
    // Set when the step moved: the draw redoes the reduction.
    bool stepChanged = false;
    // The time between steps in 4.12 seconds (205 = 0.05 s), and what is left.
    int32_t interval = 205;
    int32_t countdown = 205;
    // Breaking up (true) or sharpening again (false).
    bool shrinking = true;
    // The picture the effect works on has been taken; until then nothing steps.
    bool taken = false;
    int32_t maxSteps = 16;
};

// Starts the effect: breaking the picture up from the full picture, or
// sharpening it from the coarsest step.
void startCapture(CaptureEffect& capture, bool shrinking);
// One frame of the countdown once the picture is taken: a step every
// interval. Returns true when a sharpening has come back to the full picture
// (the effect is over).
bool stepCaptureCountdown(CaptureEffect& capture, Fixed dt);

// Where the effect keeps its pictures in video memory: the captured 320x240
// picture, and the reduced one (at most 256x192).
inline constexpr int16_t kCaptureAreaX = 704;
inline constexpr int16_t kCaptureAreaY = 0;
inline constexpr int16_t kReductionAreaX = 320;
inline constexpr int16_t kReductionAreaY = 256;

// The reduced picture's size for a step, and the column where its two
// halves meet (a texture page is 256 texels wide, the picture 320).
struct CaptureSize {
    int32_t width;
    int32_t height;
    int32_t split;
};
// 320x240 shrunk by 0.8 per step, step + 1 times; at most 256x192, at least
// 4x3; a negative step gives 256x192.
CaptureSize captureSize(int32_t step);

// Copies the picture shown last frame (the display buffer at `sourceTop`)
// into the capture area, over a black fill.
void chainCaptureCopy(int16_t sourceTop);

// Draws the captured picture reduced to `size` into the reduction area.
void chainCaptureReduction(const CaptureSize& size);

// Over the display buffer being drawn: its draw environment, a black fill,
// and the reduced picture stretched over the whole screen.
void chainCaptureStretch(const CaptureSize& size);

// The top row of the display buffer the GPU showed last frame: the one it
// is not drawing into now.
int16_t lastShownBufferTop();
