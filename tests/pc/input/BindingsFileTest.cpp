/*
 * Tests loadBindings, which reads a file's keyboard and gamepad sections into an ActionMapping's
 * binding tables, and loadBindingsOrDefaults, which uses that file at start-up or else the
 * built-in defaults. The actions must be registered with registerPadActions before loading, since
 * each name in the file is looked up by id. A failure reports the section and the JSON path, and
 * it leaves no binding behind, even when an earlier section was read cleanly. A file must also
 * bind both Cross and Start; other tests check what good entries add to each table and how keys
 * then drive actions.
 */
#include "BindingTables.h"
#include "FileErrors.h"
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>
#include <pc/input/BindingsAtStartup.h>
#include <pc/input/DefaultBindings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BindingsFileFixture : testing::Test {
    std::filesystem::path dir = makeTempDir("bindings");
    std::filesystem::path path = dir / "input_bindings.json";
    ActionMapping m;

    // Registering first matters: loadBindings looks up each action name, and an unregistered name
    // fails the load.
    BindingsFileFixture() { registerPadActions(m); }

    void write(const std::string& text) { writeTextFile(path, text); }

    // The load's error text with the file's path written as {path}, or "" on success.
    std::string loadError() { return loadError(m); }
    // This overload lets a case load into a fresh mapping instead of the fixture's m.
    std::string loadError(ActionMapping& mapping) {
        return errorWithPathPlaceholder([&] { mapping.loadBindings(path); }, path);
    }
    // getActionId throws for an unknown name, so a misspelt name here fails the test instead of
    // giving a wrong id.
    size_t id(const char* name) const { return m.getActionId(name); }
};

// A gamepad section that reads cleanly, for texts that test the keyboard.
const std::string kGamepadOk = R"("gamepad": {"action": {}, "axis": []})";
// This keyboard section has only the required "action" key; "axisButton" may be left out.
const std::string kKeyboardOk = R"("keyboard": {"action": {}})";

}  // namespace

