// One GPU packet as game code writes it: a link header followed by `count`
// GP0 words. A count of 0 is a link-only node, as ordering-table entries are.
#pragma once

#include <cstddef>
#include <cstdint>

struct Fragment {
    Fragment* next = nullptr;
    uint32_t count = 0;

    uint32_t* words() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* words() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};

// Packet arenas lay fragments out with a 16-byte header and the words right
// behind it; writers rely on both.
static_assert(sizeof(Fragment) == 16, "a fragment header takes 16 bytes");
static_assert(alignof(Fragment) == 8, "fragments start on 8-byte boundaries");

// Relinks an ordering table of count + 1 link-only entries: entry 0 ends the
// chain and every other entry links to the one below it, so a walk from the
// last entry visits them all, far to near.
inline void relinkOrderingTable(Fragment* entries, uint64_t count) {
    entries[0].next = nullptr;
    entries[0].count = 0;
    for (uint64_t i = 1; i <= count; ++i) {
        entries[i].next = &entries[i - 1];
        entries[i].count = 0;
    }
}
