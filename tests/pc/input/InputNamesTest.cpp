/*
 * Checks the name tables that translate between input names and numbers in both directions, for
 * SDL key scancodes, gamepad buttons and gamepad axes. getValue maps a name to its number and
 * getString maps back, and a miss in either direction fails with a message that errorOf captures
 * as text. The last test shows that NameTable keeps the first entry added for a value and for a
 * name separately.
 */
#include <pc/input/InputNames.h>

#include <TestFiles.h>

#include <gtest/gtest.h>

#include <string>

// Each row sits at the edge of a run of scancodes, and both lookups must agree with it, so a
// shifted run shows up here.
TEST(InputNames, KeyNamesAtTheEdgesOfSdlsGaps) {
    struct Row {
        const char* name;
        int value;
    } rows[] = {
        {"A", 4},
        {"Z", 29},
        {"1", 30},
        {"0", 39},
        {"RETURN", 40},
        {"NONUSHASH", 50},
        {"F6", 63},
        {"F7", 64},
        {"KP_ENTER", 88},
        {"NONUSBACKSLASH", 100},
        {"VOLUMEDOWN", 129},  // 130 to 132 are unnamed
        {"KP_COMMA", 133},
        {"KP_EQUALSAS400", 134},
        {"EXSEL", 164},  // 165 to 175 are unnamed
        {"KP_00", 176},
        {"KP_HEXADECIMAL", 221},  // 222 and 223 are unnamed
        {"LCTRL", 224},
        {"RGUI", 231},  // 232 to 256 are unnamed
        {"MODE", 257},
        {"CHANNEL_INCREMENT", 260},
        {"AC_BOOKMARKS", 286},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(keyNames.getValue(r.name), r.value) << r.name;
        EXPECT_EQ(keyNames.getString(r.value), r.name) << r.value;
    }
    // 242 named keys, each with one name and one value, all between 4 and 286.
    EXPECT_EQ(keyNames.names.size(), 242u);
    EXPECT_EQ(keyNames.values.size(), 242u);
    for (const auto& [value, name] : keyNames.names) {
        EXPECT_GE(value, 4);
        EXPECT_LE(value, 286);
    }
}

// Lookups are exact: a different case, an empty string or a name outside the table fails, and so
// does a value in a gap, below the first entry or past the last.
TEST(InputNames, AbsentNamesAndValuesGiveExactMessages) {
    struct Row {
        const NameTable* table;
        std::string name;
    } absentNames[] = {
        {&keyNames, "return"}, {&keyNames, "SOFTLEFT"},     {&keyNames, ""},
        {&keyNames, "Left"},   {&gamepadButtonNames, "MISC1"}, {&gamepadAxisNames, "leftx"},
    };
    for (const Row& r : absentNames)
        EXPECT_EQ(errorOf([&] { r.table->getValue(r.name); }), "value not found for string \"" + r.name + "\"");

    struct ValueRow {
        const NameTable* table;
        int value;
        const char* message;
    } absentValues[] = {
        {&keyNames, 0, "string not found for value 0"},
        {&keyNames, 3, "string not found for value 3"},
        {&keyNames, 130, "string not found for value 130"},
        {&keyNames, 287, "string not found for value 287"},
        {&keyNames, -1, "string not found for value -1"},
        {&gamepadButtonNames, 15, "string not found for value 15"},
        {&gamepadAxisNames, 6, "string not found for value 6"},
    };
    for (const ValueRow& r : absentValues) EXPECT_EQ(errorOf([&] { r.table->getString(r.value); }), r.message);
}

// Button and axis names follow their numbers from 0 upward with no gaps, 15 buttons and 6 axes.
TEST(InputNames, GamepadButtonsAndAxes) {
    const char* buttons[] = {"SOUTH",         "EAST",           "WEST",    "NORTH",     "BACK",
                             "GUIDE",         "START",          "LEFT_STICK", "RIGHT_STICK", "LEFT_SHOULDER",
                             "RIGHT_SHOULDER", "DPAD_UP",       "DPAD_DOWN", "DPAD_LEFT", "DPAD_RIGHT"};
    ASSERT_EQ(gamepadButtonNames.names.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(gamepadButtonNames.getValue(buttons[i]), i);

    const char* axes[] = {"LEFTX", "LEFTY", "RIGHTX", "RIGHTY", "LEFT_TRIGGER", "RIGHT_TRIGGER"};
    ASSERT_EQ(gamepadAxisNames.names.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(gamepadAxisNames.getString(i), axes[i]);
}

// Adding a second name for 1 keeps "one" as its string but still maps "uno" to 1, and adding 2
// with "one" keeps 1 as the value of "one" but still names 2.
TEST(NameTable, FirstInsertionStaysInEachDirection) {
    NameTable t;
    t.add(1, "one");
    t.add(1, "uno");
    t.add(2, "one");
    EXPECT_EQ(t.getString(1), "one");
    EXPECT_EQ(t.getValue("one"), 1);
    EXPECT_EQ(t.getValue("uno"), 1);
    EXPECT_EQ(t.getString(2), "one");
}
