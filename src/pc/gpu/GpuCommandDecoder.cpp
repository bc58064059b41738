/*
 * Turns GP0 packets into calls on a sink: execute looks the command byte up in the gp0 command
 * table, rejects raw-textured polygons and unknown commands, skips packets shorter than their
 * command, then hands the words to one handler per kind. Drawing handlers build GpuVertex values
 * and push triangles, quads and rectangles as two each and lines as two-triangle bands; state
 * commands go to the sink. The sink's current draw mode is read and written here, so packet order
 * matters: a textured polygon changes the mode that later primitives read for dithering and page.
 */
#include "GpuCommandDecoder.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// gp0's names come in function by function: a using-directive at file scope
// would reach the files compiled after this one in a unity batch.
namespace {

// Used for raw-textured rectangles in place of the command word's colour.
constexpr uint32_t kNeutralColour = 0x808080;

GpuVertex makeVertex(gp0::VertexWord pos, uint32_t colour, uint16_t mode) {
    GpuVertex v;
    v.x = pos.x();
    v.y = pos.y();
    v.colour = colour;
    v.mode = mode;
    return v;
}

// Reads the words of one command in order; the caller has checked the length.
class WordReader {
public:
    explicit WordReader(std::span<const uint32_t> words) : words(words) {}
    // Relies on execute having checked that the span holds the command's full length.
    uint32_t next() { return words[index++]; }

private:
    std::span<const uint32_t> words;
    size_t index = 0;
};

}  // namespace

void GpuCommandDecoder::execute(std::span<const uint32_t> words) {
    using namespace gp0;
    // An empty packet or a zero first word draws nothing and throws nothing.
    if (words.empty() || words[0] == 0) return;
    const CommandWord w0{words[0]};
    const uint8_t c = w0.command();
    const CommandInfo command = kCommands[c];

    // Both throws come before the length check, so even a short packet of these kinds throws
    // rather than being skipped.
    if (command.kind == CommandKind::Polygon && w0.has(kRawTexture))
        throw std::runtime_error("raw texture mode is not supported in polys yet");
    if (command.kind == CommandKind::Unknown) throw std::runtime_error(fmt::format("unknown prim type: {}", w0.group()));
    // Longer packets pass whole; handlers ignore the extra words, except setDrawArea, which
    // chooses its form by the span size.
    if (words.size() < command.length) {
        std::printf("[ERROR] GPU packet 0x%02X holds %zu words but needs %u; skipped\n", unsigned(c), words.size(),
                    unsigned(command.length));
        return;
    }

    switch (command.kind) {
        case CommandKind::Polygon: return drawPolygon(words);
        case CommandKind::Line: return drawLines(words);
        case CommandKind::Rectangle: return drawRectangle(words);
        case CommandKind::Fill: return fill(words);
        case CommandKind::Copy: return copy(words);
        // Only the low 16 bits of E1 become the draw mode.
        case CommandKind::DrawMode: return sink.setDrawMode(uint16_t(w0.raw & 0xFFFF));
        case CommandKind::TextureWindow: return sink.setTextureWindow(TextureWindowWord{w0.raw}.window());
        case CommandKind::DrawAreaTopLeft: return setDrawArea(words);
        case CommandKind::Mask: {
            const MaskWord mask{w0.raw};
            return sink.setMask(mask.setMask(), mask.checkMask());
        }
        case CommandKind::Unknown: break;
    }
}

// Untextured primitives carry bit 15 and follow the current draw mode's dither bit.
uint16_t GpuCommandDecoder::untexturedMode() const {
    using namespace gp0;
    return DrawModeWord{sink.currentDrawMode()}.dither() ? DrawModeWord::kUntexturedDithered
                                                         : DrawModeWord::kUntextured;
}

