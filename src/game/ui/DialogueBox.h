// The dialogue and choice box: a framed text that types itself out and waits
// for Cross; used by the cutscenes, the level scripts and the photo caption.
#pragma once

#include <EASTL/string.h>

#include <cstdint>

struct DialogueBox {
    // A border piece of the box in the UI texture.
    struct Corner {
        uint16_t u = 0;
        uint16_t v = 0;
        int16_t w = 0;
        int16_t h = 0;
    };

    bool frameVisible = true;
    bool decorated = true;
    bool showArrow = true;
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
    int16_t textX = 0;
    int16_t textY = 0;
    int16_t choiceX = 32;
    // Shown and typing.
    bool open = false;
    // Cross confirmed the complete text.
    bool closed = false;
    bool fixedColorEnabled = false;
    uint32_t fixedColor = 0;
    uint32_t cursorSound = 0;
    Corner corners[4];
    bool semiTransparentBackground = true;
    bool active = true;
    eastl::string text;
    int32_t typedCount = 0;
    bool textComplete = false;
    int32_t lineHeight = 0;
};
