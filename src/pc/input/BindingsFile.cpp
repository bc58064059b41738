// Reading the bindings file: a "keyboard" and a "gamepad" section that bind
// keys, gamepad buttons and gamepad axes by name to the registered actions.
// Every problem is reported by throwing, with the dotted path of the place.
#include "ActionMapping.h"
#include "InputNames.h"

#include <pc/files/JsonDocument.h>

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

// Runs one section reader, putting the section's name in front of whatever
// it reports.
template <typename Read>
void readSection(const std::string& prefix, Read&& read) {
    try {
        read();
    } catch (const std::exception& e) {
        throw std::runtime_error(fmt::format("{}{}", prefix, e.what()));
    }
}

// Any scale is taken: the step clamps each axis action to -1..1. A number too
// large for a float is not, as two opposite keys held at once would add up to
// no number at all.
float readScale(const JsonValue& element) {
    float scale = 0.0f;
    element.getFloat("scale", scale);
    if (!std::isfinite(scale))
        throw std::runtime_error(fmt::format("{}.scale is {}, not a finite number", element.getPath(), scale));
    return scale;
}

// Without Cross and Start nothing can leave the title, so a file that binds
// neither key nor button to one of them is no use to anybody.
constexpr const char* kRequiredActions[] = {"Cross", "Start"};

bool bound(const KeyboardInput& keyboard, const GamepadInput& gamepad, size_t action) {
    const auto keys = keyboard.actionKeys.find(action);
    if (keys != keyboard.actionKeys.end() && !keys->second.empty()) return true;
    const auto buttons = gamepad.actionButtons.find(action);
    if (buttons != gamepad.actionButtons.end() && !buttons->second.empty()) return true;
    const auto axes = gamepad.actionAxisButtons.find(action);
    return axes != gamepad.actionAxisButtons.end() && !axes->second.empty();
}

}  // namespace

void ActionMapping::loadBindings(const std::filesystem::path& path) {
    const JsonDocument document = JsonDocument::load(path);
    if (!document.opened()) throw std::runtime_error(fmt::format("failed to load input mapping from {}", path.string()));
    const JsonValue root = document.root();

    // The file is read into scratch tables first, so that a file failing
    // half-way leaves nothing behind for the caller's fallback to mix with.
    KeyboardInput fileKeyboard;
    GamepadInput fileGamepad;
    const std::string file = path.string();
    readSection(file + ": Loading keyboard mapping: ",
                [&] { fileKeyboard.loadBindings(root.child("keyboard"), *this); });
    readSection(file + ": Loading gamepad mapping: ", [&] { fileGamepad.loadBindings(root.child("gamepad"), *this); });
    for (const char* action : kRequiredActions)
        if (!bound(fileKeyboard, fileGamepad, getActionId(action)))
            throw std::runtime_error(fmt::format("{}: no key and no button is bound to {}", file, action));
    keyboard.appendBindings(fileKeyboard);
    gamepad.appendBindings(fileGamepad);
}

void KeyboardInput::loadBindings(const JsonValue& section, ActionMapping& mapping) {
    for (const auto& [name, keysValue] : section.child("action").objectItems()) {
        const size_t action = mapping.getActionId(name);
        // A single name is a list of one.
        for (const std::string& key : keysValue.getStringArray())
            addActionBinding(uint32_t(keyNames.getValue(key)), action);
    }

    if (!section.has("axisButton")) return;
    for (const JsonValue& element : section.child("axisButton").arrayItems()) {
        std::string key, tag;
        element.getString("key", key);
        element.getString("tag", tag);
        const float scale = readScale(element);
        const uint32_t scancode = uint32_t(keyNames.getValue(key));
        addAxisButtonBinding(scancode, mapping.getActionId(tag), scale);
    }
}

void GamepadInput::loadBindings(const JsonValue& section, ActionMapping& mapping) {
    for (const auto& [name, entriesValue] : section.child("action").objectItems()) {
        const size_t action = mapping.getActionId(name);
        for (const std::string& entry : entriesValue.getStringArray()) {
            // A trailing sign makes the entry an axis direction, whatever precedes it.
            const char last = entry.empty() ? '\0' : entry.back();
            if (last == '+' || last == '-') {
                const int axis = gamepadAxisNames.getValue(entry.substr(0, entry.size() - 1));
                addAxisAsButtonBinding({axis, last == '+'}, action);
            } else {
                addActionBinding(gamepadButtonNames.getValue(entry), action);
            }
        }
    }

    for (const JsonValue& element : section.child("axis").arrayItems()) {
        std::string axisName, tag;
        element.getString("axis", axisName);
        element.getString("tag", tag);
        const int axis = gamepadAxisNames.getValue(axisName);
        addAxisBinding(axis, mapping.getActionId(tag));
    }

    if (!section.has("axisButton")) return;
    for (const JsonValue& element : section.child("axisButton").arrayItems()) {
        if (!element.has("button")) continue;
        std::string tag, buttonName;
        element.getString("tag", tag);
        element.getString("button", buttonName);
        const float scale = readScale(element);
        const int button = gamepadButtonNames.getValue(buttonName);
        addAxisButtonBinding(button, mapping.getActionId(tag), scale);
    }
}
