// Pictures kept in the repository that a test's output must match. Set
// KORUM_UPDATE_REFERENCE=1 to write new references after a deliberate change.
#pragma once

#include "TestFiles.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace reference {

// 24-bit RGB rows, top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

bool writePng(const std::filesystem::path& path, const Picture& picture);
// An empty picture when the file is missing or unreadable.
Picture readPng(const std::filesystem::path& path);

struct Comparison {
    // Empty when the picture matches; otherwise what differs.
    std::string problem;
    // True when the reference was (re)written instead of compared.
    bool updated = false;
};

// Writes the picture beside the build as `<name>_actual.png` and compares it
// with tests/<folder>/reference/<name>.png. The GPU emulation draws in 15-bit
// colour and its only freedom is the rasteriser's rounding at some polygon
// edges, so a few pixels (at most 1 in 200) may differ by one 5-bit step in a
// channel, none by more.
Comparison compareWithReference(const Picture& picture, const std::string& folder, const std::string& name);

// The largest difference one 5-bit step makes in an 8-bit channel once
// expanded as c << 3 | c >> 2: 8, or 9 where the top bits carry (3 -> 24,
// 4 -> 33).
inline constexpr int kOneColourStep = 9;

}  // namespace reference
