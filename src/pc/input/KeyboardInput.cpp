/*
 * Tracks each key's state from SDL key events and feeds pad actions from it: keys bound to an
 * action press it while down, and keys bound to an axis action pass their scale. Bindings come
 * from addActionBinding, addAxisButtonBinding or appendBindings.
 */
#include "KeyboardInput.h"

#include "ActionMapping.h"

void KeyboardInput::beginFrame() {
    for (ButtonState& key : keys) key.beginFrame();
}

void KeyboardInput::handleKeyEvent(const SDL_KeyboardEvent& event) {
    // Repeats of a held key arrive as further downs and change nothing.
    const uint32_t scancode = uint32_t(event.scancode);
    // SDL_SCANCODE_UNKNOWN and numbers past the array are dropped.
    if (scancode == SDL_SCANCODE_UNKNOWN || scancode >= kKeyCount) return;
    if (event.type == SDL_EVENT_KEY_DOWN) keys[scancode].down = true;
    else if (event.type == SDL_EVENT_KEY_UP) keys[scancode].down = false;
}

void KeyboardInput::applyBindings(ActionMapping& mapping) const {
    for (const auto& [action, scancodes] : actionKeys) {
        for (uint32_t scancode : scancodes)
            if (isKeyDown(scancode)) mapping.pressAction(action);
    }
    // Each entry of a held key is passed to addAxisValue, so one key can drive several axis
    // actions at once.
    for (const auto& [scancode, entries] : axisKeys) {
        if (!isKeyDown(scancode)) continue;
        for (const AxisEntry& entry : entries) mapping.addAxisValue(entry.axisAction, entry.scale);
    }
}

void KeyboardInput::addActionBinding(uint32_t scancode, size_t action) { actionKeys[action].push_back(scancode); }

void KeyboardInput::addAxisButtonBinding(uint32_t scancode, size_t axisAction, float scale) {
    axisKeys[scancode].push_back({axisAction, scale});
}

void KeyboardInput::appendBindings(const KeyboardInput& other) {
    // Lists are concatenated with duplicates kept, so a binding present in both tables is applied
    // twice.
    for (const auto& [action, scancodes] : other.actionKeys) {
        std::vector<uint32_t>& list = actionKeys[action];
        list.insert(list.end(), scancodes.begin(), scancodes.end());
    }
    for (const auto& [scancode, entries] : other.axisKeys) {
        std::vector<AxisEntry>& list = axisKeys[scancode];
        list.insert(list.end(), entries.begin(), entries.end());
    }
}

void KeyboardInput::clear() {
    for (ButtonState& key : keys) key.clear();
}
