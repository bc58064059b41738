// The in-game debug menu's record: a list of text lines drawn from the
// top-left corner, one page at a time, with a cursor moved by the pad. Lines
// are drawn and answered in one call: a line reports whether it was chosen
// this frame, so a page is written as a run of "if (line) act" statements.
#pragma once

#include <EASTL/string.h>

#include <cstddef>
#include <cstdint>

struct Font;

struct DebugMenu {
    enum Page : int32_t { MainPage = 0, LevelSelect = 1, SpawnSelect = 2, CameraSelect = 3 };

    static constexpr int16_t kLeft = 16;
    static constexpr int16_t kTop = 16;
    static constexpr int16_t kLineHeight = 10;

    static constexpr uint32_t kWhite = 0xFFFFFF;
    static constexpr uint32_t kYellow = 0x00FFFF;
    static constexpr uint32_t kGrey = 0x404040;
    static constexpr uint32_t kGreen = 0x40FF40;
    static constexpr uint32_t kRed = 0x4040FF;

    // Null until gameplay is initialised; nothing is drawn without it, but
    // the lines still count and answer.
    const Font* font = nullptr;
    bool open = false;
    // Line under the cursor on the current page.
    int32_t cursor = 0;
    // Cross or Start pressed this frame.
    bool selectPressed = false;
    // Triangle pressed this frame.
    bool backPressed = false;
    // Pen of the next line.
    int16_t x = kLeft;
    int16_t y = kTop;
    // Lines drawn so far this frame.
    int32_t entryCount = 0;
    // Text of the last formatted line.
    eastl::string lineBuffer;
    int32_t page = MainPage;

    // Pen back to the top-left corner, no line drawn yet.
    void beginFrame();
    // One line in the colour (yellow under the cursor); true when it is the
    // line under the cursor and select was pressed.
    bool drawEntry(const char* text, size_t length, uint32_t colour);
    // A check-box line: flipped first when chosen, then drawn with its mark.
    bool drawToggle(const char* text, size_t length, bool* value);
};
