// Items on the real game: the item menu's choice, equipping and taking off
// effects (also in the snowman form), the player's model swaps and the
// owned-item lists, with the sounds caught by a recording audio manager.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>
#include <engine/core/Random.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Sound names used as prefixes; played() counts the recorded plays matching each.
const std::string kSelect = "kv_cursor_select.";
const std::string kError = "kv_cursor_error.";
const std::string kMuri = "kv_muri.";
const std::string kEquip = "kv_effect_equip.";
const std::string kUnequip = "kv_effect_unequip.";

// The generator state whose next draw is r.
uint32_t stateBefore(uint32_t r) {
    // Puts r in bits 19 and up and 12345 below, then undoes the add and the multiply. One step of
    // state*1103515245+12345 modulo 2^31 from the returned state then gives that value; for
    // example, r 3413 gives 3413<<19 plus 12345.
    const uint32_t next = r << 19 | 12345u;
    // The inverse of the generator's multiplier modulo 2^31.
    uint32_t inverse = 1;
    // Newton's iteration: 1 is an inverse modulo 2 because the multiplier is odd, and each pass
    // doubles the correct low bits, so 5 passes already reach 32. An inverse modulo 2^32 also
    // serves modulo 2^31.
    for (int i = 0; i < 31; ++i) inverse *= 2 - 1103515245u * inverse;
    return ((next - 12345u) * inverse) & 0x7fffffffu;
}

