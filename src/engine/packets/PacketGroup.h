// Packets that must be drawn one after the other, such as a draw-mode word,
// a polygon and the draw-mode word that restores the mode: linked among
// themselves in drawing order and then inserted at one depth. A group the
// arena cannot hold whole leaves nothing behind.
#pragma once

#include "GpuPrimitives.h"
#include "OrderingTable.h"
#include "PrimitiveBuffer.h"

#include <pc/gpu/Fragment.h>

#include <cstdint>

class PacketGroup {
public:
    explicit PacketGroup(PrimitiveBuffer& arena) : arena(arena), start(arena.mark()) {}

    // The next packet's words, or null once the arena refused one (the
    // packets taken so far are then given back).
    template <class Body>
    Body* add() {
        if (!complete) return nullptr;
        auto* p = arena.template allocate<Body>();
        if (!p) {
            complete = false;
            arena.rewind(start);
            return nullptr;
        }
        if (last)
            last->next = &p->header;
        else
            first = &p->header;
        last = &p->header;
        return &p->body;
    }
    void addWord(uint32_t word) {
        if (gpuprim::Word* w = add<gpuprim::Word>()) w->word = word;
    }

    // Puts the group at the front of the list of a depth, its first packet
    // drawn first.
    void insert(OrderingTable& table, int32_t depth) {
        if (complete && first) table.insert(first, last, depth);
    }

private:
    PrimitiveBuffer& arena;
    uint8_t* start;
    Fragment* first = nullptr;
    Fragment* last = nullptr;
    bool complete = true;
};
