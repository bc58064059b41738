// A depth-sorted list of GPU packets for one frame: 4097 link-only entries,
// entry 0 ending the chain and entry z + 1 holding the packets of depth z.
// The GPU walks it from entry 4096 down, so the far packets draw first, and
// within one entry the packet inserted last draws first.
#pragma once

#include <pc/gpu/Fragment.h>

#include <cstdint>

struct OrderingTable {
    static constexpr int32_t kDepthCount = 4096;
    static constexpr int32_t kMaxDepth = kDepthCount - 1;

    Fragment entries[kDepthCount + 1];

    OrderingTable() { clear(entries, kDepthCount); }
    OrderingTable(const OrderingTable&) = delete;
    OrderingTable& operator=(const OrderingTable&) = delete;

    // Relinks count + 1 entries starting at `first`.
    static void clear(Fragment* first, uint64_t count) { relinkOrderingTable(first, count); }

    // Puts a packet, or a group linked first..last among itself, at the front
    // of the list of depth z. Depths outside 0..4095 have no entry: the
    // writers bring theirs into range first, and such a call links nothing.
    void insert(Fragment* packet, int32_t z) { insert(packet, packet, z); }
    void insert(Fragment* first, Fragment* last, int32_t z) {
        if (z < 0 || z > kMaxDepth) return;
        Fragment& entry = entries[z + 1];
        last->next = entry.next;
        entry.next = first;
    }

    // Where the GPU starts walking the table.
    Fragment* head() { return &entries[kDepthCount]; }
};
