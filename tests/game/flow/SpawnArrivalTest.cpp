// Every spawn of the data set, arrived at as the game arrives: the camera
// stands behind the player, looking the way she faces, and a second of Up
// walks her away from where she came in, into the room, not back through the
// door.
#include <GameHarness.h>

#include <engine/math/Trigonometry.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Flat {
    double x, z;
};

Flat flat(const psyqo::Vec3& v) { return {double(v.x.raw()), double(v.z.raw())}; }
double flatDot(Flat a, Flat b) { return a.x * b.x + a.z * b.z; }
Flat minus(Flat a, Flat b) { return {a.x - b.x, a.z - b.z}; }
Flat forward(Angle yaw) { return {fixedSin(yaw) / 4096.0, fixedCos(yaw) / 4096.0}; }

// A spawn this near a way out is where a player comes in through it.
constexpr double kBesideAnExit = 1500;

// The nearest way out of the level (a door or a level exit) from a point.
double distanceToNearestExit(const Level& level, Flat p) {
    double nearest = 1e12;
    for (const Trigger& t : level.triggers) {
        if (t.type != Trigger::Door && t.type != Trigger::SwitchLevel) continue;
        const double cx = (t.boxMin.x.raw() + t.boxMax.x.raw()) / 2.0, cz = (t.boxMin.z.raw() + t.boxMax.z.raw()) / 2.0;
        nearest = std::min(nearest, std::hypot(p.x - cx, p.z - cz));
    }
    return nearest;
}

class SpawnArrivalTest : public testing::TestWithParam<const char*> {
protected:
    Game& game() { return harness.game(); }
    GameHarness harness;
};

TEST_P(SpawnArrivalTest, TheCameraSeesHerBackAndUpWalksHerIntoTheRoom) {
    const char* levelName = GetParam();
    harness.echo = false;
    ASSERT_TRUE(harness.startInLevel(levelName));
    std::vector<StringHash> spawns;
    for (const Spawner& s : game().level.spawners) spawns.push_back(s.tag);
    ASSERT_FALSE(spawns.empty());

    for (size_t i = 0; i < spawns.size(); ++i) {
        SCOPED_TRACE(std::string(levelName) + ", spawn " + std::to_string(i));
        ASSERT_TRUE(harness.switchToLevel(levelName, spawns[i]));
        // A script may greet the arrival with a cutscene: the player's turn
        // comes when it ends.
        ASSERT_TRUE(harness.stepUntil(
            [&] { return game().gameState == GameState::Gameplay && game().playerControl; }, 1800));
        const CharacterObject& player = game().player;
        const Flat start = flat(player.position);
        const Flat facing = forward(player.yaw);
        EXPECT_EQ(game().camera.yaw, wrapAngle(player.yaw)) << "the camera looks the way she faces";
        EXPECT_GT(flatDot(minus(start, flat(game().camera.position)), facing), 0) << "the camera stands behind her";
        const double exitBefore = distanceToNearestExit(game().level, start);

        harness.leftStick(0, -4096);
        harness.step(60);
        harness.leftStick(0, 0);
        harness.step(10);
        ASSERT_EQ(game().level.id, StringHash(levelName)) << "Up took her out of the level";
        const Flat walked = minus(flat(player.position), start);
        EXPECT_GT(flatDot(walked, facing), 512) << "Up walks her the way she faced on arrival";
        if (exitBefore < kBesideAnExit) {
            EXPECT_GT(distanceToNearestExit(game().level, flat(player.position)), exitBefore)
                << "away from the door she came through";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DemoLevels, SpawnArrivalTest, testing::Values("korum", "korum_bw", "korum_sw"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
