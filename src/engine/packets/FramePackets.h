// The ordering tables and packet arenas of the two frames in flight: table
// and arena k belong to the frames whose GPU bufferIndex is k, so one set is
// filled while the GPU still holds the other's packets.
#pragma once

#include "OrderingTable.h"
#include "PrimitiveBuffer.h"

class PsxGpu;

struct FramePackets {
    OrderingTable orderingTables[2];
    PrimitiveBuffer primitiveBuffers[2];

    // The table and arena of the GPU's current bufferIndex.
    OrderingTable& currentTable();
    PrimitiveBuffer& currentBuffer();

    // After the 3D pass: hands the current table to the GPU and registers it
    // to be relinked when the frame ends.
    void chainCurrentTable(PsxGpu& target);

    // Both tables emptied and both arenas rewound: the state of a new game,
    // whatever a game before it in the process left behind.
    void reset();
};

// The frame packets every writer allocates from and sorts into; set by the
// game's preparation, like `gpu`.
extern FramePackets* framePackets;

inline OrderingTable& currentOrderingTable() { return framePackets->currentTable(); }
inline PrimitiveBuffer& currentPrimitiveBuffer() { return framePackets->currentBuffer(); }
