/*
 * Turns one frame's button snapshot into changes of page and cursor plus a Reaction that lists the
 * sounds and requests; handleInput carries them out. updateBlink flips the highlight's blink on a
 * timer.
 */
#include "PauseMenu.h"

PauseMenu::Reaction PauseMenu::react(const ScreenPad& pad, int32_t ownedCount) {
    Reaction r;
    // Start closes the menu from any page, before any other button is looked at.
    if (pad.start) {
        r.sounds.push_back(Sound::MenuClose);
        r.resume = true;
        return r;
    }
    if (page == MainPage) {
        if (pad.up) {
            // The two main entries wrap around, so Up on Effects goes to Photo mode.
            cursor = cursor == EffectsEntry ? PhotoModeEntry : cursor - 1;
            r.sounds.push_back(Sound::CursorMove);
        }
        if (pad.down) {
            cursor = cursor == PhotoModeEntry ? EffectsEntry : cursor + 1;
            r.sounds.push_back(Sound::CursorMove);
        }
        if (pad.cross) {
            r.sounds.push_back(Sound::CursorSelect);
            if (cursor == EffectsEntry) {
                page = ItemPage;
            } else if (cursor == PhotoModeEntry) {
                r.photoMode = true;
                r.resume = true;
            }
        }
        if (pad.triangle) {
            r.sounds.push_back(Sound::MenuClose);
            r.resume = true;
        }
        return r;
    }
    // Any other page value reacts only to Start.
    if (page != ItemPage) return r;

    if (pad.triangle) {
        r.sounds.push_back(Sound::MenuClose);
        page = MainPage;
        cursor = 0;
    }
    // With no owned items the cursor stays put; Triangle still leads back.
    if (ownedCount <= 0) return r;
    const int32_t before = cursor;
    // Two columns: Up and Down move one row (2 items), Left and Right one item, then the cursor is
    // clamped; with 5 items, Down from 4 gives 6, which is clamped back to 4, so no sound plays.
    if (pad.up) cursor -= 2;
    if (pad.down) cursor += 2;
    if (pad.left) cursor -= 1;
    if (pad.right) cursor += 1;
    if (cursor < 0) cursor = 0;
    if (cursor > ownedCount - 1) cursor = ownedCount - 1;
    if (cursor != before) r.sounds.push_back(Sound::CursorMove);
    if (pad.cross) r.selectedItem = cursor;
    return r;
}

void PauseMenu::updateBlink(Fixed dt) {
    blinkTimer -= dt;
    // The blink flips once the timer reaches 0 or below, and the timer is then reloaded with the
    // whole period.
    if (blinkTimer.raw() > 0) return;
    blink = !blink;
    blinkTimer = blinkPeriod;
}
