// The trigger pass on the real game in the demo house, with trigger boxes of
// its own: which interaction trigger is current, the head turn toward its
// point, and entering and leaving areas and level exits.
#include <GameHarness.h>

#include <game/Game.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Filled by the recording script on each enter and exit hook. The game builds that script itself
// through the factory, so the tests read and clear this list directly.
std::vector<std::string> triggerEvents;

class TriggerRecordingScript : public LevelScript {
public:
    using LevelScript::LevelScript;
    bool onTriggerEnter(StringHash tag) override {
        triggerEvents.push_back(std::string("enter ") + StringHash::nameOf(tag.hash));
        // Only the tag Handled reports the trigger as taken. The first test expects that entering
        // such a SwitchLevel box then starts no transition.
        return tag == StringHash("Handled");
    }
    bool onTriggerExit(StringHash tag) override {
        triggerEvents.push_back(std::string("exit ") + StringHash::nameOf(tag.hash));
        return false;
    }
};

// Ignores the level id, so whatever level loads runs the recording script.
eastl::unique_ptr<LevelScript> triggerRecordingScript(Game& game, StringHash) {
    return eastl::make_unique<TriggerRecordingScript>(game);
}

// Trigger boxes far from the house's own, around the origin.
const psyqo::Vec3 kSpot = psyqo::Vec3::fromRaw(100000, 0, 100000);

class TriggersTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"AreaA", "AreaB", "Exit", "Handled", "First", "Second", "korum_sw"})
            StringHash::registerName(StringHash(name), name);
        // Set before startInLevel so that the level it loads builds its script here.
        game().levelScriptFactory = triggerRecordingScript;
        ASSERT_TRUE(harness.startInLevel("korum"));
        // Only boxes that a test adds take part, and events from the level start are dropped.
        game().level.triggers.clear();
        triggerEvents.clear();
    }

    Game& game() { return harness.game(); }

    // Boxes span the given x range from kSpot, y from -100 to 1000, and z within 100 of the spot's
    // row, where passAt keeps the player. Both x bounds count as inside: 0 and 1000 are in, and
    // 1001 is out.
    void add(const char* tag, uint32_t type, int32_t minX, int32_t maxX) {
        Trigger t;
        t.tag = StringHash(tag);
        t.type = type;
        t.boxMin = kSpot + psyqo::Vec3::fromRaw(minX, -100, -100);
        t.boxMax = kSpot + psyqo::Vec3::fromRaw(maxX, 1000, 100);
        game().level.triggers.push_back(t);
    }

    // The player at x along the spot's row, facing +x, then one trigger pass.
    void passAt(int32_t x) {
        CharacterObject& p = game().player;
        p.position = kSpot + psyqo::Vec3::fromRaw(x, 0, 0);
        p.yaw = 512;
        p.updateRotationMatrix();
        p.updateTransform();
        harness.capturing([&] { game().processTriggers(); });
    }

    GameHarness harness;
};

TEST_F(TriggersTest, AreasReportEachEntryAndLeavingOnceAndExitsOnlyTheirEntry) {
    add("AreaA", Trigger::EnterLeave, 0, 1000);
    add("Exit", Trigger::SwitchLevel, 5000, 6000);
    add("Handled", Trigger::SwitchLevel, 8000, 9000);
    struct Step {
        int32_t x;
        std::vector<std::string> events;
        bool switching;
    } steps[] = {
        {-500, {}, false},
        {0, {"enter AreaA"}, false},  // on the bound
        {500, {}, false},             // standing inside: no second entry
        {1000, {}, false},
        {1001, {"exit AreaA"}, false},
        {8500, {"enter Handled"}, false},  // the script took it
        {9500, {}, false},                 // leaving an exit: nothing
        {5500, {"enter Exit"}, true},
    };
    // Steps run in order on one game, so entries and exits follow from the previous position. The
    // switching step comes last because the game stays in LevelTransition after it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        triggerEvents.clear();
        passAt(s.x);
        EXPECT_EQ(triggerEvents, s.events);
        EXPECT_EQ(game().gameState == GameState::LevelTransition, s.switching);
    }
    EXPECT_TRUE(harness.logged("teleport to Exit...\nswitch level: Exit, prevLevel: ???, spawn: ???\n"))
        << harness.log();
    EXPECT_EQ(game().pendingLevel, StringHash("Exit"));
    // The switch takes its level from the trigger's tag, and the pending spawn is expected to stay
    // a zero hash.
    EXPECT_EQ(game().pendingSpawn.hash, 0u);
}

