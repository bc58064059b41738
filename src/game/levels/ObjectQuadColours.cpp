/*
 * Reads and writes the per-vertex colours of a level object's textured quads and resets their
 * command bytes. objectMesh finds the mesh, colour and setColour reach one of the four colour
 * words through channels, and makeShaded is meant to follow the edits.
 */
#include "ObjectQuadColours.h"

#include <engine/level/Level.h>

#include <pc/gpu/GpuCommand.h>

#include <fmt/format.h>

#include <stdexcept>

namespace quadcolours {

namespace {
// The semi-transparency flag as it sits in a command byte.
constexpr uint8_t kSemiTransparentBit = uint8_t(gp0::kSemiTransparent >> 24);

// Any word outside 0 to 2, negative ones included, falls to the fourth colour.
uint8_t* channels(TexturedQuad& quad, int word) {
    switch (word) {
        case 0: return quad.color0;
        case 1: return quad.color1;
        case 2: return quad.color2;
        default: return quad.color3;
    }
}
}  // namespace

Mesh& objectMesh(Level& level, StringHash tag) {
    StaticObject& object = level.getObjectByTag(tag.hash, tag.text);
    // A block object has a tag but no mesh, so it gets an error of its own, named by the tag text
    // or, without text, by nameOf of the hash.
    if (!object.part.mesh)
        throw std::runtime_error(fmt::format("object {} has no mesh to colour (a block object)",
                                             tag.text ? tag.text : StringHash::nameOf(tag.hash)));
    return *object.part.mesh;
}

Rgb colour(const TexturedQuad& quad, int word) {
    // The cast only lets the shared lookup serve reads too; nothing is written through it.
    const uint8_t* c = channels(const_cast<TexturedQuad&>(quad), word);
    return {c[0], c[1], c[2]};
}

void setColour(TexturedQuad& quad, int word, Rgb c) {
    uint8_t* out = channels(quad, word);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
}

void makeShaded(TexturedQuad& quad) {
    // Only the semi-transparency bit of the old command byte survives; the rest becomes the shaded
    // textured quad code.
    quad.code0 = uint8_t(gp0::kTexturedGouraudQuad | (quad.code0 & kSemiTransparentBit));
    quad.code1 = quad.code2 = quad.code3 = 0;
}

}  // namespace quadcolours