void GpuCommandDecoder::drawPolygon(std::span<const uint32_t> words) {
    using namespace gp0;
    const CommandWord w0{words[0]};
    const bool textured = w0.has(kTextured);
    const bool gouraud = w0.has(kGouraud);
    const int count = w0.has(kQuad) ? 4 : 3;

    // Sink state, set before any triangle, so it holds for both halves of a quad.
    sink.setSemiTransparent(w0.has(kSemiTransparent));

    GpuVertex v[4];
    uint16_t clut = 0;
    uint16_t page = 0;
    WordReader in(words);
    in.next();
    for (int i = 0; i < count; ++i) {
        // Per vertex the words are colour (Gouraud only, from the second vertex on), position,
        // then texture coordinates; a textured Gouraud triangle thus takes 1 + 3 × 2 + 2 = 9
        // words.
        const uint32_t colour = (i == 0 || !gouraud) ? w0.colour() : in.next();
        v[i] = makeVertex(VertexWord{in.next()}, colour, 0);
        if (textured) {
            const TexCoordWord tex{in.next()};
            v[i].u = tex.u();
            v[i].v = tex.v();
            // Only vertex 0's high half (colour table) and vertex 1's (page word) are used; later
            // vertices' high halves are ignored.
            if (i == 0) clut = tex.high();
            if (i == 1) page = tex.high();
        }
    }

    uint16_t mode;
    // Example: current mode 0x0205 and page word 0x0027 give 0x0227, dither from the mode, page 7
    // and semi-transparency mode 1 from the page word, bit 15 cleared.
    if (textured) {
        // The page word chooses page, depth and blending; dither and display
        // bits stay those of the draw mode. The new mode sticks, as on the console.
        mode = uint16_t(((sink.currentDrawMode() & DrawModeWord::kKeptFromDrawMode) |
                         (page & ~DrawModeWord::kKeptFromDrawMode)) &
                        ~DrawModeWord::kUntextured);
        sink.setDrawMode(mode);
    } else {
        mode = untexturedMode();
    }
    for (int i = 0; i < count; ++i) {
        v[i].mode = mode;
        v[i].clut = textured ? clut : 0;
    }

    // A quad is split along its v1–v2 edge, which both triangles share.
    sink.pushTriangle(v[0], v[1], v[2]);
    if (count == 4) sink.pushTriangle(v[1], v[2], v[3]);
}

void GpuCommandDecoder::drawRectangle(std::span<const uint32_t> words) {
    using namespace gp0;
    const CommandWord w0{words[0]};
    const bool textured = w0.has(kTextured);

    sink.setSemiTransparent(w0.has(kSemiTransparent));

    WordReader in(words);
    in.next();
    const VertexWord pos{in.next()};
    TexCoordWord tex{0};
    if (textured) tex = TexCoordWord{in.next()};
    int32_t w, h;
    if (w0.rectangleSize() == RectangleSize::FromWord) {
        const VertexWord size{in.next()};
        w = size.x();
        h = size.y();
    } else {
        w = h = kRectangleSides[size_t(w0.rectangleSize())];
    }

    // Raw texture only swaps the colour; the flag itself is not passed to the sink.
    const uint32_t colour = w0.has(kRawTexture) ? kNeutralColour : w0.colour();
    // Rectangles are never dithered; page and blending come from the draw mode.
    const uint16_t mode =
        textured ? uint16_t(sink.currentDrawMode() & ~(DrawModeWord::kDither | DrawModeWord::kUntextured))
                 : DrawModeWord::kUntextured;

    GpuVertex corner = makeVertex(pos, colour, mode);
    corner.clut = textured ? tex.high() : 0;
    corner.u = textured ? tex.u() : 0;
    corner.v = textured ? tex.v() : 0;
    // Texture coordinates move with the corner offsets, one texel per pixel.
    auto at = [&](int32_t dx, int32_t dy) {
        GpuVertex v = corner;
        v.x += dx;
        v.y += dy;
        if (textured) {
            // Not wrapped: the last texel of a 16-wide sprite at u 240 is 255.
            v.u += uint32_t(dx);
            v.v += uint32_t(dy);
        }
        return v;
    };
    const GpuVertex topLeft = at(0, 0), topRight = at(w, 0), bottomRight = at(w, h), bottomLeft = at(0, h);
    sink.pushTriangle(topLeft, topRight, bottomRight);
    sink.pushTriangle(bottomRight, bottomLeft, topLeft);
}

void GpuCommandDecoder::drawLines(std::span<const uint32_t> words) {
    using namespace gp0;
    const CommandWord w0{words[0]};
    if (w0.has(kPolyline)) return;  // the game never sends them
    sink.setSemiTransparent(w0.has(kSemiTransparent));
    if (w0.has(kGouraud)) {
        // Gouraud lines lay out colour, position, colour, position, so words 1 and 3 are the ends
        // and word 2 the second colour.
        const VertexWord p0{words[1]}, p1{words[3]};
        drawLine(p0.x(), p0.y(), w0.colour(), p1.x(), p1.y(), words[2]);
    } else {
        const VertexWord p0{words[1]}, p1{words[2]};
        drawLine(p0.x(), p0.y(), w0.colour(), p1.x(), p1.y(), w0.colour());
    }
}