// The expected value is an index into level.triggers, with -1 for none. Index 0 is the EnterLeave
// box, which is never chosen even where the reach covers it.
TEST_F(TriggersTest, TheFirstInteractionTriggerInReachIsCurrent) {
    add("AreaA", Trigger::EnterLeave, 0, 3000);
    add("First", Trigger::Door, 200, 3000);
    add("Second", Trigger::Interact, 100, 3000);
    struct Step {
        int32_t x;
        int32_t current;
    } steps[] = {
        {-1000, -1},
        // The reach lies 256 ahead with radius 248: 154 meets the second box only,
        {-350, 2},
        // 604 both: the earlier one wins.
        {100, 1},
        {4000, -1},
    };
    // The reach runs from x+8 to x+504. At -350 it covers -94 to 154, and at 100 it covers 108 to
    // 604. At -1000 and 4000 it misses every box.
    for (const Step& s : steps) {
        passAt(s.x);
        EXPECT_EQ(game().currentInteractionTrigger, s.current) << s.x;
    }
}

// The point is linked by sharing the trigger's tag. From the player at 100, the third point lies
// 1900 ahead and 1000 aside, about 28 degrees off horizontally, while the side point is about 92
// degrees off.
TEST_F(TriggersTest, TheHeadTurnsToTheTriggersPointWhileItLiesAhead) {
    add("First", Trigger::Interact, 0, 1000);
    LevelPoint point;
    point.tag = StringHash("First");
    game().level.points.push_back(point);
    CharacterObject& p = game().player;
    struct Step {
        psyqo::Vec3 point;
        bool looks;
    } steps[] = {
        {kSpot + psyqo::Vec3::fromRaw(2000, 500, 0), true},      // straight ahead
        {kSpot + psyqo::Vec3::fromRaw(0, 500, 3000), false},     // to the side
        {kSpot + psyqo::Vec3::fromRaw(2000, 500, 1000), true},   // within 60 degrees
        {kSpot + psyqo::Vec3::fromRaw(-2000, 500, 0), false},    // behind
    };
    for (const Step& s : steps) {
        game().level.points.back().position = s.point;
        // Reset first so that each step shows only this pass's turn.
        p.lookAtFixed = 0;
        passAt(100);
        EXPECT_EQ(bool(p.lookAtFixed), s.looks);
        if (s.looks) {
            EXPECT_EQ(p.lookAtPoint, s.point);
            EXPECT_EQ(p.headPitch, -123);
            EXPECT_TRUE(p.lookAtActive);
        }
    }
    // Walking out of the trigger lets the head go.
    game().level.points.back().position = kSpot + psyqo::Vec3::fromRaw(2000, 500, 0);
    passAt(100);
    ASSERT_TRUE(p.lookAtFixed);
    passAt(5000);
    EXPECT_FALSE(p.lookAtFixed);
}

// The box covers y from -100 to 1000, so the player at y 500 stands inside it. Ten frames without
// collision report nothing and leave y alone; one frame with collision reports the entry.
TEST_F(TriggersTest, WithoutCollisionNoTriggerIsPassedAndThePlayerDoesNotFall) {
    add("AreaA", Trigger::EnterLeave, -5000, 5000);
    game().collisionEnabled = false;
    CharacterObject& p = game().player;
    p.position = kSpot + psyqo::Vec3::fromRaw(0, 500, 0);
    harness.step(10);
    EXPECT_TRUE(triggerEvents.empty());
    EXPECT_EQ(p.position.y.raw(), 500);
    game().collisionEnabled = true;
    harness.step();
    EXPECT_EQ(triggerEvents, (std::vector<std::string>{"enter AreaA"}));
}

TEST_F(TriggersTest, APlayerFallingOutOfTheWorldDropsBackFromAbove) {
    CharacterObject& p = game().player;
    // kSpot's y is 0, so this places the player at raw y -4097. After one frame, x and z are
    // unchanged and y lies above 8000.
    p.position = kSpot + psyqo::Vec3::fromRaw(0, -4097, 0);
    harness.step();
    EXPECT_EQ(p.position.x, kSpot.x);
    EXPECT_EQ(p.position.z, kSpot.z);
    EXPECT_GT(p.position.y.raw(), 8000);
}

}  // namespace
