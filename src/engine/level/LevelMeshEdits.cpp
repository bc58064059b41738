/*
 * Edits the faces of a level object's mesh in place. Each edit finds the object through the
 * level's tag lookup, rejects block objects that have no mesh, and then walks the mesh's textured
 * quads. One edit shifts the uvs of the flagged quads, wrapping at a byte. The other halves each
 * vertex colour and rewrites the quad's command bytes, keeping only the semi-transparency bit.
 */
#include "LevelMeshEdits.h"

#include "Level.h"
#include <engine/core/StringHash.h>

#include <pc/gpu/GpuCommand.h>

#include <fmt/format.h>

#include <stdexcept>

// The header's tag constant must equal the hash of the name that scrollTVScreenUVs looks up, and
// this is checked at compile time.
static_assert(hashName("TVScreen") == kTVScreenTag);

namespace {
// The semi-transparency flag as it sits in a command byte.
constexpr uint8_t kSemiTransparentBit = uint8_t(gp0::kSemiTransparent >> 24);

Mesh& meshOf(Level& level, uint32_t hash, const char* text) {
    StaticObject& object = level.getObjectByTag(hash, text);
    if (!object.part.mesh)
        throw std::runtime_error(
            fmt::format("object {} has no mesh to edit (a block object)", text ? text : StringHash::nameOf(hash)));
    return *object.part.mesh;
}

void halve(uint8_t (&color)[3]) {
    for (uint8_t& channel : color) channel >>= 1;
}
}  // namespace

void scrollTVScreenUVs(Level& level, int32_t du, int32_t dv) {
    Mesh& mesh = meshOf(level, kTVScreenTag, "TVScreen");
    for (TexturedQuad& quad : mesh.texturedQuads) {
        if (quad.scroll != TexturedQuad::kScrolls) continue;
        for (TexelCoord* uv : {&quad.uv0, &quad.uv1, &quad.uv2, &quad.uv3}) {
            uv->u = uint8_t(uv->u + du);
            uv->v = uint8_t(uv->v + dv);
        }
    }
}

void prepareObjectQuadColors(Level& level, uint32_t hash, const char* text) {
    Mesh& mesh = meshOf(level, hash, text);
    for (TexturedQuad& quad : mesh.texturedQuads) {
        halve(quad.color0);
        halve(quad.color1);
        halve(quad.color2);
        halve(quad.color3);
        // Only the first command byte takes the new command, with the old semi-transparency bit
        // ORed in. The other three are zeroed, and a colour channel of 201 becomes 100.
        quad.code0 = gp0::kTexturedGouraudQuad | (quad.code0 & kSemiTransparentBit);
        quad.code1 = quad.code2 = quad.code3 = 0;
    }
}
