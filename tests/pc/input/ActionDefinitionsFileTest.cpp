/*
 * Checks that loadActionDefinitions registers the file's "actions" as button actions, then its
 * "axes" as axis actions, then applies its "keyRepeat" entries. It also checks how a failure in
 * one section leaves the earlier sections registered. Each test writes JSON to the fixture's path
 * and compares the load's error text, with the path written as {path}, against an expected string.
 */
#include "FileErrors.h"
#include "InputEvents.h"

#include <pc/input/ActionMapping.h>


#include <gtest/gtest.h>

#include <string>

namespace {

struct DefinitionsFixture : testing::Test {
    std::filesystem::path path = makeTempDir("definitions") / "actions.json";
    ActionMapping m;

    void write(const std::string& text) { writeTextFile(path, text); }
    std::string loadError() {
        // Returns "" when the load succeeds; otherwise returns the thrown text with the file's
        // path replaced.
        return errorWithPathPlaceholder([&] { m.loadActionDefinitions(path); }, path);
    }
};

}  // namespace

TEST_F(DefinitionsFixture, RegistersButtonsThenAxesThenRepeats) {
    // "Existing" takes id 0, so the file's names continue the count: Jump 1, Menu 2, MoveX 3.
    // Loading adds to the names already registered rather than replacing them.
    m.registerButtonAction("Existing");
    // The unknown "other" key is ignored, and the integer repeatPeriod of 1 is read as a number.
    write(R"({"actions": ["Jump", "Menu"], "axes": ["MoveX"],
              "keyRepeat": {"Menu": {"startDelay": 0.5, "repeatPeriod": 1}}, "other": 1})");
    ASSERT_EQ(loadError(), "");
    EXPECT_EQ(m.getActionId("Jump"), 1u);
    EXPECT_EQ(m.getActionId("Menu"), 2u);
    EXPECT_EQ(m.getActionId("MoveX"), 3u);
    EXPECT_TRUE(m.hasButtonAction(2));
    EXPECT_TRUE(m.hasAxisAction(3));
    // Repeats are keyed by action id, which is 2 for Menu here; a repeat that has just been set is
    // not firing.
    const KeyRepeat& repeat = m.keyRepeats.at(2);
    EXPECT_EQ(repeat.startDelay, 0.5f);
    EXPECT_EQ(repeat.repeatPeriod, 1.0f);
    EXPECT_FALSE(repeat.fire);
    EXPECT_EQ(m.keyRepeats.size(), 1u);
}

TEST_F(DefinitionsFixture, EmptyListsRegisterNothing) {
    write(R"({"actions": [], "axes": [], "keyRepeat": {}})");
    ASSERT_EQ(loadError(), "");
    EXPECT_TRUE(m.actionIds.empty());
}

// The registered counts show the reading order. With keyRepeat missing, A and B are already
// registered; with axes missing, only A is; with actions missing, nothing is, so axes are not read
// before actions. Key-repeat errors keep the one action.
TEST_F(DefinitionsFixture, ErrorsAndWhatStaysRegistered) {
    const std::string missing = "the key doesn't exist and no default value was provided";
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        size_t registered;
    } cases[] = {
        {"no keyRepeat", R"({"actions": ["A"], "axes": ["B"]})", "{path} doesn't have a key keyRepeat", 2},
        {"no axes", R"({"actions": ["A"], "keyRepeat": {}})", "{path} doesn't have a key axes", 1},
        {"no actions", R"({"axes": ["A"], "keyRepeat": {}})", "{path} doesn't have a key actions", 0},
        {"repeat without period", R"({"actions": ["A"], "axes": [], "keyRepeat": {"A": {"startDelay": 1}}})",
         "can't get field 'repeatPeriod' from '{path}.keyRepeat.A': " + missing, 1},
        {"delay of the wrong type",
         R"({"actions": ["A"], "axes": [], "keyRepeat": {"A": {"startDelay": "1", "repeatPeriod": 1}}})",
         "can't get field 'startDelay' from '{path}.keyRepeat.A': [json.exception.type_error.302] type must be "
         "number, but is string",
         1},
        {"repeat of an unknown action",
         R"({"actions": ["A"], "axes": [], "keyRepeat": {"Fly": {"startDelay": 1, "repeatPeriod": 1}}})",
         "ActionMapping: action 'Fly' was not registered", 1},
        {"name that is not a string", R"({"actions": [1], "axes": [], "keyRepeat": {}})",
         "[json.exception.type_error.302] type must be string, but is number", 0},
    };
    for (const Case& c : cases) {
        // Every case shares the fixture's mapping, so the previous case's names are cleared to
        // keep each count to its own case.
        m.actionIds.clear();
        m.buttonActions.clear();
        m.axisActions.clear();
        write(c.text);
        EXPECT_EQ(loadError(), c.error) << c.what;
        EXPECT_EQ(m.actionIds.size(), c.registered) << c.what;
    }
    std::filesystem::remove(path);
    // With no file at the path, the error names only the path and carries no parser detail.
    EXPECT_EQ(loadError(), "failed to load input actions from {path}");
}

TEST_F(DefinitionsFixture, DefinedRepeatDrivesWasActionPressed) {
    write(R"({"actions": ["Down"], "axes": [], "keyRepeat": {"Down": {"startDelay": 0.25, "repeatPeriod": 0.125}}})");
    ASSERT_EQ(loadError(), "");
    const size_t down = m.getActionId("Down");
    // The key-down event goes only into the first step; the later steps have no events and still
    // count the key as held.
    m.keyboard.addActionBinding(SDL_SCANCODE_DOWN, down);
    int presses = 0;
    step(m, {keyEvent(SDL_SCANCODE_DOWN, true)}, 1.0f / 64.0f);
    presses += m.wasActionPressed(down);
    // 0.25 + 0.125 = 24 steps; the 25th exceeds it.
    for (int s = 2; s <= 25; ++s) {
        // With steps of 1/64 s, the 0.25 s delay is 16 steps and the 0.125 s period is 8. The
        // press edge at step 1 and the first repeat at step 25 make the two presses.
        step(m, {}, 1.0f / 64.0f);
        presses += m.wasActionPressed(down);
    }
    EXPECT_EQ(presses, 2);
}
