// The desk chair's numbers: the eases of the ride, the camera's turn time and
// path to the desk, the seat's turn back to rest and the stand-up point.
#include <game/levels/house/cutscenes/ChairMotion.h>

#include <gtest/gtest.h>

namespace {

struct Sample {
    int32_t t;
    int32_t value;
};

TEST(ChairMotionTest, TheLiftWindsUpBelowTheFloorOvershootsAndSettlesAtItsTop) {
    const Sample ease[] = {{0, 0}, {512, -434}, {1024, -816}, {1489, 40}, {2047, 4084},
                           {2048, 4096}, {3000, 8979}, {4096, 8192}};
    for (const Sample& s : ease) EXPECT_EQ(chair::backInOut(s.t), s.value) << "t " << s.t;
    const Sample height[] = {{0, 0}, {512, -13}, {1024, -24}, {2048, 123}, {3000, 269}, {4096, 246}};
    for (const Sample& s : height) EXPECT_EQ(chair::liftHeight(s.t), s.value) << "t " << s.t;
}

TEST(ChairMotionTest, TheDropBouncesThreeTimesBeforeItRests) {
    const Sample ease[] = {{0, 0},       {1000, 1846}, {1488, 4088}, {1489, 4096}, {2000, 3173}, {2977, 4091},
                           {2978, 4096}, {3400, 3844}, {3722, 4094}, {3723, 4095}, {4000, 4047}, {4096, 4096}};
    for (const Sample& s : ease) EXPECT_EQ(chair::bounceOut(s.t), s.value) << "t " << s.t;
    // Each bounce's breakpoint touches the floor; between them the chair is up.
    int touches = 0;
    bool down = false;
    for (int32_t t = 1; t <= 4096; ++t) {
        const int32_t h = chair::dropHeight(t);
        EXPECT_GE(h, 0);
        if (h == 0 && !down) ++touches;
        down = h == 0;
    }
    EXPECT_EQ(touches, 3);
    EXPECT_EQ(chair::dropHeight(0), 246);
    EXPECT_EQ(chair::dropHeight(4096), 0);
}

TEST(ChairMotionTest, TheCameraTurnTimeByTheYawItStartsFrom) {
    struct Row {
        Angle yaw;
        int32_t time;
    };
    // Facing the desk already the turn is immediate; the longest is just
    // short of the far side, where the time switches to a shift.
    const Row rows[] = {{-1024, 0}, {-1023, 0}, {-718, 214}, {-717, 859}, {0, 2867},
                        {717, 4874}, {718, 1219}, {1024, 1433}};
    for (const Row& row : rows) EXPECT_EQ(chair::deskTurnTime(row.yaw), row.time) << "yaw " << row.yaw;
}

TEST(ChairMotionTest, TheCameraTurnsTheShortWayToTheDesk) {
    struct Row {
        Angle from;
        int32_t t;
        Angle yaw;
    };
    const Row rows[] = {
        {0, 0, 0},         {0, 2048, -512},    {0, 4096, -1024},  {-1024, 2048, -1024},
        // From the right half the short way passes 1024, the same direction.
        {500, 2048, 762},  {1000, 1024, 1006}, {500, 4095, 1023}, {500, 4096, -1024},
        {-300, 1024, -481},
    };
    for (const Row& row : rows)
        EXPECT_EQ(chair::deskTurnYaw(row.from, row.t), row.yaw) << "from " << row.from << " t " << row.t;
}

TEST(ChairMotionTest, TheSeatTurnsBackToTheNearestWholeTurnAndEndsAtZero) {
    struct Row {
        Angle from;
        int32_t t;
        Angle yaw;
    };
    const Row rows[] = {
        {1500, 0, 1500},  {1500, 2048, 1774},   {1500, 4092, 2047},   {1500, 4096, 0},
        {-1500, 2048, -1774}, {1024, 2048, 512}, {-1024, 2048, -512}, {-1025, 2048, -1536},
        {300, 1024, 225},
    };
    for (const Row& row : rows)
        EXPECT_EQ(chair::seatTurnBackYaw(row.from, row.t), row.yaw) << "from " << row.from << " t " << row.t;
}

TEST(ChairMotionTest, TheStandUpPointIsAheadOfThePlayerExceptTowardTheDesksLeft) {
    const psyqo::Vec3 seat = psyqo::Vec3::fromRaw(1130, 0, -38040);
    EXPECT_EQ(chair::standUpPoint(seat, 0), seat + psyqo::Vec3::fromRaw(0, 0, 410));
    EXPECT_EQ(chair::standUpPoint(seat, 512), seat + psyqo::Vec3::fromRaw(410, 0, 0));
    EXPECT_EQ(chair::standUpPoint(seat, 512 + 2048), chair::standUpPoint(seat, 512)) << "wrapped";
    // From -411 on the player steps out toward the fixed direction 1792.
    const psyqo::Vec3 fixedWay = seat + psyqo::Vec3::fromRaw(-289, 0, 290);
    EXPECT_EQ(chair::standUpPoint(seat, -411), fixedWay);
    EXPECT_EQ(chair::standUpPoint(seat, -1000), fixedWay);
    EXPECT_NE(chair::standUpPoint(seat, -410), fixedWay);
    EXPECT_LT(chair::standUpPoint(seat, -410).x.raw(), seat.x.raw());
    EXPECT_GT(chair::standUpPoint(seat, -410).z.raw(), seat.z.raw());
}

}  // namespace