// A line is a one-pixel-wide band of two triangles covering both end pixels.
void GpuCommandDecoder::drawLine(int32_t x0, int32_t y0, uint32_t colour0, int32_t x1, int32_t y1,
                                 uint32_t colour1) {
    using namespace gp0;
    const uint16_t mode = untexturedMode();
    auto vertex = [mode](int32_t x, int32_t y, uint32_t colour) {
        GpuVertex v;
        v.x = x;
        v.y = y;
        v.colour = colour;
        v.mode = mode;
        return v;
    };
    const int32_t dx = x1 - x0, dy = y1 - y0;
    // A zero-length line covers its one pixel as a 1 × 1 square.
    if (dx == 0 && dy == 0) {
        const GpuVertex a = vertex(x0, y0, colour0), b = vertex(x0 + 1, y0, colour0),
                        c = vertex(x0 + 1, y0 + 1, colour0), d = vertex(x0, y0 + 1, colour0);
        sink.pushTriangle(a, b, c);
        sink.pushTriangle(c, d, a);
        return;
    }
    // Mostly horizontal: the band is one pixel tall and reaches one past the right-hand end. From
    // (10,5) to (3,7): dx = -7, xa = 11, xb = 3, so the band spans x 3 to 11, covering pixels 3 to
    // 10.
    if (std::abs(dx) > std::abs(dy)) {
        const int32_t xa = dx > 0 ? x0 : x0 + 1;
        const int32_t xb = dx > 0 ? x1 + 1 : x1;
        const GpuVertex a0 = vertex(xa, y0, colour0), b0 = vertex(xb, y1, colour1), b1 = vertex(xb, y1 + 1, colour1),
                        a1 = vertex(xa, y0 + 1, colour0);
        sink.pushTriangle(a0, b0, b1);
        sink.pushTriangle(b1, a1, a0);
    } else {
        // Mostly vertical, ties included: one pixel wide, extended in y the same way.
        const int32_t ya = dy > 0 ? y0 : y0 + 1;
        const int32_t yb = dy > 0 ? y1 + 1 : y1;
        const GpuVertex a0 = vertex(x0, ya, colour0), b0 = vertex(x1, yb, colour1), b1 = vertex(x1 + 1, yb, colour1),
                        a1 = vertex(x0 + 1, ya, colour0);
        sink.pushTriangle(a0, b0, b1);
        sink.pushTriangle(b1, a1, a0);
    }
}

void GpuCommandDecoder::setDrawArea(std::span<const uint32_t> words) {
    using namespace gp0;
    const DrawAreaCornerWord topLeft{words[0]};
    // Because execute passes the packet whole, a three-word E3 packet also sets the bottom-right
    // corner and the drawing offset.
    if (words.size() == 3) {
        // The whole environment: E3, then E4 and E5 in its next two words.
        const DrawAreaCornerWord bottomRight{words[1]};
        sink.setDrawArea({topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()});
        const DrawOffsetWord offset{words[2]};
        sink.setDrawOffset(offset.x(), offset.y());
    } else if (words.size() == 1) {
        // A lone E3 keeps the previous bottom-right corner.
        const DrawArea old = sink.currentDrawArea();
        sink.setDrawArea({topLeft.x(), topLeft.y(), old.right, old.bottom});
    } else {
        std::printf("TODO: support DrawAreaStart prim, elem->size: %d\n", int(words.size()));
    }
}

void GpuCommandDecoder::fill(std::span<const uint32_t> words) {
    using namespace gp0;
    const VertexWord pos{words[1]}, size{words[2]};
    // Clipped to video memory first; a rectangle left empty sends nothing, and the fill colour is
    // the command word's 24 bits.
    const VramRect rect = clipToVram(VramRect{pos.x(), pos.y(), size.x(), size.y()});
    if (!rect.empty()) sink.fill(rect, CommandWord{words[0]}.colour());
}

void GpuCommandDecoder::copy(std::span<const uint32_t> words) {
    using namespace gp0;
    const VertexWord source{words[1]}, dest{words[2]}, size{words[3]};
    // Clipped the same way; an empty copy is not sent.
    const VramCopy block = clipToVram(VramCopy{source.x(), source.y(), dest.x(), dest.y(), size.x(), size.y()});
    if (!block.empty()) sink.copy(block);
}