// Sections are read keyboard first, so a file with neither section reports the keyboard. Key,
// button and action names are matched case-sensitively. A valid entry next to a bad one does not
// survive: the whole file is taken back.
TEST_F(BindingsFileFixture, ErrorsNameThePlaceAndLeaveNoBindingBehind) {
    const std::string missing = "the key doesn't exist and no default value was provided";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    } cases[] = {
        {"no sections", "{}", "{path}: Loading keyboard mapping: {path} doesn't have a key keyboard"},
        {"no gamepad section", "{" + kKeyboardOk + "}", "{path}: Loading gamepad mapping: {path} doesn't have a key gamepad"},
        {"keyboard without action", R"({"keyboard": {}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: {path}.keyboard doesn't have a key action"},
        {"keyboard section not an object", R"({"keyboard": [], )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: {path}.keyboard doesn't have a key action"},
        {"unknown key", R"({"keyboard": {"action": {"Cross": ["Z", "NOPE"]}}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: value not found for string \"NOPE\""},
        {"key name in lower case", R"({"keyboard": {"action": {"Cross": ["z"]}}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: value not found for string \"z\""},
        {"action in lower case", R"({"keyboard": {"action": {"cross": ["Z"]}}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: ActionMapping: action 'cross' was not registered"},
        {"action written as an array", R"({"keyboard": {"action": [["Z"]]}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: ActionMapping: action '0' was not registered"},
        {"key list holds a number", R"({"keyboard": {"action": {"Cross": [5]}}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: [json.exception.type_error.302] type must be string, but is number"},
        {"axisButton element without key",
         R"({"keyboard": {"action": {}, "axisButton": [{"tag": "LeftStickX", "scale": 1}]}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: can't get field 'key' from '{path}.keyboard.axisButton[0]': " + missing},
        {"axisButton element that is a number", R"({"keyboard": {"action": {}, "axisButton": [3]}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: can't get field 'key' from '{path}.keyboard.axisButton[0]': " + missing},
        {"missing member before unknown name",
         R"({"keyboard": {"action": {}, "axisButton": [{"key": "A", "tag": "LeftStickX", "scale": 1}, {"key": "NOPE"}]}, )" +
             kGamepadOk + "}",
         "{path}: Loading keyboard mapping: can't get field 'tag' from '{path}.keyboard.axisButton[1]': " + missing},
        {"scale of the wrong type",
         R"({"keyboard": {"action": {}, "axisButton": [{"key": "A", "tag": "LeftStickX", "scale": "1"}]}, )" +
             kGamepadOk + "}",
         "{path}: Loading keyboard mapping: can't get field 'scale' from '{path}.keyboard.axisButton[0]': "
         "[json.exception.type_error.302] type must be number, but is string"},
        {"unknown axis tag",
         R"({"keyboard": {"action": {}, "axisButton": [{"key": "A", "tag": "StickX", "scale": 1}]}, )" + kGamepadOk +
             "}",
         "{path}: Loading keyboard mapping: ActionMapping: action 'StickX' was not registered"},
        // The keyboard section is good, but a failing file is taken back whole.
        {"gamepad without axis", R"({"keyboard": {"action": {"Cross": ["Z"]}}, "gamepad": {"action": {}}})",
         "{path}: Loading gamepad mapping: {path}.gamepad doesn't have a key axis"},
        {"gamepad without action", "{" + kKeyboardOk + R"(, "gamepad": {"axis": []}})",
         "{path}: Loading gamepad mapping: {path}.gamepad doesn't have a key action"},
        {"button name with a sign", "{" + kKeyboardOk + R"(, "gamepad": {"action": {"Up": ["DPAD_UP+"]}, "axis": []}})",
         "{path}: Loading gamepad mapping: value not found for string \"DPAD_UP\""},
        {"a sign alone", "{" + kKeyboardOk + R"(, "gamepad": {"action": {"Up": ["-"]}, "axis": []}})",
         "{path}: Loading gamepad mapping: value not found for string \"\""},
        {"an empty entry", "{" + kKeyboardOk + R"(, "gamepad": {"action": {"Up": [""]}, "axis": []}})",
         "{path}: Loading gamepad mapping: value not found for string \"\""},
        {"axis name as a button", "{" + kKeyboardOk + R"(, "gamepad": {"action": {"L2": ["LEFT_TRIGGER"]}, "axis": []}})",
         "{path}: Loading gamepad mapping: value not found for string \"LEFT_TRIGGER\""},
        {"axis element without tag",
         "{" + kKeyboardOk +
             R"(, "gamepad": {"action": {}, "axis": [{"axis": "LEFTX", "tag": "LeftStickX"}, {"axis": "LEFTY"}]}})",
         "{path}: Loading gamepad mapping: can't get field 'tag' from '{path}.gamepad.axis[1]': " + missing},
        {"unknown axis", "{" + kKeyboardOk + R"(, "gamepad": {"action": {}, "axis": [{"axis": "LEFT", "tag": "LeftStickX"}]}})",
         "{path}: Loading gamepad mapping: value not found for string \"LEFT\""},
        {"gamepad axisButton without scale",
         "{" + kKeyboardOk +
             R"(, "gamepad": {"action": {}, "axis": [], "axisButton": [{"button": "SOUTH", "tag": "LeftStickX"}]}})",
         "{path}: Loading gamepad mapping: can't get field 'scale' from '{path}.gamepad.axisButton[0]': " + missing},
        {"gamepad axisButton with an unknown button",
         "{" + kKeyboardOk +
             R"(, "gamepad": {"action": {}, "axis": [], "axisButton": [{"button": "MISC1", "tag": "LeftStickX", "scale": 1}]}})",
         "{path}: Loading gamepad mapping: value not found for string \"MISC1\""},
        // Two opposite keys of scales too large for a float would add up to no number.
        {"key scale too large for a float",
         R"({"keyboard": {"action": {}, "axisButton": [{"key": "A", "tag": "LeftStickX", "scale": 1e300}]}, )" +
             kGamepadOk + "}",
         "{path}: Loading keyboard mapping: {path}.keyboard.axisButton[0].scale is inf, not a finite number"},
        {"gamepad button scale too large for a float",
         "{" + kKeyboardOk +
             R"(, "gamepad": {"action": {}, "axis": [], "axisButton": [{"button": "NORTH", "tag": "LeftStickX", "scale": -1e39}]}})",
         "{path}: Loading gamepad mapping: {path}.gamepad.axisButton[0].scale is -inf, not a finite number"},
        {"bare name that is a number", R"({"keyboard": {"action": {"Cross": 5}}, )" + kGamepadOk + "}",
         "{path}: Loading keyboard mapping: [json.exception.type_error.302] type must be string, but is number"},
        // Nothing could leave the title.
        {"every table empty", "{" + kKeyboardOk + ", " + kGamepadOk + "}",
         "{path}: no key and no button is bound to Cross"},
        {"Cross and Start as null", R"({"keyboard": {"action": {"Cross": null, "Start": null}}, )" + kGamepadOk + "}",
         "{path}: no key and no button is bound to Cross"},
        {"Start with an empty list",
         R"({"keyboard": {"action": {"Cross": ["Z"], "Start": []}}, )" + kGamepadOk + "}",
         "{path}: no key and no button is bound to Start"},
        {"Cross only as a stick's axis", R"({"keyboard": {"action": {"Start": ["RETURN"]}, "axisButton": [{"key": "Z", "tag": "LeftStickX", "scale": 1}]}, )" + kGamepadOk + "}",
         "{path}: no key and no button is bound to Cross"},
    };
    for (const Case& c : cases) {
        // A fresh mapping per case means bindings from an earlier case cannot mask whether a
        // failed load added any.
        ActionMapping fresh;
        registerPadActions(fresh);
        write(c.text);
        EXPECT_EQ(loadError(fresh), c.error) << c.what;
        EXPECT_TRUE(hasNoBindings(fresh)) << c.what << ": a failed file must add nothing";
    }
}

