// The player in the demo house, driven by the pad on the real game: walking
// over the rug, a jump just after leaving a ledge, the rug's area entered and
// left, a locked door, a door and a level exit between the house and the
// block world, the eggs Cross reaches, and where a walk ends in the log.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <engine/math/Trigonometry.h>
#include <game/Game.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What the level script was told, in order; it handles nothing, so the
// game's own rules apply.
std::vector<std::string> scriptEvents;

const char* nameOf(StringHash tag) { return tag.text ? tag.text : StringHash::nameOf(tag.hash); }

class RecordingScript : public LevelScript {
public:
    using LevelScript::LevelScript;
    bool onTriggerEnter(StringHash tag) override {
        scriptEvents.push_back(std::string("enter ") + nameOf(tag));
        return false;
    }
    bool onTriggerExit(StringHash tag) override {
        scriptEvents.push_back(std::string("exit ") + nameOf(tag));
        return false;
    }
    bool onTriggerInteract(StringHash tag) override {
        scriptEvents.push_back(std::string("interact ") + nameOf(tag));
        return false;
    }
};

eastl::unique_ptr<LevelScript> recordingScript(Game& game, StringHash) {
    return eastl::make_unique<RecordingScript>(game);
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class PlayerUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        // Tags read from a level carry no text: the script's log names them
        // through the debug registry.
        for (const char* name : {"Carpet", "korum", "korum_bw", "Bedroom", "Closet"})
            StringHash::registerName(StringHash(name), name);
        scriptEvents.clear();
        game().levelScriptFactory = recordingScript;
        ASSERT_TRUE(harness.startAtMenu());
        switchTo("korum", StringHash());
    }

    Game& game() { return harness.game(); }
    CharacterObject& player() { return game().player; }

    // Steps until done() or the limit; the number of frames stepped.
    int stepUntil(const std::function<bool()>& done, int limit) {
        int frames = 0;
        for (; frames < limit && !done(); frames++) harness.step();
        return frames;
    }

    void switchTo(const char* level, StringHash spawn) {
        harness.capturing([&] { game().switchLevel(StringHash(level), spawn, false); });
        finishTransition();
        ASSERT_EQ(game().level.id, StringHash(level));
    }

    void finishTransition() {
        stepUntil([&] { return game().gameState == GameState::Gameplay; }, 120);
        ASSERT_EQ(game().gameState, GameState::Gameplay);
    }

    void teleportTo(const char* spawn) {
        harness.capturing([&] { game().teleportToSpawn(StringHash(spawn)); });
        finishTransition();
    }

    // A trigger box of `half` around a point, added to the loaded level.
    void addTrigger(const char* tag, uint32_t type, psyqo::Vec3 centre, int32_t half, StringHash target = {}) {
        Trigger trigger;
        trigger.tag = StringHash(tag);
        trigger.target = target;
        trigger.type = type;
        trigger.boxMin = centre - psyqo::Vec3::fromRaw(half, half, half);
        trigger.boxMax = centre + psyqo::Vec3::fromRaw(half, half, half);
        game().level.triggers.push_back(trigger);
    }

    // Pushes the left stick the way that walks the player along +z (or -z),
    // whatever way the camera looks.
    void walkAlongZ(int sign) {
        const int32_t sticks[4][2] = {{0, -4096}, {0, 4096}, {-4096, 0}, {4096, 0}};
        int best = 0;
        int32_t bestZ = INT32_MIN;
        for (int i = 0; i < 4; i++) {
            const psyqo::Vec2 stick{Fixed::fromRaw(sticks[i][0]), Fixed::fromRaw(sticks[i][1])};
            const int32_t z = game().camera.getMoveDirection(stick).y.raw() * sign;
            if (z > bestZ) bestZ = z, best = i;
        }
        harness.leftStick(sticks[best][0], sticks[best][1]);
    }

    bool onCarpet() {
        const Trigger* carpet = game().level.findTriggerByTag(hashName("Carpet"));
        return carpet && carpet->contains(player().position);
    }

    GameHarness harness;
};

