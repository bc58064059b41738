#include <engine/math/Quaternion.h>

#include <gtest/gtest.h>

TEST(Quaternion, ToMatrix) {
    Matrix33 m;
    Quaternion{4096, 0, 0, 0}.toMatrix(m);
    EXPECT_EQ(m, Matrix33::identity());

    Quaternion{0, 4096, 0, 0}.toMatrix(m);  // half a turn about X
    EXPECT_EQ(m, (Matrix33{{4096, 0, 0, 0, -4096, 0, 0, 0, -4096}}));

    // Entries wrap at 16 bits: 2 * 30000 is formed as a 16-bit value first.
    Quaternion{0, 0, 30000, 0}.toMatrix(m);
    const int32_t t = (int32_t(int16_t(60000)) * 30000) >> 12;
    EXPECT_EQ(m.m[0], int16_t(4096 - t));
    EXPECT_EQ(m.m[8], int16_t(4096 - t));
}

TEST(Quaternion, Normalize) {
    struct Case {
        Quaternion in, out;
    } cases[] = {
        {{8192, 0, 0, 0}, {4096, 0, 0, 0}},
        {{0, 2048, 0, 0}, {0, 4096, 0, 0}},
        {{0, 0, 0, -8192}, {0, 0, 0, -4096}},
        {{4096, 0, 0, 0}, {4096, 0, 0, 0}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (Case c : cases) {
        c.in.normalize();
        EXPECT_EQ(c.in, c.out) << c.in.w << " " << c.in.x << " " << c.in.y << " " << c.in.z;
    }
}

TEST(Quaternion, FromAngles) {
    EXPECT_EQ(Quaternion::fromAngles(0, 0), (Quaternion{4096, 0, 0, 0}));
    EXPECT_EQ(Quaternion::fromAngles(1024, 0), (Quaternion{0, 4096, 0, 0}));
    EXPECT_EQ(Quaternion::fromAngles(0, 1024), (Quaternion{0, 0, 4096, 0}));
    // Halving truncates toward zero, so -1 and 1 both halve to 0.
    EXPECT_EQ(Quaternion::fromAngles(-1, 1), (Quaternion{4096, 0, 0, 0}));
    const Quaternion q = Quaternion::fromAngles(512, 0);  // a quarter turn about X
    EXPECT_NEAR(q.w, 2896, 8);
    EXPECT_NEAR(q.x, 2896, 8);
}

TEST(Quaternion, Nlerp) {
    const Quaternion identity{4096, 0, 0, 0};
    // The second operand is flipped when the dot product is negative.
    EXPECT_EQ(Quaternion::nlerp(identity, Quaternion{-4096, 0, 0, 0}, Fixed::fromRaw(2048)), identity);
    const Quaternion turn{0, 4096, 0, 0};
    EXPECT_EQ(Quaternion::nlerp(identity, turn, Fixed()), identity);
    EXPECT_EQ(Quaternion::nlerp(identity, turn, Fixed::fromRaw(4096)), turn);
    const Quaternion half = Quaternion::nlerp(identity, turn, Fixed::fromRaw(2048));
    EXPECT_NEAR(half.w, 2896, 8);
    EXPECT_NEAR(half.x, 2896, 8);
}