TEST_F(BindingsFileFixture, FileThatCannotBeReadOrParsed) {
    // Nothing has been written to the path yet, so this is the unreadable-file error, which has no
    // parser detail.
    EXPECT_EQ(loadError(), "failed to load input mapping from {path}");
    write("");
    const std::string empty = loadError();
    // rfind with position 0 only matches at the start, so this is a prefix test; the parser's full
    // message goes on past the column.
    EXPECT_EQ(empty.rfind("{path}: [json.exception.parse_error.101] parse error at line 1, column 1", 0), 0u) << empty;
    write("{} // a comment\n");  // trailing text after the first value is never read
    EXPECT_EQ(loadError(), "{path}: Loading keyboard mapping: {path} doesn't have a key keyboard");
    // A comment before the first value is a parse error, unlike one after it.
    write("// a comment\n{}");
    EXPECT_EQ(loadError().rfind("{path}: [json.exception.parse_error.101] parse error at line 1, column 1", 0), 0u);
    // None of the failed loads above left a binding in m.
    EXPECT_TRUE(hasNoBindings(m));
}

TEST_F(BindingsFileFixture, FileMirroringTheDefaultsGivesTheDefaults) {
    // loadBindings is called without catching, so any error in the fixture file fails the test.
    m.loadBindings(sourceDir() / "tests/pc/input/fixtures/default_bindings.json");
    ActionMapping defaults;
    registerPadActions(defaults);
    setDefaultBindings(defaults);
    expectSameBindings(m, defaults);
}

