// Gamepads plugged in and out while running, with SDL's virtual joysticks
// standing in for the hardware. Needs no display.
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/DefaultBindings.h>

#include <SDL3/SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns one SDL virtual joystick shaped like a gamepad, attached and opened on construction and
// closed and detached by unplug or the destructor, so tests can set its axes and buttons and have
// SDL report them as events.
class VirtualPad {
public:
    explicit VirtualPad(const char* name = "Test Pad") {
        SDL_VirtualJoystickDesc desc;
        // Fills in the struct's size and version before any field is set, as SDL3 requires for its
        // interface structs.
        SDL_INIT_INTERFACE(&desc);
        desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
        desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
        desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
        desc.name = name;
        id = SDL_AttachVirtualJoystick(&desc);
        // The open handle is what axis and button pass to SDL; ok reports whether both this and
        // the attach succeeded.
        joystick = SDL_OpenJoystick(id);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return id != 0 && joystick != nullptr; }
    void axis(SDL_GamepadAxis a, int16_t raw) { SDL_SetJoystickVirtualAxis(joystick, a, raw); }
    void button(SDL_GamepadButton b, bool down) { SDL_SetJoystickVirtualButton(joystick, b, down); }
    // Returns early once the joystick is closed, so an explicit unplug followed by the destructor
    // detaches only once.
    void unplug() {
        if (!joystick) return;
        SDL_CloseJoystick(joystick);
        SDL_DetachVirtualJoystick(id);
        joystick = nullptr;
    }

    // Public so tests can build the expected removal and error log lines, which carry this
    // instance id.
    SDL_JoystickID id = 0;

private:
    SDL_Joystick* joystick = nullptr;
};

// Starts the SDL gamepad subsystem and a mapping with the default bindings for each test, and
// tears them down in reverse.
struct GamepadFixture : testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SDL_Init(SDL_INIT_GAMEPAD)) << SDL_GetError();
        mapping = std::make_unique<ActionMapping>();
        registerPadActions(*mapping);
        setDefaultBindings(*mapping);
    }
    void TearDown() override {
        // Pads are detached and the mapping destroyed before SDL_Quit, so their SDL calls happen
        // while SDL is still running.
        pads.clear();
        mapping.reset();
        SDL_Quit();
    }

    // Each pad is held by unique_ptr so the returned reference stays valid when later plugs grow
    // the vector.
    VirtualPad& plug(const char* name = "Test Pad") {
        pads.push_back(std::make_unique<VirtualPad>(name));
        EXPECT_TRUE(pads.back()->ok()) << SDL_GetError();
        return *pads.back();
    }

    // One host step: begin, every pending SDL event, update.
    void hostStep() {
        ActionMapping& m = *mapping;
        m.beginFrame();
        // Turns the virtual joysticks' new states and plug changes into queued events, which are
        // then all drained between beginFrame and update.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) m.handleEvent(e);
        m.update(kStep);
    }
    // Captures what the mapping prints during one step, so tests can compare connect and remove
    // messages exactly.
    std::string hostStepLog() {
        testing::internal::CaptureStdout();
        hostStep();
        return testing::internal::GetCapturedStdout();
    }

    bool down(const char* action) const { return mapping->isActionDown(mapping->getActionId(action)); }
    bool pressed(const char* action) const { return mapping->wasActionPressed(mapping->getActionId(action)); }
    float axis(const char* action) const { return mapping->getAxisValue(mapping->getActionId(action)); }
    // Counts occupied slots in the mapping's pad array; a removed pad leaves nullptr in its slot.
    int openPads() const {
        int n = 0;
        for (SDL_Gamepad* p : mapping->gamepad.pads) n += p != nullptr;
        return n;
    }

    std::unique_ptr<ActionMapping> mapping;
    std::vector<std::unique_ptr<VirtualPad>> pads;
};

}  // namespace

