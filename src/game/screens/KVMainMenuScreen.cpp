/*
 * Runs the title screen's three-entry cursor and the instruction pages that follow it. react turns
 * one frame's pad presses into state changes and a Reaction for the caller, and advance moves the
 * dissolve and the gap timer on by dt and reports page transitions. The dissolve is a 4.12 count
 * of black cells that rises to every cell while a page leaves and falls to none while the next one
 * enters, with a timed black gap between pages. Once the last page has left, advance reports
 * PagesFinished and stops the dissolve, leaving every cell black.
 */
#include "KVMainMenuScreen.h"

#include <engine/core/Random.h>

#include <utility>

namespace {
// The count of all cells in 4.12, the value at which every cell is black.
constexpr int32_t kAllCellsRaw = KVMainMenuScreen::kCellCount << 12;
}  // namespace

// Fills the list with 0..kCellCount-1 and then swaps from the back. Each i swaps with a j that is
// i scaled by nextRandom as a 4.12 fraction and rounded; for example, i = 10 and f = 2048 give j =
// (20480 + 2048) / 4096 = 5.
void KVMainMenuScreen::shuffleDissolveCells() {
    dissolveCells.resize(kCellCount);
    for (int32_t i = 0; i < kCellCount; ++i) dissolveCells[size_t(i)] = uint64_t(i);
    for (int32_t i = kCellCount - 1; i >= 1; --i) {
        const int64_t f = nextRandom();
        const int64_t j = (int64_t(i) * f + 2048) / 4096;
        std::swap(dissolveCells[size_t(i)], dissolveCells[size_t(j)]);
    }
}

void KVMainMenuScreen::startPages() {
    page = 0;
    state = PageEntering;
    dissolving = true;
    dissolveRising = false;
    // The first page starts fully black and clears, with the dissolve falling.
    dissolve = Fixed::fromRaw(kAllCellsRaw);
}

KVMainMenuScreen::Reaction KVMainMenuScreen::react(const ScreenPad& pad) {
    const bool confirm = pad.cross || pad.start;
    switch (state) {
        case Title: {
            bool moved = false;
            if (pad.up) {
                // The cursor wraps at both ends of the three entries.
                cursor = cursor == 0 ? kEntryCount - 1 : cursor - 1;
                moved = true;
            }
            if (pad.down) {
                cursor = cursor == kEntryCount - 1 ? 0 : cursor + 1;
                moved = true;
            }
            // One sound a frame: a choice taken outranks the cursor move.
            if (confirm) {
                // Only the first entry is accepted here; confirming any other entry gets Refused
                // and changes no state.
                if (cursor != 0) return Reaction::Refused;
                startPages();
                return Reaction::PagesStarted;
            }
            return moved ? Reaction::CursorMoved : Reaction::None;
        }
        case PageShown:
            if (!confirm) return Reaction::None;
            state = PageLeaving;
            // Leaving starts with no black cells, and the count rises until every cell is black.
            dissolve = Fixed();
            dissolving = true;
            dissolveRising = true;
            return Reaction::PageLeft;
        default:
            // A dissolve or the gap between pages runs to its end whatever is pressed.
            return Reaction::None;
    }
}

KVMainMenuScreen::Event KVMainMenuScreen::advance(Fixed dt) {
    if (dissolving) {
        const Fixed step = dt * kDissolveSpeed;
        dissolve = dissolveRising ? dissolve + step : dissolve - step;
        // Clamps the dissolve to 0 to kAllCellsRaw, so a large dt still stops exactly at an end.
        if (dissolve.raw() < 0) dissolve = Fixed();
        if (dissolve.raw() > kAllCellsRaw) dissolve = Fixed::fromRaw(kAllCellsRaw);
    }
    if (state == PageGap) {
        timer -= dt;
        // The gap ends only once the timer has gone below zero; the next page then enters fully
        // black.
        if (timer.raw() >= 0) return Event::None;
        state = PageEntering;
        dissolving = true;
        dissolveRising = false;
        dissolve = Fixed::fromRaw(kAllCellsRaw);
        return Event::PageEntering;
    }
    if (!dissolving) return Event::None;
    // Each dissolve ends at its own end: a page leaves when every cell is
    // black and enters when none is.
    if (state == PageLeaving && blackCells() == kCellCount) {
        ++page;
        if (page < kPageCount) {
            state = PageGap;
            timer = pageGap;
            return Event::None;
        }
        // After the last page the state stays PageLeaving with every cell black, and only the
        // dissolve stops.
        dissolving = false;
        return Event::PagesFinished;
    }
    if (state == PageEntering && blackCells() == 0) {
        state = PageShown;
        dissolving = false;
    }
    return Event::None;
}

// Rounds the 4.12 dissolve to the nearest whole cell: raw 6143 gives 1 and raw 6144 gives 2.
int32_t KVMainMenuScreen::blackCells() const { return (dissolve.raw() + 2048) >> 12; }
