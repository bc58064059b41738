// Camera moves stepped with the game's fixed frame time.
#include <characters/actions/CameraMoveAction.h>

#include <engine/view/Camera.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

CameraTransform pose(int32_t x, int32_t y, int32_t z, Angle pitch, Angle yaw) {
    return {psyqo::Vec3::fromRaw(x, y, z), {pitch, yaw}};
}

struct Step {
    int32_t x, y, z;
    Angle pitch, yaw;
};

struct MoveCase {
    const char* name;
    CameraTransform from;
    CameraTransform to;
    int32_t duration;
    // The camera after each update.
    std::vector<Step> steps;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CameraMove : public testing::TestWithParam<MoveCase> {};

TEST_P(CameraMove, PassesThroughEachPoseAndEndsOnTheTarget) {
    const MoveCase& c = GetParam();
    Camera camera;
    camera.setPose(c.from);
    CameraMoveAction move(camera, c.to, Fixed::fromRaw(c.duration));
    EXPECT_EQ(move.start(), c.steps.empty());
    for (size_t i = 0; i < c.steps.size(); ++i) {
        ASSERT_FALSE(move.isFinished()) << "update " << i;
        move.update(kFrame);
        const Step& s = c.steps[i];
        EXPECT_EQ(camera.position, psyqo::Vec3::fromRaw(s.x, s.y, s.z)) << "update " << i;
        EXPECT_EQ(camera.pitch, s.pitch) << "update " << i;
        EXPECT_EQ(camera.yaw, s.yaw) << "update " << i;
    }
    EXPECT_TRUE(move.isFinished());
}

const MoveCase kMoves[] = {
    // Yaw 2000 is taken as -48 and turns up through 0, not down through 1024.
    {"ShortWayRound", pose(0, 0, 0, 0, 2000), pose(4096, -100, 10, 100, 100), 136,
     {{2048, -50, 5, 50, 26}, {4096, -100, 10, 100, 100}}},
    {"ShortWayBackwards", pose(0, 0, 0, -1000, 100), pose(0, 0, 0, 1000, 2000), 272,
     {{0, 0, 0, -1012, 63}, {0, 0, 0, -1024, 26}, {0, 0, 0, -1036, -11}, {0, 0, 0, 1000, 2000}}},
};

INSTANTIATE_TEST_SUITE_P(Moves, CameraMove, testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

// A move of no duration lands on its target when it starts, so it is done
// even as a member of a parallel group, which never updates finished members.
TEST(CameraMoveAction, NoDurationLandsOnTheTargetAtStart) {
    Camera camera;
    camera.setPose(pose(5, 5, 5, 1, 2));
    CameraMoveAction move(camera, pose(-7, 8, 9, 3, 2000), Fixed{});
    EXPECT_TRUE(move.start());
    EXPECT_TRUE(move.isFinished());
    EXPECT_EQ(camera.position, psyqo::Vec3::fromRaw(-7, 8, 9));
    EXPECT_EQ(camera.pitch, 3);
    EXPECT_EQ(camera.yaw, 2000);
}

}  // namespace