// One pad through its whole life: connection, stick and button readings, a release, then removal.
TEST_F(GamepadFixture, ConnectDriveAndDisconnect) {
    VirtualPad& pad = plug("Left Hand Pad");
    EXPECT_EQ(hostStepLog(), "Connected gamepad name: Left Hand Pad\n");
    // The first pad takes slot 0 and becomes the active pad.
    EXPECT_EQ(mapping->gamepad.activePad, 0);

    pad.axis(SDL_GAMEPAD_AXIS_LEFTX, -32768);
    pad.axis(SDL_GAMEPAD_AXIS_LEFTY, 16384);
    pad.axis(SDL_GAMEPAD_AXIS_RIGHTX, 1000);
    pad.axis(SDL_GAMEPAD_AXIS_RIGHTY, 32767);
    pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, true);
    hostStep();
    EXPECT_FLOAT_EQ(mapping->gamepad.getAxisValue(SDL_GAMEPAD_AXIS_LEFTX), -32768.0f / 32767.0f);
    // The gamepad axis itself reads -32768 / 32767, about -1.00003, while the action value is
    // clamped to -1.
    EXPECT_EQ(axis("LeftStickX"), -1.0f);  // clamped at the end of the step
    EXPECT_FLOAT_EQ(axis("LeftStickY"), 16384.0f / 32767.0f);
    EXPECT_EQ(axis("RightStickX"), 0.0f);  // inside the dead zone
    EXPECT_EQ(axis("RightStickY"), 1.0f);
    // Both buttons went down this step, so they count as pressed, not just down.
    EXPECT_TRUE(pressed("Cross"));
    EXPECT_TRUE(pressed("Left"));
    EXPECT_FALSE(down("Right"));

    pad.button(SDL_GAMEPAD_BUTTON_DPAD_LEFT, false);
    hostStep();
    // Cross stays down from the previous step, so it is held rather than newly pressed, while Left
    // went up this step.
    EXPECT_TRUE(mapping->isActionHeld(mapping->getActionId("Cross")));
    EXPECT_TRUE(mapping->wasActionReleased(mapping->getActionId("Left")));

    const SDL_JoystickID id = pad.id;
    pad.unplug();
    EXPECT_EQ(hostStepLog(), "Controller removed: " + std::to_string(id) + "\nNew gamepad id: -1\n");
    EXPECT_EQ(mapping->gamepad.activePad, -1);
    EXPECT_EQ(openPads(), 0);
    // One more step runs after the removal before checking that Cross is up and the stick is back
    // at zero.
    hostStep();
    EXPECT_FALSE(down("Cross"));
    EXPECT_EQ(axis("LeftStickX"), 0.0f);
}

// L2 and R2 go down when the trigger reading passes 0.6.
TEST_F(GamepadFixture, TriggersPressL2AndR2BeyondTheThreshold) {
    VirtualPad& pad = plug();
    hostStep();
    // The virtual pad's trigger axis spans -32768..32767 and SDL maps it onto
    // 0..32767, so the reading is checked as well as the action.
    struct Case {
        int16_t raw;
        bool pressed;
    } cases[] = {{-32768, false}, {0, false}, {6000, false}, {7000, true}, {32767, true}};
    for (const Case& c : cases) {
        pad.axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, c.raw);
        pad.axis(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, c.raw);
        hostStep();
        const float reading = mapping->gamepad.getAxisValue(SDL_GAMEPAD_AXIS_LEFT_TRIGGER);
        // The threshold is checked against the reading itself: after SDL's remapping raw 6000
        // stays under 0.6 and raw 7000 goes over it.
        ASSERT_EQ(reading > 0.6f, c.pressed) << "raw " << c.raw << " read as " << reading;
        EXPECT_EQ(down("L2"), c.pressed) << c.raw;
        EXPECT_EQ(down("R2"), c.pressed) << c.raw;
    }
    // Back under the threshold: released.
    pad.axis(SDL_GAMEPAD_AXIS_LEFT_TRIGGER, -32768);
    hostStep();
    EXPECT_TRUE(mapping->wasActionReleased(mapping->getActionId("L2")));
    EXPECT_TRUE(down("R2"));
}

