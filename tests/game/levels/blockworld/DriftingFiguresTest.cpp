// The block world's figures drift diagonally and wrap around the world's box.
#include <game/levels/blockworld/DriftingFigures.h>

#include <gtest/gtest.h>

namespace {

TEST(DriftingFigures, AFigureLeavingTheBoxOnOneSideComesBackOnTheOther) {
    // The box spans 16384 on both x and z. The height is given at 3072 and is checked to come back
    // unchanged.
    const psyqo::Vec3 boxMin = psyqo::Vec3::fromRaw(-57344, 0, -32768);
    const psyqo::Vec3 boxMax = psyqo::Vec3::fromRaw(-40960, 0, -16384);
    struct Case {
        const char* what;
        int32_t x, z, step;
        int32_t endX, endZ;
    } cases[] = {
        {"inside", -50000, -20000, 6, -49994, -19994},
        {"onto the maximum stays", -40966, -16390, 6, -40960, -16384},
        {"past the maximum x wraps to the minimum", -40963, -20000, 6, -57344, -19994},
        {"past the maximum z wraps to the minimum", -50000, -16380, 6, -49994, -32768},
        {"both at once", -40960, -16384, 1, -57344, -32768},
        {"below the minimum wraps to the maximum", -57340, -32765, -6, -40960, -16384},
        {"onto the minimum stays", -57338, -32762, -6, -57344, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        psyqo::Vec3 p = psyqo::Vec3::fromRaw(c.x, 3072, c.z);
        // Each axis is compared with the box on its own. Landing exactly on an end stays there,
        // while going past an end puts the figure on the opposite end with the overshoot dropped:
        // -40963 + 6 = -40957 passes -40960 and becomes -57344, not -57341.
        driftFigure(p, c.step, boxMin, boxMax);
        EXPECT_EQ(p.x.raw(), c.endX);
        EXPECT_EQ(p.z.raw(), c.endZ);
        EXPECT_EQ(p.y.raw(), 3072) << "the height is left alone";
    }
}

TEST(DriftingFigures, TheStepIs410UnitsASecondTruncated) {
    EXPECT_EQ(driftStep(Fixed::fromRaw(68)), 6);  // one frame: 6.8
    EXPECT_EQ(driftStep(Fixed::fromRaw(4096)), 410);
    EXPECT_EQ(driftStep(Fixed::fromRaw(-68)), -6);
    EXPECT_EQ(driftStep(Fixed()), 0);
}

}  // namespace
