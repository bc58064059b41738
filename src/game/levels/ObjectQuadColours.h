// Rewriting the vertex colours of a level object's textured quads: the
// scripts light and darken the TV, its glow and the dream doors this way.
// Each quad has four colour words; the first also carries the command byte,
// which these edits make a shaded textured quad, keeping its
// semi-transparency.
#pragma once

#include <engine/core/StringHash.h>
#include <engine/model/Mesh.h>

#include <cstdint>

class Level;

namespace quadcolours {

// One 0xBBGGRR colour as its three channels.
struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool black() const { return r == 0 && g == 0 && b == 0; }
};

// The mesh of the object with this tag; the lookup's error when the level
// lacks it, an error of its own for a block object.
Mesh& objectMesh(Level& level, StringHash tag);

Rgb colour(const TexturedQuad& quad, int word);
void setColour(TexturedQuad& quad, int word, Rgb c);
// Command byte 0x3C with the quad's own semi-transparency; the other three
// words carry no command.
void makeShaded(TexturedQuad& quad);

// Every word of every quad of the object through `f` (Rgb -> Rgb), then
// makeShaded.
template <class F>
void recolourObject(Level& level, StringHash tag, F&& f) {
    for (TexturedQuad& quad : objectMesh(level, tag).texturedQuads) {
        for (int word = 0; word < 4; ++word) setColour(quad, word, f(colour(quad, word)));
        makeShaded(quad);
    }
}

}  // namespace quadcolours
