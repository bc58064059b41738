/*
 * Picks the table and arena from the low bit of the GPU's bufferIndex, using set 0 while no GPU is
 * set, and hands finished tables to the GPU.
 */
#include "FramePackets.h"

#include <pc/gpu/PsxGpu.h>

FramePackets* framePackets = nullptr;

namespace {
int currentIndex() { return gpu ? gpu->bufferIndex & 1 : 0; }
}  // namespace

OrderingTable& FramePackets::currentTable() { return orderingTables[currentIndex()]; }

PrimitiveBuffer& FramePackets::currentBuffer() { return primitiveBuffers[currentIndex()]; }

void FramePackets::chainCurrentTable(PsxGpu& target) {
    // The table is chosen from the target's own bufferIndex, not from the global gpu.
    OrderingTable& table = orderingTables[target.bufferIndex & 1];
    target.chain(table.head());
    // The table's full depth is registered so the whole table is relinked after the frame.
    target.tablesToClear.push_back({table.entries, uint64_t(OrderingTable::kDepthCount)});
}

void FramePackets::reset() {
    for (OrderingTable& table : orderingTables) OrderingTable::clear(table.entries, OrderingTable::kDepthCount);
    for (PrimitiveBuffer& buffer : primitiveBuffers) buffer.reset();
}
