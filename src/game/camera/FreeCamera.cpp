/*
 * Turns one frame's pad snapshot into free-camera motion. read samples the buttons and both
 * sticks, speedsFor picks the move and turn speeds from Square and Circle, and moveFreeCamera
 * applies them in order: the right stick and L2/R2 turn and tilt, L1/R1 climb, and then the left
 * stick either does nothing (Triangle), flies along the camera's rotation (Cross), or turns and
 * walks on the ground plane.
 */
#include "FreeCamera.h"

#include <engine/view/Camera.h>
#include <pc/input/PadManager.h>

#include <cstdint>
#include <cstdlib>

namespace {

struct Speeds {
    int32_t move;
    int32_t turn;
};

// By Square and Circle held.
Speeds speedsFor(bool square, bool circle) {
    // Indexed [square][circle]: both held gives {3686, 1638}, the same as neither, so the two
    // modifiers cancel.
    static constexpr Speeds kSpeeds[2][2] = {{{3686, 1638}, {921, 819}}, {{14744, 3276}, {3686, 1638}}};
    return kSpeeds[square][circle];
}


}  // namespace

FreeCameraPad FreeCameraPad::read() {
    FreeCameraPad pad;
    pad.square = PadManager::isButtonHeld(PadManager::Square);
    pad.circle = PadManager::isButtonHeld(PadManager::Circle);
    pad.cross = PadManager::isButtonHeld(PadManager::Cross);
    pad.triangle = PadManager::isButtonHeld(PadManager::Triangle);
    pad.l1 = PadManager::isButtonDown(PadManager::L1);
    pad.r1 = PadManager::isButtonDown(PadManager::R1);
    pad.l2 = PadManager::isButtonDown(PadManager::L2);
    pad.r2 = PadManager::isButtonDown(PadManager::R2);
    const PadManager::Stick left = PadManager::getLeftStick();
    const PadManager::Stick right = PadManager::getRightStick();
    pad.leftX = left.first;
    pad.leftY = left.second;
    pad.rightX = right.first;
    pad.rightY = right.second;
    return pad;
}

void moveFreeCamera(Camera& camera, const FreeCameraPad& pad, Fixed dt) {
    const Speeds speeds = speedsFor(pad.square, pad.circle);
    const int32_t b = speeds.move, d = speeds.turn, t = dt.raw();
    const int32_t rx = pad.rightX.raw(), ry = pad.rightY.raw();
    const int32_t lx = pad.leftX.raw(), ly = pad.leftY.raw();

    // Example: a full right stick (rx 4096) at normal speed and t = 4096 gives 1638·4096/4096 =
    // 1638, quartered to 409 yaw units.
    camera.yaw -= (t * (d * rx / 4096) / 4096) >> 2;
    // Pitch follows the right stick only past half deflection, and at half its gain.
    if (std::abs(ry) > 2048) camera.pitch -= (t * (d * (ry * 2048 / 4096) / 4096) / 4096) >> 2;

    // About 0.6 (2458/4096) of the turn speed, quartered like the stick turns.
    const int32_t tilt = ((t * d / 4096) * 2458 / 4096) >> 2;
    if (pad.l2) camera.pitch += tilt;
    if (pad.r2) camera.pitch -= tilt;

    // Climbing runs at a quarter of the move speed.
    const int32_t climb = t * (b / 4) / 4096;
    if (pad.l1) camera.position.y -= Fixed::fromRaw(climb);
    if (pad.r1) camera.position.y += Fixed::fromRaw(climb);

    // Triangle is checked before Cross, so holding both leaves the left stick unused.
    if (pad.triangle) return;
    if (pad.cross) {
        const Matrix33& m = camera.rotation;
        // For each world axis, row 0 of the rotation is scaled by -lx and row 2 by ly (the latter
        // past the 2048 dead zone), then the sum is scaled by speed and dt and subtracted.
        for (int c = 0; c < 3; ++c) {
            int32_t v = m.at(0, c) * -lx / 4096;
            if (std::abs(ly) > 2048) v += m.at(2, c) * ly / 4096;
            const Fixed step = Fixed::fromRaw(t * (b * v / 4096) / 4096);
            Fixed& axis = c == 0 ? camera.position.x : (c == 1 ? camera.position.y : camera.position.z);
            axis -= step;
        }
        return;
    }
    camera.yaw -= (t * (d * lx / 4096) / 4096) >> 2;
    if (std::abs(ly) > 2048) {
        // Walking moves along the yaw through its sine and cosine, so it stays on the ground
        // plane.
        camera.position.x -= Fixed::fromRaw(t * (b * (ly * fixedSin(camera.yaw) / 4096) / 4096) / 4096);
        camera.position.z -= Fixed::fromRaw(t * (b * (ly * fixedCos(camera.yaw) / 4096) / 4096) / 4096);
    }
}