TEST_F(BindingsFileFixture, EntriesAddWhatTheyName) {
    write(R"({
        "comment": "unknown keys are ignored",
        "keyboard": {
            "action": {"Cross": ["Z", "Z"], "Circle": ["Z"], "LeftStickX": ["KP_5"], "Start": ["RETURN"]},
            "axisButton": [
                {"key": "J", "tag": "LeftStickX", "scale": 0.5},
                {"key": "J", "tag": "LeftStickX", "scale": 0.25},
                {"key": "M", "tag": "Cross", "scale": 1, "extra": true}
            ]
        },
        "gamepad": {
            "action": {"L2": ["LEFT_TRIGGER+", "LEFTX-"], "Cross": ["SOUTH", "SOUTH"]},
            "axis": [{"axis": "RIGHT_TRIGGER", "tag": "RightStickY"}, {"axis": "RIGHT_TRIGGER", "tag": "RightStickX"}],
            "axisButton": [
                {"button": "NORTH", "tag": "RightStickX", "scale": -0.5},
                {"button": "NORTH", "tag": "RightStickY", "scale": 1},
                {"tag": "RightStickY", "scale": 1},
                7
            ]
        }
    })");
    // Unknown top-level keys and extra members are ignored. Duplicate names are kept as written,
    // and an axis action may sit in the keyboard action table.
    ASSERT_EQ(loadError(), "");

    const std::unordered_map<size_t, std::vector<uint32_t>> keys = {
        {id("Cross"), {SDL_SCANCODE_Z, SDL_SCANCODE_Z}},
        {id("Circle"), {SDL_SCANCODE_Z}},
        {id("LeftStickX"), {SDL_SCANCODE_KP_5}},  // accepted; pressing an axis does nothing
        {id("Start"), {SDL_SCANCODE_RETURN}},
    };
    EXPECT_EQ(m.keyboard.actionKeys, keys);
    // Entries for one key are kept in file order, so they can add up. A keyboard axisButton tag
    // may name a button action.
    const std::unordered_map<uint32_t, std::vector<KeyboardInput::AxisEntry>> axisKeys = {
        {SDL_SCANCODE_J, {{id("LeftStickX"), 0.5f}, {id("LeftStickX"), 0.25f}}},
        {SDL_SCANCODE_M, {{id("Cross"), 1.0f}}},
    };
    EXPECT_EQ(m.keyboard.axisKeys, axisKeys);

    // The + sign is stored as true and the - sign as false.
    const std::unordered_map<size_t, std::vector<GamepadInput::AxisButton>> directions = {
        {id("L2"), {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, true}, {SDL_GAMEPAD_AXIS_LEFTX, false}}}};
    EXPECT_EQ(m.gamepad.actionAxisButtons, directions);
    const std::unordered_map<size_t, std::vector<uint64_t>> buttons = {
        {id("Cross"), {SDL_GAMEPAD_BUTTON_SOUTH, SDL_GAMEPAD_BUTTON_SOUTH}}};
    EXPECT_EQ(m.gamepad.actionButtons, buttons);
    // One gamepad axis feeds every action listed for it, in file order.
    const std::unordered_map<int, std::vector<size_t>> axes = {
        {SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, {id("RightStickY"), id("RightStickX")}}};
    EXPECT_EQ(m.gamepad.axisActions, axes);
    // The first entry of a button stays; elements without "button" are skipped.
    const std::unordered_map<int, GamepadInput::AxisEntry> buttonAxes = {
        {SDL_GAMEPAD_BUTTON_NORTH, {id("RightStickX"), -0.5f}}};
    EXPECT_EQ(m.gamepad.buttonAxisActions, buttonAxes);

    // Two axisButton entries of one key add up; one key presses every action it is listed under.
    step(m, {keyEvent(SDL_SCANCODE_J, true), keyEvent(SDL_SCANCODE_Z, true)});
    EXPECT_FLOAT_EQ(m.getAxisValue(id("LeftStickX")), 0.75f);
    EXPECT_TRUE(m.isActionDown(id("Cross")));
    EXPECT_TRUE(m.isActionDown(id("Circle")));
}

