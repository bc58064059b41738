/*
 * Keeps SDL gamepads open in up to sixteen slots, filled by openConnectedPads at start and by
 * added and removed events later, with activePad naming the slot whose axes are polled. Button
 * events from every open pad land in one shared array of button states. applyBindings turns those
 * states and the axes into pad actions through four binding tables, which the add methods and
 * appendBindings fill. The axis configs exist only after openConnectedPads has run, and
 * getAxisValue and setAxisInverted rely on them.
 */
#include "GamepadInput.h"

#include "ActionMapping.h"

#include <cinttypes>
#include <cstdio>

void GamepadInput::openConnectedPads() {
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    for (int i = 0; ids && i < count; ++i) {
        const int slot = freeSlot();
        // Once all sixteen slots are taken, the remaining pads stay unopened.
        if (slot < 0) break;
        // activePad ends as the slot of the last pad that opened, or keeps its value if none
        // opened.
        if (openIntoSlot(ids[i], slot)) activePad = slot;
    }
    SDL_free(ids);

    // try_emplace leaves an existing config and its inversion untouched on a second call; every
    // axis gets a config even with no pad connected.
    for (int axis = 0; axis < kAxisCount; ++axis) axes.try_emplace(axis, GamepadAxisConfig{axis, kDeadZone, false, 0.0f});
}

int GamepadInput::slotOf(SDL_JoystickID id) const {
    // Only occupied slots are compared, so the zero id of an emptied slot never matches.
    for (int slot = 0; slot < kPadSlots; ++slot)
        if (pads[slot] && padIds[slot] == id) return slot;
    return -1;
}

int GamepadInput::freeSlot() const {
    for (int slot = 0; slot < kPadSlots; ++slot)
        if (!pads[slot]) return slot;
    return -1;
}

bool GamepadInput::openIntoSlot(SDL_JoystickID id, int slot) {
    SDL_Gamepad* pad = SDL_OpenGamepad(id);
    if (!pad) {
        std::printf("[error] SDL_OpenGamepad failed: %s\n", SDL_GetError());
        return false;
    }
    pads[slot] = pad;
    padIds[slot] = id;
    return true;
}

void GamepadInput::beginFrame() {
    for (ButtonState& button : buttons) button.beginFrame();
}

void GamepadInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_EVENT_GAMEPAD_BUTTON_DOWN:
        case SDL_EVENT_GAMEPAD_BUTTON_UP:
            handleButtonEvent(event.gbutton);
            break;
        case SDL_EVENT_GAMEPAD_ADDED:
            padAdded(event.gdevice.which);
            break;
        case SDL_EVENT_GAMEPAD_REMOVED:
            padRemoved(event.gdevice.which);
            break;
        default:
            break;
    }
}

void GamepadInput::handleButtonEvent(const SDL_GamepadButtonEvent& event) {
    // Every pad feeds the same button states.
    if (event.button >= kButtonCount) return;
    // Because the states are shared, a release on one pad clears a button that another pad still
    // holds.
    if (event.type == SDL_EVENT_GAMEPAD_BUTTON_DOWN) buttons[event.button].down = true;
    else if (event.type == SDL_EVENT_GAMEPAD_BUTTON_UP) buttons[event.button].down = false;
}

void GamepadInput::padAdded(SDL_JoystickID id) {
    // Pads already open (found at start-up, then announced again) stay as they are.
    if (slotOf(id) >= 0) return;
    const int slot = freeSlot();
    if (slot < 0) {
        std::printf("[error] No free gamepad slot for gamepad %" PRIu32 "\n", id);
        return;
    }
    if (!openIntoSlot(id, slot)) return;
    // A newly connected pad becomes the active one and takes over the axes.
    activePad = slot;
    const char* name = SDL_GetGamepadName(pads[slot]);
    std::printf("Connected gamepad name: %s\n", name ? name : "(no name)");
}

void GamepadInput::padRemoved(SDL_JoystickID id) {
    const int slot = slotOf(id);
    if (slot >= 0) {
        SDL_CloseGamepad(pads[slot]);
        pads[slot] = nullptr;
        padIds[slot] = 0;
    }
    std::printf("Controller removed: %" PRIu32 "\n", id);
    // The active pad becomes the lowest occupied slot: with pads in slots 0, 1 and 2 and slot 2
    // active, removing slot 1 makes slot 0 active.
    pickActivePad();
    std::printf("New gamepad id: %d\n", activePad);
}

