// Every key's state by SDL scancode, and the keys bound to pad actions.
// Button bindings are kept per action, axis bindings per key.
#pragma once

#include "ButtonState.h"

#include <SDL3/SDL_events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ActionMapping;
class JsonValue;

class KeyboardInput {
public:
    static constexpr uint32_t kKeyCount = SDL_SCANCODE_COUNT;

    struct AxisEntry {
        size_t axisAction;
        float scale;
        bool operator==(const AxisEntry&) const = default;
    };

    void beginFrame();
    void handleKeyEvent(const SDL_KeyboardEvent& event);
    void applyBindings(ActionMapping& mapping) const;
    void addActionBinding(uint32_t scancode, size_t action);
    void addAxisButtonBinding(uint32_t scancode, size_t axisAction, float scale);
    // Reads the "keyboard" section of a bindings file.
    void loadBindings(const JsonValue& section, ActionMapping& mapping);
    // Appends every binding of another keyboard's tables to this one's.
    void appendBindings(const KeyboardInput& other);

    bool wasKeyPressed(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].wasJustPressed(); }
    bool wasKeyReleased(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].wasJustReleased(); }
    bool isKeyDown(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].isDown(); }
    bool isKeyHeld(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].isHeld(); }
    void clear();

    std::array<ButtonState, kKeyCount> keys{};
    std::unordered_map<size_t, std::vector<uint32_t>> actionKeys;
    std::unordered_map<uint32_t, std::vector<AxisEntry>> axisKeys;
};