// A single name is a list of one, and a scale past a full deflection is
// taken: the axis action is clamped at the end of the step.
TEST_F(BindingsFileFixture, BareNamesAndLargeScalesBind) {
    // Each case also binds Start, so that the Cross and Start check passes and the case tests only
    // its own entry.
    const std::string bindStart = R"("Start": ["RETURN"])";
    struct Case {
        const char* what;
        std::string text;
        std::vector<SDL_Event> keys;
        const char* action;
        float value;  // an axis action's value, or 1 for a button action that is down
    } cases[] = {
        {"a key as a bare name", R"({"keyboard": {"action": {"Cross": "Z", )" + bindStart + "}}, " + kGamepadOk + "}",
         {keyEvent(SDL_SCANCODE_Z, true)}, "Cross", 1.0f},
        {"keys in an object, by value",
         R"({"keyboard": {"action": {"Cross": {"b": "Z"}, )" + bindStart + "}}, " + kGamepadOk + "}",
         {keyEvent(SDL_SCANCODE_Z, true)}, "Cross", 1.0f},
        {"a key scale of 2.5",
         R"({"keyboard": {"action": {"Cross": ["Z"], )" + bindStart +
             R"(}, "axisButton": [{"key": "J", "tag": "LeftStickX", "scale": 2.5}]}, )" + kGamepadOk + "}",
         {keyEvent(SDL_SCANCODE_J, true)}, "LeftStickX", 1.0f},
        {"a key scale of -2.5",
         R"({"keyboard": {"action": {"Cross": ["Z"], )" + bindStart +
             R"(}, "axisButton": [{"key": "J", "tag": "LeftStickY", "scale": -2.5}]}, )" + kGamepadOk + "}",
         {keyEvent(SDL_SCANCODE_J, true)}, "LeftStickY", -1.0f},
        // The sum is clamped, not each scale: 2.5 and -2 leave 0.5.
        {"two keys of large opposite scales held",
         R"({"keyboard": {"action": {"Cross": ["Z"], )" + bindStart +
             R"(}, "axisButton": [{"key": "J", "tag": "LeftStickX", "scale": 2.5}, {"key": "L", "tag": "LeftStickX", "scale": -2}]}, )" +
             kGamepadOk + "}",
         {keyEvent(SDL_SCANCODE_J, true), keyEvent(SDL_SCANCODE_L, true)}, "LeftStickX", 0.5f},
    };
    for (const Case& c : cases) {
        ActionMapping fresh;
        registerPadActions(fresh);
        write(c.text);
        ASSERT_EQ(loadError(fresh), "") << c.what;
        fresh.beginFrame();
        // The events go straight to handleEvent between beginFrame and update; this is the same
        // order the step helper keeps.
        for (const SDL_Event& e : c.keys) fresh.handleEvent(e);
        fresh.update(kStep);
        const size_t action = fresh.getActionId(c.action);
        // Axis actions are read as their clamped value, and button actions as 1 when down or 0
        // when up.
        const float value = fresh.hasAxisAction(action)  ? fresh.getAxisValue(action)
                            : fresh.isActionDown(action) ? 1.0f
                                                         : 0.0f;
        EXPECT_FLOAT_EQ(value, c.value) << c.what;
    }

    // The gamepad's lists read the same way; its scales are taken as they stand.
    write(R"({"keyboard": {"action": {"Cross": "Z"}},
              "gamepad": {"action": {"Start": "START", "L2": "LEFT_TRIGGER+"}, "axis": [],
                          "axisButton": [{"button": "NORTH", "tag": "LeftStickY", "scale": -2.5}]}})");
    // Cross is bound by key and Start by gamepad button, which satisfies the check. The -2.5 scale
    // is stored as written; only the summed axis value is clamped.
    ASSERT_EQ(loadError(), "");
    EXPECT_EQ(m.gamepad.actionButtons.at(id("Start")), std::vector<uint64_t>{SDL_GAMEPAD_BUTTON_START});
    const std::vector<GamepadInput::AxisButton> trigger = {{SDL_GAMEPAD_AXIS_LEFT_TRIGGER, true}};
    EXPECT_EQ(m.gamepad.actionAxisButtons.at(id("L2")), trigger);
    const GamepadInput::AxisEntry north{id("LeftStickY"), -2.5f};
    EXPECT_EQ(m.gamepad.buttonAxisActions.at(SDL_GAMEPAD_BUTTON_NORTH), north);
}

TEST_F(BindingsFileFixture, WithAFileNoDefaultIsInForce) {
    write(R"({"keyboard": {"action": {"Cross": ["Z"]}}, "gamepad": {"action": {"Start": ["START"]}, "axis": []}})");
    ASSERT_EQ(loadError(), "");
    // Only Z is listed in the keyboard section, so LEFT and RETURN press nothing: no defaults are
    // merged in. Start is bound only to a gamepad button.
    step(m, {keyEvent(SDL_SCANCODE_LEFT, true), keyEvent(SDL_SCANCODE_RETURN, true), keyEvent(SDL_SCANCODE_Z, true)});
    EXPECT_FALSE(m.isActionDown(id("Left")));
    EXPECT_FALSE(m.isActionDown(id("Start")));
    EXPECT_EQ(m.getAxisValue(id("LeftStickX")), 0.0f);
    EXPECT_TRUE(m.isActionDown(id("Cross")));
}

