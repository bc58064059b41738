// The frame's packet list: chaining, loop refusal, and the packets every
// frame needs. None of it needs OpenGL.
#include "GpuPackets.h"

#include <pc/gpu/PsxGpu.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace gputest;

namespace {

// Follows next from head and stops after 10000 fragments, so a list that loops ends the walk
// instead of hanging the test; the 4097-entry ordering table below stays under that cap.
std::vector<Fragment*> walk(const PsxGpu& g) {
    std::vector<Fragment*> out;
    for (Fragment* f = g.head; f && out.size() < 10000; f = f->next) out.push_back(f);
    return out;
}

// Passes only if chain throws std::runtime_error with exactly this message; returning normally
// records a failure, and any other exception type escapes and fails the test.
void expectLoopRefused(PsxGpu& g, Fragment* list) {
    try {
        g.chain(list);
        ADD_FAILURE() << "chaining was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "detected loop in fragments!");
    }
}

// Each test gets its own PsxGpu with an empty list and its own arena to build fragments in.
class PacketChainTest : public ::testing::Test {
protected:
    PsxGpu g;
    PacketArena arena;
};

}  // namespace

// b is a link-only fragment in the middle; chain follows a, b, c to set tail to c, and the next
// chain appends d through c->next.
TEST_F(PacketChainTest, ChainingAListLeavesTheTailOnItsLastFragment) {
    Fragment* a = arena.add({0xE1000000});
    Fragment* b = arena.linkOnly();
    Fragment* c = arena.add({0xE6000000});
    a->next = b;
    b->next = c;
    g.chain(a);
    EXPECT_EQ(g.head, a);
    EXPECT_EQ(g.tail, c);

    Fragment* d = arena.add({0xE1000000});
    g.chain(d);
    EXPECT_EQ(c->next, d);
    EXPECT_EQ(g.tail, d);
    EXPECT_EQ(walk(g), (std::vector<Fragment*>{a, b, c, d}));
}

// Relinking 4096 entries makes entry 4096 point down through 4095 to 0, so chaining the top entry
// walks 4097 fragments and ends with tail on entry 0.
TEST_F(PacketChainTest, AnOrderingTableChainsByItsTopEntryAndEndsOnEntryZero) {
    std::vector<Fragment> table(4097);
    relinkOrderingTable(table.data(), 4096);
    g.chain(&table[4096]);
    EXPECT_EQ(g.tail, &table[0]);
    EXPECT_EQ(walk(g).size(), 4097u);
}

// Refusing a fragment already in the list must not link it to itself: a->next stays null.
TEST_F(PacketChainTest, ChainingTheSameFragmentTwiceIsRefusedAndTheListStaysIntact) {
    Fragment* a = arena.add({0xE1000000});
    g.chain(a);
    expectLoopRefused(g, a);
    EXPECT_EQ(a->next, nullptr);
    EXPECT_EQ(walk(g), std::vector<Fragment*>{a});
}

// Both a middle fragment and the head are refused, and neither head, tail nor the links move.
TEST_F(PacketChainTest, ChainingAFragmentFromTheMiddleOfTheListIsRefused) {
    Fragment* a = arena.add({0xE1000000});
    Fragment* b = arena.add({0xE1000000});
    Fragment* c = arena.add({0xE1000000});
    g.chain(a);
    g.chain(b);
    g.chain(c);
    expectLoopRefused(g, b);
    expectLoopRefused(g, a);
    EXPECT_EQ(walk(g), (std::vector<Fragment*>{a, b, c}));
    EXPECT_EQ(g.tail, c);
}

// x is new, but its next runs into a, which is already chained; x is refused and not appended.
TEST_F(PacketChainTest, AListThatRunsIntoTheFrameListIsRefused) {
    Fragment* a = arena.add({0xE1000000});
    Fragment* b = arena.add({0xE1000000});
    g.chain(a);
    g.chain(b);
    Fragment* x = arena.add({0xE6000000});
    x->next = a;
    expectLoopRefused(g, x);
    EXPECT_EQ(walk(g), (std::vector<Fragment*>{a, b}));
}

// A loop back to the head, to the second fragment, and to one further in. Each case uses a fresh
// PsxGpu, so a null head and tail show that nothing of the refused list was kept.
TEST_F(PacketChainTest, AListThatLoopsOnItselfIsRefused) {
    for (int loopStart : {0, 1, 5}) {
        PsxGpu fresh;
        std::vector<Fragment*> f;
        for (int i = 0; i < 9; ++i) f.push_back(arena.add({0xE1000000}));
        for (int i = 0; i + 1 < 9; ++i) f[size_t(i)]->next = f[size_t(i) + 1];
        f[8]->next = f[size_t(loopStart)];
        expectLoopRefused(fresh, f[0]);
        EXPECT_EQ(fresh.head, nullptr);
        EXPECT_EQ(fresh.tail, nullptr);
    }
}

TEST_F(PacketChainTest, ChainingNothingChangesNothing) {
    g.chain(nullptr);
    EXPECT_EQ(g.head, nullptr);
    EXPECT_EQ(g.tail, nullptr);
}

// Buffer 1 clears and displays from y 16, buffer 0 from y 256; both are 320 by 240. The fill
// colour goes into the low 24 bits of the first clear word: 0x02000000 | 0x123456.
TEST_F(PacketChainTest, ClearCommandAndEnvironmentOfEachBuffer) {
    uint32_t clear[3], env[3];
    g.bufferIndex = 1;
    g.buildClearCommand(clear, 0);
    g.buildDrawEnvironment(env);
    EXPECT_EQ(std::vector<uint32_t>(clear, clear + 3), (std::vector<uint32_t>{0x02000000, 0x00100000, 0x00F00140}));
    EXPECT_EQ(std::vector<uint32_t>(env, env + 3), (std::vector<uint32_t>{0xE3004000, 0xE403FD3F, 0xE5008000}));
    EXPECT_EQ(g.displayRect(), (VramRect{0, 16, 320, 240}));

    g.bufferIndex = 0;
    g.buildClearCommand(clear, 0x123456);
    g.buildDrawEnvironment(env);
    EXPECT_EQ(std::vector<uint32_t>(clear, clear + 3), (std::vector<uint32_t>{0x02123456, 0x01000000, 0x00F00140}));
    EXPECT_EQ(std::vector<uint32_t>(env, env + 3), (std::vector<uint32_t>{0xE3040000, 0xE407BD3F, 0xE5080000}));
    EXPECT_EQ(g.displayRect(), (VramRect{0, 256, 320, 240}));
}

// The eight words are 32 bytes: the 16-byte header and four words after it.
TEST(Fragment, HeaderTakesSixteenBytesAndWordsFollowIt) {
    alignas(8) uint32_t storage[8] = {};
    auto* f = reinterpret_cast<Fragment*>(storage);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(f->words()) - reinterpret_cast<uintptr_t>(f), 16u);
}

// A packet is inserted after entry 3. Relinking drops it: each entry above 0 points to the one
// below with count 0, and entry 0 ends the chain.
TEST(OrderingTable, RelinkingRestoresTheChainFromTheTopEntryDown) {
    std::vector<Fragment> table(5);
    PacketArena arena;
    Fragment* packet = arena.add({0xE1000000});
    relinkOrderingTable(table.data(), 4);
    packet->next = table[3].next;
    table[3].next = packet;
    relinkOrderingTable(table.data(), 4);
    EXPECT_EQ(table[0].next, nullptr);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(table[size_t(i)].next, &table[size_t(i) - 1]);
        EXPECT_EQ(table[size_t(i)].count, 0u);
    }
}
