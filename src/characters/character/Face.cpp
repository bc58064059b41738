// A character's face is a region of its texture: changing the face moves the
// texture coordinates of the face polygons by the difference between the
// face's offset and the one they carry now. Blinking swaps in the
// eyes-closed face for a few updates.
#include "CharacterObject.h"

namespace {
constexpr uint16_t kSelectorBits = 0x1F;

// Adds (du, dv) to each coordinate, each byte wrapping on its own.
void shift(TexelCoord& uv, uint8_t du, uint8_t dv) {
    uv.u = uint8_t(uv.u + du);
    uv.v = uint8_t(uv.v + dv);
}

// A face polygon is picked by its texture page (the low bits of its page
// word) or, with faceByFlag, by its face mark: the byte after its second
// colour, which drawing does not read.
template <typename Face>
bool isFacePolygon(const Face& polygon, uint16_t selector, bool byMark) {
    if (byMark && polygon.code1 != 0) return true;
    return (polygon.tpage & kSelectorBits) == (selector & kSelectorBits);
}
}  // namespace

void CharacterObject::setFace(uint32_t hash, const char* name, bool remember) {
    if (remember) {
        face = StringHash(hash);
        face.text = name;
    }
    if (faceOffsets.empty() || !hasFaces) return;
    const auto entry = faceOffsets.find(hash);
    if (entry == faceOffsets.end()) return;
    const uint16_t offset = entry->second;
    const uint8_t du = uint8_t(uint8_t(offset) - uint8_t(faceOffset));
    const uint8_t dv = uint8_t(uint8_t(offset >> 8) - uint8_t(faceOffset >> 8));
    const bool byMark = faceByFlag != 0;
    for (ModelPart& part : model.parts) {
        if (!part.mesh) continue;
        for (TexturedTriangle& t : part.mesh->texturedTriangles) {
            if (!isFacePolygon(t, faceSelector, byMark)) continue;
            for (TexelCoord* uv : {&t.uv0, &t.uv1, &t.uv2}) shift(*uv, du, dv);
        }
        for (TexturedQuad& q : part.mesh->texturedQuads) {
            if (!isFacePolygon(q, faceSelector, byMark)) continue;
            for (TexelCoord* uv : {&q.uv0, &q.uv1, &q.uv2, &q.uv3}) shift(*uv, du, dv);
        }
    }
    faceOffset = offset;
}

void CharacterObject::blink() {
    if (blinkOpenFrames == 0) return;
    if (++blinkCounter != blinkNext) return;
    blinkCounter = 0;
    if (eyesClosed) {
        eyesClosed = 0;
        setFace(face.hash, face.text, false);
        blinkNext = blinkOpenFrames;
    } else {
        eyesClosed = 1;
        const auto closed = blinkFaces.find(face.hash);
        setFace(closed == blinkFaces.end() ? face.hash : closed->second, nullptr, false);
        blinkNext = blinkClosedFrames;
    }
}
