/*
 * Fills a ScreenPad from the pad manager's presses of this frame for the seven buttons the screens
 * use, so each reaction is decided from one snapshot.
 */
#include "ScreenPad.h"

#include <pc/input/PadManager.h>

ScreenPad ScreenPad::read() {
    ScreenPad pad;
    pad.up = PadManager::wasButtonPressed(PadManager::Up);
    pad.down = PadManager::wasButtonPressed(PadManager::Down);
    pad.left = PadManager::wasButtonPressed(PadManager::Left);
    pad.right = PadManager::wasButtonPressed(PadManager::Right);
    pad.cross = PadManager::wasButtonPressed(PadManager::Cross);
    pad.start = PadManager::wasButtonPressed(PadManager::Start);
    pad.triangle = PadManager::wasButtonPressed(PadManager::Triangle);
    return pad;
}
