// Edits level scripts make to the faces of a level object's mesh.
#pragma once

#include <cstdint>

class Level;

// The tag of the TV picture object, whose flagged quads scroll.
constexpr uint32_t kTVScreenTag = 0xa639710f;

// Adds du and dv (wrapping bytes) to every uv of the quads of "TVScreen"
// whose scroll field is set. Throws the object lookup's error when the level
// has no such object, and an error of its own for a block object.
void scrollTVScreenUVs(Level& level, int32_t du, int32_t dv);

// Halves every colour of every quad of the object and makes its first colour
// word a shaded textured quad command (0x3C, or 0x3E when it was
// semi-transparent). Calling it twice halves twice.
void prepareObjectQuadColors(Level& level, uint32_t hash, const char* text);