// What start-up does: the file when one exists, else the defaults; a file that
// fails is reported and the defaults take its place, never half of the file.
TEST_F(BindingsFileFixture, StartUpFallsBackToTheDefaultsWhenTheFileFails) {
    // A missing file is printed to standard output rather than passed to the error callback.
    const std::string notFound = "{path} was not found - using default bindings...\n";
    struct Case {
        const char* what;
        const char* text;  // null: nothing at the path; "/": a folder there
        std::string reported;  // "*": any text
        std::string printed;
        bool defaults;
    } cases[] = {
        {"no file", nullptr, "", notFound, true},
        {"unknown key after a good one",
         R"({"keyboard": {"action": {"Cross": ["M"], "Circle": ["NOPE"]}}, "gamepad": {"action": {}, "axis": []}})",
         "{path}: Loading keyboard mapping: value not found for string \"NOPE\"", "", true},
        {"bad gamepad section after a good keyboard",
         R"({"keyboard": {"action": {"Cross": ["M"]}}, "gamepad": {"action": {}}})",
         "{path}: Loading gamepad mapping: {path}.gamepad doesn't have a key axis", "", true},
        {"empty file", "", "{path}: [json.exception.parse_error.101] parse error at line 1", "", true},
        {"number too large", R"({"keyboard": {"axisButton": [{"scale": 1e999}]}})",
         "{path}: [json.exception.out_of_range.406] number overflow parsing '1e999'", "", true},
        // A folder counts as a file that exists; reading it fails in the stream.
        {"a folder at the path", "/", "*", "", true},
        {"neither Cross nor Start bound", R"({"keyboard": {"action": {}}, "gamepad": {"action": {}, "axis": []}})",
         "{path}: no key and no button is bound to Cross", "", true},
        {"a key scale that is not finite",
         R"({"keyboard": {"action": {"Cross": ["M"], "Start": ["N"]}, "axisButton": [{"key": "A", "tag": "LeftStickX", "scale": 1e300}]}, "gamepad": {"action": {}, "axis": []}})",
         "{path}: Loading keyboard mapping: {path}.keyboard.axisButton[0].scale is inf", "", true},
        {"good file",
         R"({"keyboard": {"action": {"Cross": ["M"]}}, "gamepad": {"action": {"Start": ["LEFTY+"]}, "axis": []}})", "",
         "", false},
    };
    for (const Case& c : cases) {
        // remove_all clears the previous case's file or folder before each case.
        std::filesystem::remove_all(path);
        if (c.text && std::string(c.text) == "/") std::filesystem::create_directories(path);
        else if (c.text) write(c.text);

        ActionMapping mapping;
        registerPadActions(mapping);
        std::vector<std::string> reports;
        testing::internal::CaptureStdout();
        // Each failure reaches the callback as one text. With no file there is no report, only the
        // printed notice.
        loadBindingsOrDefaults(mapping, path, [&](const std::string& error) { reports.push_back(error); });
        std::string printed = testing::internal::GetCapturedStdout();
        // The printed notice names the path once, but a reported error may name it twice, so the
        // loop below replaces every occurrence.
        if (const size_t at = printed.find(path.string()); at != std::string::npos)
            printed.replace(at, path.string().size(), "{path}");
        EXPECT_EQ(printed, c.printed) << c.what;

        if (c.reported.empty()) {
            EXPECT_TRUE(reports.empty()) << c.what;
        } else {
            ASSERT_EQ(reports.size(), 1u) << c.what;
            std::string reported = reports[0];
            for (size_t at; (at = reported.find(path.string())) != std::string::npos;)
                reported.replace(at, path.string().size(), "{path}");
            // Only a prefix is compared, since parser messages continue past the part the table
            // gives.
            if (c.reported != "*") { EXPECT_EQ(reported.substr(0, c.reported.size()), c.reported) << c.what; }
            EXPECT_FALSE(reported.empty()) << c.what;
        }

        ActionMapping defaults;
        registerPadActions(defaults);
        setDefaultBindings(defaults);
        if (c.defaults) {
            // Each fallback case must match the defaults in every table. The good file must give
            // only its own M binding for Cross and no gamepad buttons.
            expectSameBindings(mapping, defaults);
        } else {
            EXPECT_EQ(mapping.keyboard.actionKeys.at(mapping.getActionId("Cross")), std::vector<uint32_t>{SDL_SCANCODE_M})
                << c.what;
            EXPECT_TRUE(mapping.gamepad.actionButtons.empty()) << c.what;
        }
    }
}
