// Steps find their character when they run: through a growing NPC vector,
// a rebuilt one, and after the character has gone.
#include <characters/actions/CharacterRef.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// Only the tag is set; the tests rely on it to find an NPC again after its address has changed.
CharacterObject npc(const char* tag) {
    CharacterObject c;
    c.tag = StringHash(tag);
    return c;
}

class CharacterRefTest : public testing::Test {
protected:
    void SetUp() override {
        player.tag = "Player";
        npcs.push_back(npc("Tori"));
        npcs.push_back(npc("Muri"));
    }
    // The roster holds pointers to the fixture's player and NPC vector, so later pushes and clears
    // in a test are what find() sees.
    CharacterRoster roster() { return {&player, &npcs}; }

    CharacterObject player;
    eastl::vector<CharacterObject> npcs;
};

TEST_F(CharacterRefTest, FindsTheNpcAfterTheVectorHasGrownAndMoved) {
    const CharacterRef muri(roster(), npcs[1]);
    // Reserving four times the capacity moves the elements to a new buffer, so the address the ref
    // was built from no longer holds Muri.
    npcs.reserve(npcs.capacity() * 4);
    for (int i = 0; i < 20; ++i) npcs.push_back(npc("Spawned"));
    ASSERT_NE(muri.find(), nullptr);
    EXPECT_EQ(muri.find(), &npcs[1]);
}

TEST_F(CharacterRefTest, FindsTheNpcByItsTagWhenTheVectorWasRebuilt) {
    const CharacterRef muri(roster(), npcs[1]);
    npcs.clear();
    npcs.push_back(npc("Muri"));
    npcs.push_back(npc("Tori"));
    // Muri now sits at index 0 of a fresh buffer, so neither the old address nor the old index can
    // lead to it.
    EXPECT_EQ(muri.find(), &npcs[0]);
}

TEST_F(CharacterRefTest, GoneCharacterIsReportedAndNotFound) {
    const CharacterRef tori(roster(), npcs[0]);
    npcs.clear();
    testing::internal::CaptureStdout();
    EXPECT_EQ(tori.find(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ERROR] cutscene step: character Tori is gone\n");
}

TEST_F(CharacterRefTest, PlayerIsAlwaysThePlayer) {
    const CharacterRef me(roster(), player);
    npcs.clear();
    EXPECT_EQ(me.find(), &player);
}

TEST_F(CharacterRefTest, CharacterOutsideTheRosterIsRefusedWhenBuilding) {
    // The stranger is a local object held by neither the player nor the NPC vector, so building
    // the ref throws at once instead of find returning null later.
    const CharacterObject stranger = npc("Stranger");
    try {
        CharacterRef ref(roster(), stranger);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cutscene step for a character that is neither the player nor an NPC: Stranger");
    }
}

}  // namespace