// Binds LEFTX in its positive direction to R3 and its negative direction to L3, then checks that a
// reading at 0.6 presses neither and one just beyond it presses only the matching side.
TEST_F(GamepadFixture, AxisDirectionsAreStrictlyBeyondTheThreshold) {
    mapping->gamepad.addAxisAsButtonBinding({SDL_GAMEPAD_AXIS_LEFTX, true}, mapping->getActionId("R3"));
    mapping->gamepad.addAxisAsButtonBinding({SDL_GAMEPAD_AXIS_LEFTX, false}, mapping->getActionId("L3"));
    VirtualPad& pad = plug();
    hostStep();
    struct Case {
        int16_t raw;  // 19660 reads 0.599994, 19661 reads 0.600024
        bool positive, negative;
    } cases[] = {{0, false, false},      {19660, false, false}, {19661, true, false},
                 {-19660, false, false}, {-19661, false, true}, {-32768, false, true}};
    for (const Case& c : cases) {
        pad.axis(SDL_GAMEPAD_AXIS_LEFTX, c.raw);
        hostStep();
        EXPECT_EQ(down("R3"), c.positive) << c.raw;
        EXPECT_EQ(down("L3"), c.negative) << c.raw;
    }
}

// Two pads at once: button events from either reach the actions, but stick actions read only the
// active pad.
TEST_F(GamepadFixture, ButtonsOfAnyPadButSticksOfTheActiveOne) {
    VirtualPad& first = plug("First");
    VirtualPad& second = plug("Second");
    EXPECT_EQ(hostStepLog(), "Connected gamepad name: First\nConnected gamepad name: Second\n");
    EXPECT_EQ(mapping->gamepad.activePad, 1);  // the last one plugged in

    first.button(SDL_GAMEPAD_BUTTON_NORTH, true);
    first.axis(SDL_GAMEPAD_AXIS_LEFTX, -32768);
    second.axis(SDL_GAMEPAD_AXIS_LEFTX, 16384);
    hostStep();
    // Triangle comes from the first pad's button although the second pad is active, while
    // LeftStickX shows the second pad's 16384 and ignores the first's -32768.
    EXPECT_TRUE(pressed("Triangle"));
    EXPECT_FLOAT_EQ(axis("LeftStickX"), 16384.0f / 32767.0f);

    // Unplugging the pad that is not active closes it; the lowest slot in
    // use becomes active.
    const SDL_JoystickID firstId = first.id;
    first.unplug();
    // The removal log names the new active slot: slot 0 is left empty and slot 1 becomes active.
    EXPECT_EQ(hostStepLog(), "Controller removed: " + std::to_string(firstId) + "\nNew gamepad id: 1\n");
    EXPECT_EQ(mapping->gamepad.pads[0], nullptr);
    EXPECT_EQ(openPads(), 1);

    // A new pad takes the free slot.
    plug("Third");
    EXPECT_EQ(hostStepLog(), "Connected gamepad name: Third\n");
    // The newest pad becomes active again, as the second pad did above.
    EXPECT_EQ(mapping->gamepad.activePad, 0);
    EXPECT_EQ(openPads(), 2);
}

// Forty plug and unplug rounds: each new pad lands in slot 0 and drives Cross, and each removal
// clears the active pad and the action.
TEST_F(GamepadFixture, ManyPlugInsInARowEachWork) {
    SDL_JoystickID lastId = 0;
    for (int round = 0; round < 40; ++round) {
        // Scoped to the round; its destructor finds it already unplugged and does nothing more.
        VirtualPad pad;
        hostStep();
        ASSERT_EQ(mapping->gamepad.activePad, 0) << "round " << round;
        pad.button(SDL_GAMEPAD_BUTTON_SOUTH, true);
        hostStep();
        EXPECT_TRUE(down("Cross")) << "round " << round;
        lastId = pad.id;
        pad.unplug();
        hostStep();
        EXPECT_EQ(mapping->gamepad.activePad, -1);
        EXPECT_FALSE(down("Cross"));
    }
    EXPECT_GE(lastId, 40u);  // instance ids grew far past the slot count
    EXPECT_EQ(openPads(), 0);
}

