/*
 * Checks the depth-sorted packet list and the packet arena used to build a frame's GPU work, and
 * how FramePackets pairs them per buffer. The ordering table is an array of empty fragments linked
 * from the highest entry down to entry 0. Inserting at depth d links a fragment right after entry
 * d + 1, so walking from the head visits farther depths first. PrimitiveBuffer hands out packets
 * from a fixed arena, refuses any that do not fit and counts refusals until reset. FramePackets
 * picks a table and arena by the GPU fixture's buffer index and hands the table to the GPU.
 */
#include "DrawFixture.h"

#include <engine/packets/FramePackets.h>
#include <engine/packets/OrderingTable.h>
#include <engine/packets/PrimitiveBuffer.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace drawtest;

namespace {

TEST(OrderingTableTest, ClearedTableWalksAllEntriesFarToNearAndEnds) {
    // The table holds 4097 entries and is created on the heap.
    auto table = std::make_unique<OrderingTable>();
    int nodes = 0;
    const Fragment* last = nullptr;
    for (const Fragment* f = table->head(); f; f = f->next) {
        EXPECT_EQ(f->count, 0u);
        // The walk starts at entries[4096] and steps down one entry at a time, so the nth node
        // visited is entry 4096 - n.
        EXPECT_EQ(f, &table->entries[OrderingTable::kDepthCount - nodes]);
        last = f;
        ++nodes;
    }
    EXPECT_EQ(nodes, 4097);
    EXPECT_EQ(last, &table->entries[0]);
}

TEST(OrderingTableTest, FartherDepthDrawsFirstAndLaterInsertsDrawFirstWithinADepth) {
    auto table = std::make_unique<OrderingTable>();
    Fragment a, b, c;
    a.count = b.count = c.count = 1;
    table->insert(&a, 10);
    table->insert(&b, 20);
    table->insert(&c, 10);
    std::vector<const Fragment*> order;
    for (const Fragment* f = table->head(); f; f = f->next)
        if (f->count) order.push_back(f);
    // b at depth 20 comes first. c, inserted after a at the same depth 10, comes before a.
    EXPECT_EQ(order, (std::vector<const Fragment*>{&b, &c, &a}));
}

TEST(OrderingTableTest, DepthsOutsideTheTableLinkNothing) {
    auto table = std::make_unique<OrderingTable>();
    Fragment a;
    a.count = 1;
    // -1 and 4096 lie outside 0..4095, and the loop below confirms every link between entries is
    // unchanged.
    table->insert(&a, -1);
    table->insert(&a, 4096);
    for (int i = 1; i <= OrderingTable::kDepthCount; ++i) ASSERT_EQ(table->entries[i].next, &table->entries[i - 1]);
    table->insert(&a, 0);
    table->insert(&a, 4095);  // a moves to the far end; depth 0 still links to it
    EXPECT_EQ(table->entries[4096].next, &a);
}

TEST(OrderingTableTest, GroupKeepsItsOrderAndEndsInTheEntrysOldList) {
    auto table = std::make_unique<OrderingTable>();
    Fragment old, first, second;
    table->insert(&old, 5);
    first.next = &second;
    // The group is given by its first and last fragment. The last one's next becomes the entry's
    // old successor, so the earlier fragment old follows the group.
    table->insert(&first, &second, 5);
    EXPECT_EQ(table->entries[6].next, &first);
    EXPECT_EQ(first.next, &second);
    EXPECT_EQ(second.next, &old);
}

TEST(PrimitiveBufferTest, PacketsTakeHeaderPlusWordsRoundedToEightBytes) {
    auto arena = std::make_unique<PrimitiveBuffer>();
    auto take = [](auto* packet) { return packet != nullptr; };
    const std::pair<size_t, std::function<bool(PrimitiveBuffer&)>> cases[] = {
        {24, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::Word>()); }},
        {24, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::Dot>()); }},
        {32, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::Line>()); }},
        {32, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::Sprite>()); }},
        {40, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::FlatQuad>()); }},
        {40, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::GouraudTriangle>()); }},
        {48, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::GouraudQuad>()); }},
        {56, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::TexturedGouraudTriangle>()); }},
        {56, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::FlatTexturedQuad>()); }},
        {64, [&](PrimitiveBuffer& a) { return take(a.allocate<gpuprim::TexturedGouraudQuad>()); }},
    };
    for (const auto& [bytes, allocate] : cases) {
        // Resetting before each case makes used() measure one packet alone.
        arena->reset();
        ASSERT_TRUE(allocate(*arena));
        EXPECT_EQ(arena->used(), bytes);
    }
}

