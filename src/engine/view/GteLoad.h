// Moving engine values into and out of the GTE's registers: matrices and
// positions in, packed screen positions out.
#pragma once

#include <engine/math/Matrix33.h>
#include <engine/model/Mesh.h>
#include <engine/math/Vector.h>

#include <pc/gpu/GpuCommand.h>
#include <pc/gte/Gte.h>

#include <cstddef>
#include <cstdint>

// The game's screen: 320 x 240 centred on (160, 120), projection distance
// 250, and the average-depth scales that spread a face's depth over the
// 4096 ordering-table slots.
inline void gteSetGameScreen() {
    gte.OFX = 160 * 65536;
    gte.OFY = 120 * 65536;
    gte.H = 250;
    gte.ZSF3 = 341;
    gte.ZSF4 = 256;
}

// RT from a matrix, each entry taken as 16 bits.
inline void gteLoadRotation(const Matrix33& m) {
    for (size_t i = 0; i < 9; ++i) gte.RT[i] = int16_t(m.m[i]);
}
inline void gteLoadTranslation(int32_t x, int32_t y, int32_t z) { gte.TR = {x, y, z}; }
// TR from IR1..IR3, the result of the last MVMVA.
inline void gteTranslationFromIr() { gte.TR = {gte.IR[1], gte.IR[2], gte.IR[3]}; }

// V0..V2 from a 16-bit position.
inline void gteSetVertex(int index, int16_t x, int16_t y, int16_t z) {
    gte.VXY[index] = {x, y};
    gte.VZ[index] = z;
}
inline void gteSetVertex(int index, const ShortVector& v) { gteSetVertex(index, v.x, v.y, v.z); }
// Each coordinate cut to 16 bits.
inline void gteSetVertex(int index, const psyqo::Vec3& v) {
    gteSetVertex(index, int16_t(v.x.raw()), int16_t(v.y.raw()), int16_t(v.z.raw()));
}
// V0 holds zero between uses: projections of TR alone rely on it.
inline void gteClearV0() { gteSetVertex(0, 0, 0, 0); }

// The camera-space position of a 16-bit offset d through RT: MVMVA with no
// translation, shift 12, saturated; the result is left in IR1..IR3.
inline void gteRotate(int index) { gte.mvmva(0, index, 3, true, false); }

// SXY0..SXY2 packed as GP0 positions (y high, x low).
inline uint32_t gteScreenXy(int index) {
    return gp0::VertexWord::make(gte.SXY[index].x, gte.SXY[index].y).raw;
}
