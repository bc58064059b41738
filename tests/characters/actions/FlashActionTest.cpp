// Flashes stepped with the game's fixed frame time: the brightness handed
// out each frame, and the frame on which the flash ends.
#include <characters/actions/FlashAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct FlashCase {
    const char* name;
    FlashAction::Params params;
    // The brightness of every update, the last one ending the flash.
    std::vector<int32_t> trace;
};

void PrintTo(const FlashCase& c, std::ostream* os) { *os << c.name; }

class FlashTrace : public testing::TestWithParam<FlashCase> {};

TEST_P(FlashTrace, HandsOutTheBrightnessOfEachFrameAndEndsOnTheLastRampDown) {
    const FlashCase& c = GetParam();
    std::vector<int32_t> seen;
    FlashAction flash([&](Fixed v) { seen.push_back(v.raw()); }, c.params);
    EXPECT_FALSE(flash.start());
    ASSERT_EQ(seen, std::vector<int32_t>{0});
    seen.clear();
    for (size_t frame = 0; frame < c.trace.size() + 10 && !flash.isFinished(); ++frame) flash.update(kFrame);
    EXPECT_TRUE(flash.isFinished());
    EXPECT_EQ(seen, c.trace);
    EXPECT_EQ(flash.count, c.params.numFlashes);
}

const FlashCase kFlashes[] = {
    // Ramp up, on, ramp down, off, ramp up, on, ramp down: no second off phase.
    {"OnAndOffTimes",
     {2, Fixed::fromRaw(205), Fixed::fromRaw(205), Fixed::fromRaw(328)},
     {849,  1698, 2547, 3396, 4096, 4096, 4096, 4096, 4096, 3247, 2398, 1549, 700,  0,    0,    0,
      0,    0,    849,  1698, 2547, 3396, 4096, 4096, 4096, 4096, 4096, 3247, 2398, 1549, 700,  0}},
    // Only ramps: up and down twice, about 0.4 s, the last value 0.
    {"RampsOnly",
     {2, Fixed{}, Fixed{}, Fixed::fromRaw(410)},
     {679,  1358, 2038, 2717, 3396, 4076, 4096, 3417, 2738, 2058, 1379, 700,  20, 0,
      679,  1358, 2038, 2717, 3396, 4076, 4096, 3417, 2738, 2058, 1379, 700,  20, 0}},
    {"OneFlashWithoutOnTime",
     {1, Fixed::fromRaw(100), Fixed{}, Fixed::fromRaw(136)},
     {2048, 4096, 2048, 0}},
};

INSTANTIATE_TEST_SUITE_P(Flashes, FlashTrace, testing::ValuesIn(kFlashes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FlashAction, StartingAgainRestartsTheFlashes) {
    int32_t last = -1;
    FlashAction flash([&](Fixed v) { last = v.raw(); }, {1, Fixed{}, Fixed{}, Fixed::fromRaw(68)});
    for (int round = 0; round < 2; ++round) {
        flash.start();
        EXPECT_FALSE(flash.isFinished());
        flash.update(kFrame);
        EXPECT_EQ(last, 4096);
        flash.update(kFrame);
        EXPECT_TRUE(flash.isFinished()) << "round " << round;
        EXPECT_EQ(last, 0);
    }
}

}  // namespace
