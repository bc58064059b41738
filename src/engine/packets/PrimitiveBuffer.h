// The bump arena one frame's GPU packets are carved from. Allocation is a
// pointer bump; the frame draw resets the arena once the GPU has drawn what
// it held. A packet that does not fit is refused (and counted), never
// written past the end.
#pragma once

#include "GpuPrimitives.h"

#include <pc/gpu/Fragment.h>

#include <cstddef>
#include <cstdint>
#include <new>

struct PrimitiveBuffer {
    static constexpr size_t kSize = 320000;

    uint8_t* current = nullptr;
    uint8_t* begin = nullptr;
    uint64_t size = kSize;
    // Packets refused since the last reset because the arena was full.
    uint32_t refusedPackets = 0;
    alignas(8) uint8_t data[kSize];

    PrimitiveBuffer() : current(data), begin(data) {}
    PrimitiveBuffer(const PrimitiveBuffer&) = delete;
    PrimitiveBuffer& operator=(const PrimitiveBuffer&) = delete;

    void reset() {
        current = begin;
        refusedPackets = 0;
    }
    size_t used() const { return size_t(current - begin); }

    // A group of packets that must be linked together or not at all: take a
    // mark before the first and rewind to it when a later one is refused.
    uint8_t* mark() const { return current; }
    void rewind(uint8_t* markTaken) { current = markTaken; }

    // A packet with its header filled (`count` = the body's words, `next`
    // null), or null when the arena has no room for it.
    template <class Body>
    gpuprim::Packet<Body>* allocate() {
        using P = gpuprim::Packet<Body>;
        if (!reserve(sizeof(P))) return nullptr;
        P* packet = new (current) P{};
        packet->header.count = uint32_t(sizeof(Body) / 4);
        current += sizeof(P);
        return packet;
    }

private:
    // Whether `bytes` more fit; counts and reports a refusal.
    bool reserve(size_t bytes);
};
