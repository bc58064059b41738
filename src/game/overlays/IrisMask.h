// The iris: everything outside an ellipse around a centre is darkened, black
// while the iris is small, fading to nothing as it opens.
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

// The radius of "no iris" (-1.0 in 4.12).
inline constexpr int32_t kNoIris = -4096;
// The radius an iris closing on a scene starts from (200 pixels in 4.12).
inline constexpr int32_t kIrisOpenRadius = 819200;
// Up to this radius (64 pixels in 4.12) the mask is opaque black.
inline constexpr int32_t kIrisOpaqueRadius = 0x40000;

// The iris of the frame draw.
struct Iris {
    // 4.12 pixels; kNoIris = no iris.
    Fixed radius = Fixed::fromRaw(kNoIris);
    bool wobble = false;
    // Where the wobbling centre is on its small circle.
    int32_t wobblePhase = 0;
};

// 32 quads between the ellipse (the vertical radius 0.9 of the horizontal)
// and a 450-pixel circle around the centre; centre and radius in 4.12
// pixels. Products are taken in 64 bits: the outer circle alone overflows
// 32 bits once multiplied by a sine.
void drawIrisMask(int32_t centreX, int32_t centreY, int32_t radius);

// The grey an open iris darkens by: 255 minus 1.6 times the radius in
// pixels, kept within 64..255.
uint8_t irisGrey(int32_t radius);

// The iris centre of the frame draw: (160, 130), wobbling on a small circle
// while `wobble` is set; the phase advances by 31 a frame and starts over
// past a full turn.
struct IrisCentre {
    int32_t x;
    int32_t y;
};
IrisCentre irisCentre(Iris& iris);