TEST(PrimitiveBufferTest, PacketHeaderCountsItsWordsAndEndsTheList) {
    auto arena = std::make_unique<PrimitiveBuffer>();
    auto* p = arena->allocate<gpuprim::TexturedGouraudQuad>();
    ASSERT_NE(p, nullptr);
    // 12 is the length in 32-bit words of this packet's body, which sits right after its header,
    // as the last check shows.
    EXPECT_EQ(p->header.count, 12u);
    EXPECT_EQ(p->header.next, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&p->header), arena->begin);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(&p->body), p->header.words());
}

TEST(PrimitiveBufferTest, FullArenaRefusesAndCountsWithoutWritingPastItsEnd) {
    auto arena = std::make_unique<PrimitiveBuffer>();
    // Leave 56 bytes: a 64-byte quad does not fit, a 56-byte triangle does.
    arena->current = arena->begin + PrimitiveBuffer::kSize - 56;
    uint8_t* before = arena->current;
    EXPECT_EQ(arena->allocate<gpuprim::TexturedGouraudQuad>(), nullptr);
    // A refused packet leaves the arena pointer where it was and adds one to the count.
    EXPECT_EQ(arena->current, before);
    EXPECT_EQ(arena->refusedPackets, 1u);
    EXPECT_NE(arena->allocate<gpuprim::TexturedGouraudTriangle>(), nullptr);
    // The triangle fills the arena exactly to kSize.
    EXPECT_EQ(arena->used(), PrimitiveBuffer::kSize);
    EXPECT_EQ(arena->allocate<gpuprim::Word>(), nullptr);
    EXPECT_EQ(arena->refusedPackets, 2u);
    // reset rewinds the arena and also clears the refusal count.
    arena->reset();
    EXPECT_EQ(arena->current, arena->begin);
    EXPECT_EQ(arena->refusedPackets, 0u);
}

TEST(PrimitiveBufferTest, RewindGivesBackAGroup) {
    auto arena = std::make_unique<PrimitiveBuffer>();
    arena->allocate<gpuprim::Word>();
    // mark records the current position, and rewinding to it drops everything after, leaving only
    // the first 24-byte packet.
    uint8_t* mark = arena->mark();
    arena->allocate<gpuprim::TexturedGouraudQuad>();
    arena->rewind(mark);
    EXPECT_EQ(arena->used(), 24u);
}

class FramePacketsTest : public DrawFixture {};

TEST_F(FramePacketsTest, TheGpusBufferIndexPicksTableAndArena) {
    testGpu.bufferIndex = 1;
    // Buffer index 1 selects table 1 and arena 1. The free functions checked next agree with these
    // members for index 0.
    EXPECT_EQ(&packets->currentTable(), &packets->orderingTables[1]);
    EXPECT_EQ(&packets->currentBuffer(), &packets->primitiveBuffers[1]);
    testGpu.bufferIndex = 0;
    EXPECT_EQ(&currentOrderingTable(), &packets->orderingTables[0]);
    EXPECT_EQ(&currentPrimitiveBuffer(), &packets->primitiveBuffers[0]);
}

TEST_F(FramePacketsTest, ChainingTheTableHandsEntry4096ToTheGpuAndRegistersItForClearing) {
    testGpu.bufferIndex = 1;
    packets->chainCurrentTable(testGpu);
    // The GPU gets entry 4096 as the head and entry 0 as the tail, matching the walk order. 4096
    // entries starting at entries[0] are registered for clearing.
    EXPECT_EQ(testGpu.head, &packets->orderingTables[1].entries[4096]);
    EXPECT_EQ(testGpu.tail, &packets->orderingTables[1].entries[0]);
    ASSERT_EQ(testGpu.tablesToClear.size(), 1u);
    EXPECT_EQ(testGpu.tablesToClear[0].first, packets->orderingTables[1].entries);
    EXPECT_EQ(testGpu.tablesToClear[0].count, 4096u);
}

}  // namespace