class ItemsTest : public testing::Test {
protected:
    // The game is loaded, for up to 600 frames, without entering a level. The plain model and
    // Gameplay are then set by hand.
    void SetUp() override {
        harness.prepare();
        for (int i = 0; i < 600 && !game().initialLoadDone; ++i) harness.step();
        ASSERT_TRUE(game().initialLoadDone);
        game().setPlayerModel("sefa.fm");
        game().gameState = GameState::Gameplay;
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    // Found by mesh name hash; a missing part fails the test and counts as hidden.
    bool partShown(const char* name) {
        for (const ModelPart& part : game().player.model.parts)
            if (part.mesh && part.mesh->name.hash == hashName(name)) return part.enabled;
        ADD_FAILURE() << name << " not in the model";
        return false;
    }
    size_t played(const std::string& file) { return audio->timesPlayedMatching(file); }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(ItemsTest, TheMenuChoiceByDreamItemAndWhatIsWorn) {
    struct Row {
        const char* name;
        bool dreaming;
        KV::Item item;
        KV::Item worn;
        uint32_t draw;  // the refusal's draw of the shared generator
        std::string sound;
        const char* list;  // the list the choice starts, or null
        KV::Item wornAfter;
    };
    // Each row resets lists, sounds, state, dream flag, worn item and generator, so no row depends
    // on the one before. Awake, only Instructions starts a list and other items are refused, with
    // draws 3413 and 3414 choosing the two refusal sounds. Dreaming, choosing the worn item takes
    // it off to Chair.
    const Row rows[] = {
        {"instructions awake", false, KV::Item::Instructions, KV::Item::Chair, 0, "", "enter instructions",
         KV::Item::Chair},
        {"awake: refused", false, KV::Item::HatAndScarf, KV::Item::Chair, 3413, kError, nullptr, KV::Item::Chair},
        {"awake: refused, one in six", false, KV::Item::YukiOnna, KV::Item::Chair, 3414, kMuri, nullptr,
         KV::Item::Chair},
        {"dreaming: put on", true, KV::Item::HatAndScarf, KV::Item::Chair, 0, kSelect, "equip_item",
         KV::Item::HatAndScarf},
        {"dreaming: the worn one comes off", true, KV::Item::HatAndScarf, KV::Item::HatAndScarf, 0, kSelect,
         "equip_item", KV::Item::Chair},
        {"dreaming: another one swaps", true, KV::Item::YukiOnna, KV::Item::HatAndScarf, 0, kSelect, "equip_item",
         KV::Item::YukiOnna},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game::clearActionLists();
        audio->played.clear();
        game().gameState = GameState::PauseMenu;
        game().isDreaming = row.dreaming;
        game().equippedItem = row.worn;
        randomState = stateBefore(row.draw);
        game().onItemSelected(row.item);
        if (!row.sound.empty()) {
            EXPECT_EQ(played(row.sound), 1u);
        }
        // The other refusal sound stays silent; for rows that are not refusals, this checks that
        // kError stays silent.
        EXPECT_EQ(played(row.sound == kError ? kMuri : kError), 0u);
        if (!row.list) {
            EXPECT_TRUE(playingActionLists.empty());
            EXPECT_EQ(game().equippedItem, row.worn);
            continue;
        }
        EXPECT_TRUE(Game::isActionListPlaying(row.list));
        // The Instructions list leads on to the pages, so only the equip rows are stepped to their
        // end.
        if (row.item == KV::Item::Instructions) continue;
        harness.step(90);
        EXPECT_EQ(game().gameState, GameState::Gameplay) << "the equip list leaves the menu's state";
        EXPECT_EQ(game().equippedItem, row.wornAfter);
        // Chair is what is worn once an item comes off, so ending on Chair expects the unequip
        // sound and anything else expects the equip sound.
        EXPECT_EQ(played(row.wornAfter == KV::Item::Chair ? kUnequip : kEquip), 1u);
        EXPECT_TRUE(game().playerControl) << "control comes back at the end";
    }
}

// Equipping the other effect, or taking the hat off, while the snowman
// form is worn gives the plain form back first: model, flag and speed.
TEST_F(ItemsTest, ChangingEffectsInTheSnowmanFormLeavesItConsistently) {
    const Fixed walk = game().player.walkSpeed;
    // The snowman form is set by hand: hat equipped, the flag set, the snowman model, and half the
    // walk speed.
    auto becomeSnowman = [&] {
        game().onItemEquipped(KV::Item::HatAndScarf);
        game().playerTransformed = true;
        game().setPlayerModel("sefa_snowman.fm");
        game().player.walkSpeed = Fixed::fromRaw(walk.raw() / 2);
    };
    becomeSnowman();
    game().onItemUnequipped(KV::Item::HatAndScarf, true);
    EXPECT_FALSE(game().playerTransformed);
    EXPECT_EQ(game().player.walkSpeed, walk);
    EXPECT_EQ(game().playerModel.hash, hashName("sefa.fm"));
    EXPECT_FALSE(partShown("Hat"));

    becomeSnowman();
    // Second case: the hat comes off with false, then YukiOnna goes on. The flag and speed must
    // still be plain, and a frame later its snow emitter runs.
    game().onItemUnequipped(KV::Item::HatAndScarf, false);
    game().onItemEquipped(KV::Item::YukiOnna);
    EXPECT_FALSE(game().playerTransformed);
    EXPECT_EQ(game().player.walkSpeed, walk);
    EXPECT_EQ(game().playerModel.hash, hashName("sefa_yukionna.fm"));
    EXPECT_EQ(game().equippedItem, KV::Item::YukiOnna);
    harness.step();
    EXPECT_TRUE(game().snowEmitter.enabled);
}

TEST_F(ItemsTest, HatAndScarfShowOnThePlainModelThatHidesThem) {
    // The plain model starts with these parts hidden. Equipping shows the hat and scarf, and
    // taking off hides the hat again and leaves Chair worn.
    EXPECT_FALSE(partShown("Hat"));
    EXPECT_FALSE(partShown("Scarf"));
    EXPECT_FALSE(partShown("HandPeace.R"));
    game().onItemEquipped(KV::Item::HatAndScarf);
    EXPECT_TRUE(partShown("Hat"));
    EXPECT_TRUE(partShown("Scarf"));
    EXPECT_EQ(game().equippedItem, KV::Item::HatAndScarf);
    game().onItemUnequipped(KV::Item::HatAndScarf, true);
    EXPECT_FALSE(partShown("Hat"));
    EXPECT_EQ(game().equippedItem, KV::Item::Chair);
}

// The player wears copies: the cache's meshes stay untouched and alive
// however often the model changes (a shared mesh freed by a swap would be
// freed again by the next one).
TEST_F(ItemsTest, ModelSwapsCopyTheMeshesAndLeaveTheCachedOnes) {
    // The cache's own model, whose first mesh must keep its vertex count through every swap.
    const Model& cached = game().resourceCache.models.at(hashName("sefa.fm")).model;
    const size_t vertices = cached.meshes.front().vertices.size();
    // Setting sefa.fm twice in a row also covers swapping to the model already worn.
    for (const char* model : {"sefa_yukionna.fm", "sefa.fm", "sefa_snowman.fm", "sefa.fm", "sefa.fm"}) {
        game().setPlayerModel(model);
        EXPECT_EQ(game().playerModel.hash, hashName(model));
        for (const ModelPart& part : game().player.model.parts) {
            EXPECT_TRUE(part.ownsMesh) << model;
            // No part may point at a cached mesh.
            for (const Mesh& m : cached.meshes) EXPECT_NE(part.mesh, &m) << model;
        }
    }
    EXPECT_EQ(cached.meshes.front().vertices.size(), vertices);
    // A name the cache lacks leaves sefa.fm, the last model set.
    game().setPlayerModel("not_a_model.fm");
    EXPECT_EQ(game().playerModel.hash, hashName("sefa.fm")) << "a model the cache lacks changes nothing";
}

TEST_F(ItemsTest, OwnedItemsAreNewestFirstAndRemovedFromBothLists) {
    game().ownedItems.clear();
    game().ownedItemSet.clear();
    // Each add goes in front, so three adds list newest first.
    game().addItem(KV::Item::Instructions);
    game().addItem(KV::Item::HatAndScarf);
    game().addItem(KV::Item::YukiOnna);
    EXPECT_EQ(game().ownedItems,
              (eastl::vector<KV::Item>{KV::Item::YukiOnna, KV::Item::HatAndScarf, KV::Item::Instructions}));
    game().removeItem(KV::Item::HatAndScarf);
    EXPECT_EQ(game().ownedItems, (eastl::vector<KV::Item>{KV::Item::YukiOnna, KV::Item::Instructions}));
    EXPECT_EQ(game().ownedItemSet.count(KV::Item::HatAndScarf), 0u);
    EXPECT_EQ(game().ownedItemSet.size(), 2u);
}

}  // namespace