TEST_F(PlayerUpdateTest, WalkingOverTheRugSoftensTheStepsAndEntersAndLeavesItsAreaOnce) {
    teleportTo("Bedroom");
    // North of the rug, between it and the door.
    player().position = psyqo::Vec3::fromRaw(-300, 0, -38000);
    harness.step(2);
    scriptEvents.clear();
    RecordingAudioManager audio;
    int carpetSteps = 0, floorSteps = 0, wrongSteps = 0;
    bool wasOnCarpet = false;
    walkAlongZ(+1);
    for (int frame = 0; frame < 400 && player().position.z.raw() < -36000; frame++) {
        const size_t before = audio.played.size();
        harness.step();
        wasOnCarpet = wasOnCarpet || onCarpet();
        for (size_t i = before; i < audio.played.size(); i++) {
            const bool carpet = endsWith(audio.played[i], "kv_step_carpet.wav");
            const bool floor = endsWith(audio.played[i], "kv_step.wav");
            carpetSteps += carpet;
            floorSteps += floor;
            wrongSteps += (carpet && !onCarpet()) || (floor && onCarpet());
        }
    }
    harness.leftStick(0, 0);
    harness.step(20);
    EXPECT_TRUE(wasOnCarpet);
    EXPECT_GE(player().position.z.raw(), -36000) << "walked across the rug";
    EXPECT_GT(carpetSteps, 2);
    EXPECT_GT(floorSteps, 0);
    EXPECT_EQ(wrongSteps, 0);
    EXPECT_EQ(scriptEvents, (std::vector<std::string>{"enter Carpet", "exit Carpet"}));
    EXPECT_EQ(player().state->getName(), StringHash("Idle"));
}

TEST_F(PlayerUpdateTest, AJumpStillWorksJustAfterWalkingOffALedgeButNotLater) {
    RecordingAudioManager audio;
    // On the desk, facing its edge, twice: once jumping 10 frames after
    // leaving it (within the 0.2 s of grace), once after 14.
    for (int wait : {10, 14}) {
        SCOPED_TRACE(wait);
        teleportTo("Bedroom");
        player().position = psyqo::Vec3::fromRaw(710, 620, -38480);  // the desk's west end, clear of the chair
        harness.step(5);
        ASSERT_TRUE(player().grounded);
        ASSERT_EQ(player().position.y.raw(), 620) << "standing on the desk";
        walkAlongZ(+1);
        ASSERT_LT(stepUntil([&] { return !player().grounded; }, 60), 60);
        harness.leftStick(0, 0);
        harness.step(wait - 1);
        ASSERT_FALSE(player().grounded);
        const size_t before = audio.played.size();
        harness.press("Triangle");
        harness.step();
        const bool jumped = player().velocity.y.raw() > 0;
        EXPECT_EQ(jumped, wait < 12);
        EXPECT_EQ(audio.played.size() - before, jumped ? 1u : 0u);
        stepUntil([&] { return player().grounded; }, 120);
    }
}

TEST_F(PlayerUpdateTest, TheDeskChairStopsThePlayer) {
    teleportTo("Bedroom");
    // South of the chair, walking north into it for two seconds.
    player().position = psyqo::Vec3::fromRaw(1130, 0, -37400);
    harness.step(2);
    walkAlongZ(-1);
    harness.step(120);
    harness.leftStick(0, 0);
    const Collider* chair = nullptr;
    for (const Collider& c : game().level.colliders)
        if (c.tag == StringHash("Chair")) chair = &c;
    ASSERT_NE(chair, nullptr);
    const int32_t chairSouth = chair->position.z.raw() + chair->boxMax.z.raw();
    EXPECT_GT(player().position.z.raw(), chairSouth) << "stopped at the chair's front, not inside it";
    EXPECT_LT(player().position.z.raw(), -37400) << "walked up to it";
}

TEST_F(PlayerUpdateTest, ALockedDoorPlaysItsSoundAndSaysSo) {
    teleportTo("Bedroom");
    // A door that leads nowhere, where the player stands.
    addTrigger("Closet", Trigger::Door, player().position + psyqo::Vec3::fromRaw(0, 300, 0), 300);
    RecordingAudioManager audio;
    harness.step();
    ASSERT_NE(game().currentInteractionTrigger, -1);
    harness.press("Cross");
    harness.step();
    EXPECT_EQ(scriptEvents.back(), "interact Closet");
    size_t locked = 0;
    for (const std::string& f : audio.played) locked += endsWith(f, "door_locked.wav");
    EXPECT_EQ(locked, 1u);
    EXPECT_TRUE(game().isActionListPlaying("interactObject"));

    // The text shows with everyone idle.
    for (int i = 0; i < 30 && !game().dialogueBox.open; i++) harness.step();
    ASSERT_TRUE(game().dialogueBox.open);
    EXPECT_EQ(game().gameState, GameState::Cutscene);
    EXPECT_EQ(game().dialogueBox.text, "The door is shut tight.");
}

