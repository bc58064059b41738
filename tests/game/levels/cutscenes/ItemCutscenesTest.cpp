// The effects' cutscenes on the real game in the house: getting an effect
// (the flash, the icon rising, the name typed out and confirmed with Cross,
// its place on the screen) and equipping one in a dream (the ring, the two
// flashes, the fog given back exactly, control given back or not).
#include <GameHarness.h>
#include <GameInLevel.h>
#include <RecordingAudioManager.h>

#include <engine/core/StringTable.h>
#include <engine/view/Fog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class ItemCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum"));
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    size_t played(const std::string& file) const { return audio->timesPlayedMatching(file); }
    // Steps until the notice is fully typed out.
    void typeOut() {
        for (int i = 0; i < 120 && !fullyShown(); ++i) harness.step();
        ASSERT_TRUE(fullyShown());
    }
    bool fullyShown() {
        const Notification& n = game().notification;
        return n.active && (n.shownChars.raw() + 2048) >> 12 == int32_t(n.text.size());
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(ItemCutscenesTest, GettingAnItemRaisesTheIconThenTypesTheNameUntilCross) {
    const int32_t fogBefore = fogDepthOffset;
    game().playGetItemCutscene(KV::Item::HatAndScarf);
    harness.step();
    EXPECT_FALSE(game().playerControl);
    EXPECT_EQ(played("kv_effect_get."), 1u);

    // The flash, then the icon: it only rises, 16 pixels and then 8 more as
    // it fades, and is gone when the name appears.
    int32_t lastRise = 0, highest = 0, fogDeepest = fogBefore;
    bool iconSeen = false;
    for (int i = 0; i < 200 && !game().notification.active; ++i) {
        harness.step();
        fogDeepest = std::min(fogDeepest, fogDepthOffset);
        if (!game().itemGetIcon.visible) continue;
        iconSeen = true;
        EXPECT_GE(game().itemGetIcon.rise, lastRise);
        lastRise = game().itemGetIcon.rise;
        highest = std::max(highest, lastRise);
    }
    ASSERT_TRUE(game().notification.active);
    EXPECT_TRUE(iconSeen);
    EXPECT_FALSE(game().itemGetIcon.visible);
    EXPECT_GT(highest, 16 * 4096);
    EXPECT_LE(highest, 24 * 4096);
    EXPECT_EQ(fogDeepest, -4096);
    EXPECT_EQ(fogDepthOffset, fogBefore) << "the flash gives the fog back exactly";
    EXPECT_EQ(game().notification.text, getString("ITEM_NAME_HAT_AND_SCARF"));
    EXPECT_EQ(game().ownedItems.front(), KV::Item::HatAndScarf);
    EXPECT_EQ(game().ownedItemSet.count(KV::Item::HatAndScarf), 1u);

    // Cross while the name still types does nothing.
    harness.press("Cross");
    harness.step();
    EXPECT_FALSE(game().notification.confirmed);
    ASSERT_NO_FATAL_FAILURE(typeOut());
    EXPECT_FALSE(game().playerControl);
    harness.step(30);
    EXPECT_TRUE(Game::isActionListPlaying("get_item")) << "the notice waits for the player";

    harness.press("Cross");
    harness.step(3);
    EXPECT_FALSE(Game::isActionListPlaying("get_item"));
    EXPECT_FALSE(game().notification.active);
    EXPECT_TRUE(game().playerControl);
}

// With a font whose every glyph is 5 wide and advances 6, a line of n glyphs
// spans 6n - 1 pixels.
TEST_F(ItemCutscenesTest, TheNameIsCentredOnItsWidestLineAndUnknownItemsShowQuestionMarks) {
    for (Glyph& g : game().font.glyphs) g = Glyph{0, 0, 5, 8, 0, 0, 6, 0};
    stringTable[hashName("ITEM_NAME_YUKI_ONNA")] = "Snow\nspirit";
    struct Row {
        KV::Item item;
        std::string text;
        int16_t x;
    };
    const Row rows[] = {
        {KV::Item::HatAndScarf, "Hat and scarf", int16_t(160 - (6 * 13 - 1) / 2)},
        {KV::Item::YukiOnna, "Snow\nspirit", int16_t(160 - (6 * 6 - 1) / 2)},
        {KV::Item::Instructions, "Instructions", int16_t(160 - (6 * 12 - 1) / 2)},
        {KV::Item::Chair, "???", int16_t(160 - (6 * 3 - 1) / 2)},
        {KV::Item(7), "???", int16_t(160 - (6 * 3 - 1) / 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        game().playGetItemCutscene(row.item);
        for (int i = 0; i < 200 && !game().notification.active; ++i) harness.step();
        ASSERT_TRUE(game().notification.active);
        EXPECT_EQ(std::string(game().notification.text.c_str()), row.text);
        EXPECT_EQ(game().notification.x, row.x);
        EXPECT_EQ(game().notification.y, 171);
        ASSERT_NO_FATAL_FAILURE(typeOut());
        harness.press("Cross");
        // The last frames of the typing may still run after the Cross.
        for (int i = 0; i < 10 && Game::isActionListPlaying("get_item"); ++i) harness.step();
        ASSERT_FALSE(Game::isActionListPlaying("get_item"));
    }
}

TEST_F(ItemCutscenesTest, EquippingInADreamShowsTheRingAndFlashesTwiceThenGivesControlBack) {
    struct Row {
        const char* name;
        int32_t fogMode;
        int32_t fogBefore;
        int32_t deepest;
    };
    const Row rows[] = {
        {"depth-cue fog", kFogDepthCue, 0, -2048},
        {"overlay fog", kFogOverlay, 120, -4096},
    };
    game().isDreaming = true;
    game().addItem(KV::Item::HatAndScarf);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        audio->played.clear();
        fogMode = row.fogMode;
        fogDepthOffset = row.fogBefore;
        const KV::Item worn = game().equippedItem;
        game().gameState = GameState::PauseMenu;
        game().onItemSelected(KV::Item::HatAndScarf);
        bool ringSeen = false;
        int32_t deepest = row.fogBefore, pulses = 0, frames = 0;
        bool wasDeep = false;
        for (; frames < 200 && Game::isActionListPlaying("equip_item"); ++frames) {
            harness.step();
            EXPECT_EQ(game().gameState, GameState::Gameplay);
            ringSeen |= game().sparkleRing.visible;
            deepest = std::min(deepest, fogDepthOffset);
            const bool deep = fogDepthOffset == row.deepest;
            pulses += deep && !wasDeep;
            wasDeep = deep;
        }
        EXPECT_FALSE(Game::isActionListPlaying("equip_item"));
        EXPECT_TRUE(ringSeen);
        EXPECT_FALSE(game().sparkleRing.visible);
        EXPECT_EQ(deepest, row.deepest);
        EXPECT_EQ(pulses, 2);
        EXPECT_EQ(fogDepthOffset, row.fogBefore);
        // 0.25 s, then the ring's 0.75 s.
        EXPECT_NEAR(frames, (1024 + 3072) / 68, 3);
        EXPECT_TRUE(game().playerControl);
        const bool puttingOn = worn != KV::Item::HatAndScarf;
        EXPECT_EQ(game().equippedItem, puttingOn ? KV::Item::HatAndScarf : KV::Item::Chair);
        EXPECT_EQ(played(puttingOn ? "kv_effect_equip." : "kv_effect_unequip."), 1u);
    }
}

// The desk takes the worn effect off before the player sits down; the
// desk's own cutscene gives control back.
TEST_F(ItemCutscenesTest, TakingOffWithoutRestoringControlLeavesItOff) {
    game().onItemEquipped(KV::Item::HatAndScarf);
    game().playEquipItemCutscene(KV::Item::HatAndScarf, false, false);
    harness.step(90);
    EXPECT_FALSE(Game::isActionListPlaying("equip_item"));
    EXPECT_EQ(game().equippedItem, KV::Item::Chair);
    EXPECT_FALSE(game().playerControl);
}

// The value is taken when the list is built: a script that moves the fog
// meanwhile sees it put back at the end of each pulse.
TEST_F(ItemCutscenesTest, TheFlashReturnsToTheFogOfWhenItWasBuilt) {
    fogDepthOffset = 300;
    game().playGetItemCutscene(KV::Item::YukiOnna);
    harness.step(2);
    fogDepthOffset = -7;
    harness.step(30);
    EXPECT_EQ(fogDepthOffset, 300);
}

}  // namespace