// Sixteen pads fill every slot, with the last one plugged, slot 15, active.
TEST_F(GamepadFixture, SeventeenthPadAtOnceIsTurnedAway) {
    for (int i = 0; i < 16; ++i) plug();
    hostStep();
    EXPECT_EQ(openPads(), 16);
    EXPECT_EQ(mapping->gamepad.activePad, 15);

    VirtualPad& extra = plug("Extra");
    // SDL may announce a virtual pad more than once; each announcement is turned away.
    const std::string turnedAway = "[error] No free gamepad slot for gamepad " + std::to_string(extra.id) + "\n";
    const std::string log = hostStepLog();
    ASSERT_FALSE(log.empty());
    // The log must consist only of whole copies of the rejection line; a partial or different line
    // fails the chunk compare.
    for (size_t at = 0; at < log.size(); at += turnedAway.size()) EXPECT_EQ(log.substr(at, turnedAway.size()), turnedAway);
    EXPECT_EQ(openPads(), 16);
    EXPECT_EQ(mapping->gamepad.activePad, 15);

    // Unplugging one frees its slot for the next pad.
    pads[3]->unplug();
    hostStep();
    EXPECT_EQ(mapping->gamepad.pads[3], nullptr);
    // Removing the pad in slot 3 makes the lowest occupied slot, 0, active.
    EXPECT_EQ(mapping->gamepad.activePad, 0);
    plug("Late");
    EXPECT_EQ(hostStepLog(), "Connected gamepad name: Late\n");
    // The late pad fills the freed slot 3 and becomes active.
    EXPECT_EQ(mapping->gamepad.activePad, 3);
}

// A pad already attached when the mapping is built is opened by the mapping's construction,
// without waiting for an event.
TEST_F(GamepadFixture, PadPresentAtStartUpIsOpenedOnce) {
    plug("Early");
    // Replaces the SetUp mapping so that construction happens after the pad exists.
    mapping = std::make_unique<ActionMapping>();
    registerPadActions(*mapping);
    setDefaultBindings(*mapping);
    // Slot 0 is taken and active before any step runs.
    EXPECT_EQ(mapping->gamepad.activePad, 0);
    EXPECT_EQ(openPads(), 1);
    // The added event SDL queued for it finds it open already.
    EXPECT_EQ(hostStepLog(), "");
    EXPECT_EQ(openPads(), 1);
    pads[0]->button(SDL_GAMEPAD_BUTTON_START, true);
    hostStep();
    // The pad opened at construction delivers button events like one opened by an event.
    EXPECT_TRUE(pressed("Start"));
}

// An added event for an instance id with no device behind it makes the open fail; the mapping logs
// the SDL error, prints no connect line and takes no slot.
TEST_F(GamepadFixture, PadThatFailsToOpenIsReportedWithoutAName) {
    SDL_Event e{};
    e.type = SDL_EVENT_GAMEPAD_ADDED;
    e.gdevice.which = 999999;
    testing::internal::CaptureStdout();
    mapping->handleEvent(e);
    const std::string log = testing::internal::GetCapturedStdout();
    // rfind from position 0 only matches at the start, so this checks that the log begins with the
    // error prefix whatever SDL's message after it says.
    EXPECT_EQ(log.rfind("[error] SDL_OpenGamepad failed: ", 0), 0u) << log;
    EXPECT_EQ(log.find("Connected gamepad name"), std::string::npos) << log;
    EXPECT_EQ(mapping->gamepad.activePad, -1);
    EXPECT_EQ(openPads(), 0);
}
