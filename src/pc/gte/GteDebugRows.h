// The rows of the overlay's "GTE" window: each register's label and the text
// it is shown as. Kept apart from ImGui so the texts can be checked without a
// GL context.
#pragma once

#include "Gte.h"

#include <cstdint>
#include <string>
#include <vector>

struct DebugRow {
    std::string label;
    std::string text;
    bool operator==(const DebugRow&) const = default;
};

// Plain decimal rows, and a row whose text was formatted beforehand.
DebugRow debugRow(const char* label, uint16_t value);
DebugRow debugRow(const char* label, int16_t value);
DebugRow debugRow(const char* label, int32_t value);
DebugRow debugRow(const char* label, std::string text);

// Every register row of the window, in display order.
std::vector<DebugRow> gteDebugRows(const Gte& g);