void GamepadInput::pickActivePad() {
    activePad = -1;
    for (int slot = 0; slot < kPadSlots; ++slot) {
        if (pads[slot]) {
            activePad = slot;
            return;
        }
    }
}

void GamepadInput::applyBindings(ActionMapping& mapping) {
    // With no active pad nothing reaches the mapping, and the axis values keep their last
    // readings.
    if (activePad < 0) return;

    for (const auto& [action, list] : actionButtons) {
        // Button numbers at or past kButtonCount, as a bindings file may give, are skipped; each
        // held button of an action presses it.
        for (uint64_t button : list)
            if (button < uint64_t(kButtonCount) && buttons[button].isDown()) mapping.pressAction(action);
    }

    SDL_Gamepad* pad = pads[activePad];
    // Every axis is updated whether bound or not, so getAxisValue and the axis-as-button pass
    // below see this step's reading.
    for (auto& [axis, config] : axes) {
        const int16_t raw = pad ? SDL_GetGamepadAxis(pad, SDL_GamepadAxis(axis)) : 0;
        const float value = config.update(raw);
        const auto bound = axisActions.find(axis);
        if (bound == axisActions.end()) continue;
        for (size_t axisAction : bound->second) mapping.addAxisValue(axisAction, value);
    }

    // This pass must follow the axis loop because it reads the values just updated; with the 0.6
    // threshold, exactly 0.6 presses nothing and 0.61 presses a positive direction.
    for (const auto& [action, list] : actionAxisButtons) {
        for (const AxisButton& direction : list) {
            const auto config = axes.find(direction.axis);
            if (config == axes.end()) continue;
            const float value = config->second.value;
            if (direction.positive ? value > kAxisPressThreshold : value < -kAxisPressThreshold)
                mapping.pressAction(action);
        }
    }

    // A held button passes its scale to addAxisValue, so a scale of -1 pushes its axis action
    // toward -1 each step the button is down.
    for (const auto& [button, entry] : buttonAxisActions)
        if (isButtonDown(button)) mapping.addAxisValue(entry.axisAction, entry.scale);
}

void GamepadInput::addActionBinding(int button, size_t action) { actionButtons[action].push_back(uint64_t(button)); }

void GamepadInput::addAxisAsButtonBinding(AxisButton axisButton, size_t action) {
    actionAxisButtons[action].push_back(axisButton);
}

void GamepadInput::addAxisBinding(int axis, size_t axisAction) { axisActions[axis].push_back(axisAction); }

void GamepadInput::addAxisButtonBinding(int button, size_t axisAction, float scale) {
    buttonAxisActions.try_emplace(button, AxisEntry{axisAction, scale});
}

// Lists for the same action or axis are concatenated with duplicates kept; for button-to-axis
// entries this object's existing entry wins over other's.
void GamepadInput::appendBindings(const GamepadInput& other) {
    for (const auto& [action, list] : other.actionButtons) {
        std::vector<uint64_t>& mine = actionButtons[action];
        mine.insert(mine.end(), list.begin(), list.end());
    }
    for (const auto& [action, list] : other.actionAxisButtons) {
        std::vector<AxisButton>& mine = actionAxisButtons[action];
        mine.insert(mine.end(), list.begin(), list.end());
    }
    for (const auto& [axis, list] : other.axisActions) {
        std::vector<size_t>& mine = axisActions[axis];
        mine.insert(mine.end(), list.begin(), list.end());
    }
    for (const auto& [button, entry] : other.buttonAxisActions) buttonAxisActions.try_emplace(button, entry);
}

float GamepadInput::getAxisValue(int axis) const {
    // -1 stands for no axis and reads as 0; any other number without a config throws
    // std::out_of_range from at, which covers every number before openConnectedPads.
    if (axis == -1) return 0.0f;
    return axes.at(axis).value;
}

void GamepadInput::setAxisInverted(int axis, bool inverted) {
    if (axis == -1) return;
    axes.at(axis).setInverted(inverted);
}

void GamepadInput::resetAxes() {
    // Only the values go to zero; dead zone and inversion stay.
    for (auto& [axis, config] : axes) config.reset();
}

void GamepadInput::closeAll() {
    for (int slot = 0; slot < kPadSlots; ++slot) {
        if (!pads[slot]) continue;
        SDL_CloseGamepad(pads[slot]);
        pads[slot] = nullptr;
        padIds[slot] = 0;
    }
}