TEST_F(PlayerUpdateTest, ADoorAndALevelExitLeadToTheBlockWorldAndBack) {
    // The dream hall's door into the block world: Cross leads to its named spawn.
    teleportTo("korum_bw");
    walkAlongZ(-1);
    stepUntil([&] { return game().currentInteractionTrigger != -1; }, 120);
    harness.leftStick(0, 0);
    ASSERT_EQ(game().level.triggers[size_t(game().currentInteractionTrigger)].tag, StringHash("korum_bw"));
    harness.press("Cross");
    harness.step();
    EXPECT_EQ(game().gameState, GameState::LevelTransition);
    finishTransition();
    EXPECT_EQ(game().level.id, StringHash("korum_bw"));
    EXPECT_TRUE(harness.logged("Spawn player at spawn 'korum'"));

    // A level exit ahead of the player leads home, to the spawn named after
    // the world left.
    scriptEvents.clear();
    harness.clearLog();
    addTrigger("korum", Trigger::SwitchLevel, player().position + psyqo::Vec3::fromRaw(0, 200, 600), 200);
    walkAlongZ(+1);
    stepUntil([&] { return game().gameState != GameState::Gameplay; }, 120);
    harness.leftStick(0, 0);
    EXPECT_EQ(scriptEvents, (std::vector<std::string>{"enter korum"}));
    EXPECT_TRUE(harness.logged("teleport to korum...\n"));
    finishTransition();
    EXPECT_EQ(game().level.id, StringHash("korum"));
    EXPECT_TRUE(harness.logged("Spawn player at spawn 'korum_bw'"));
}

TEST_F(PlayerUpdateTest, CrossReachesOnlyAShownEgg) {
    game().collisionEnabled = false;
    const psyqo::Vec3 egg = game().level.getObjectByTag(hashName("HatAndScarfEgg"), nullptr).position;
    player().position = egg + psyqo::Vec3::fromRaw(0, 0, -300);
    player().yaw = 0;
    player().updateRotationMatrix();
    struct Case {
        bool hatShown;
        bool yukiShown;
        StringHash pending;
    } cases[] = {
        {true, true, "HatAndScarfEgg"},
        {false, true, "YukiOnnaEgg"},
        {true, false, "HatAndScarfEgg"},
        {false, false, StringHash()},
    };
    for (const Case& c : cases) {
        game().level.getObjectByTag(hashName("HatAndScarfEgg"), nullptr).part.enabled = c.hatShown;
        game().level.getObjectByTag(hashName("YukiOnnaEgg"), nullptr).part.enabled = c.yukiShown;
        harness.step();
        EXPECT_EQ(game().pendingEgg, c.pending) << c.hatShown << c.yukiShown;
    }
}

TEST_F(PlayerUpdateTest, AHouseWithoutTheNamesItLooksUpPlaysOn) {
    Level& level = game().level;
    for (const char* tag : {"HatAndScarfEgg", "YukiOnnaEgg"}) level.objectTags.erase(hashName(tag));
    for (const char* tag : {"Carpet", "SceneNexus"}) {
        Trigger* trigger = level.findTriggerByTag(hashName(tag));
        ASSERT_TRUE(trigger);
        trigger->tag = StringHash("Renamed");
    }
    teleportTo("Bedroom");
    game().equippedItem = KV::Item::HatAndScarf;
    harness.leftStick(0, -4096);
    harness.step(60);
    harness.leftStick(0, 0);
    harness.step(10);
    harness.press("L2");
    harness.step(5);
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_EQ(game().pendingEgg, StringHash());
}

}  // namespace

// A run driven from outside the game steers its walks by this line: one per
// stop, where the player stands and which way she and the camera face.
TEST_F(PlayerUpdateTest, WhereAWalkEndsShowsInTheLogOncePerStop) {
    teleportTo("Bedroom");
    harness.step(30);
    const auto restLines = [&] {
        std::vector<std::string> lines;
        for (const std::string& line : harness.logLines())
            if (line.rfind("POS ", 0) == 0) lines.push_back(line);
        return lines;
    };
    harness.clearLog();
    harness.step(30);
    EXPECT_TRUE(restLines().empty()) << "standing still reports nothing";

    walkAlongZ(+1);
    harness.step(20);
    EXPECT_TRUE(restLines().empty()) << "walking reports nothing";
    harness.leftStick(0, 0);
    harness.step(30);
    const std::vector<std::string> lines = restLines();
    ASSERT_EQ(lines.size(), 1u);
    char expected[96];
    std::snprintf(expected, sizeof expected, "POS %d %d %d yaw %d camera %d", int(player().position.x.raw()),
                  int(player().position.y.raw()), int(player().position.z.raw()), int(wrapAngle(player().yaw)),
                  int(wrapAngle(game().camera.yaw)));
    EXPECT_EQ(lines[0], expected);
}
