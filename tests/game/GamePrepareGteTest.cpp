// The game's preparation sets the GTE's screen registers: a 320 x 240 screen
// centred on (160, 120), so a point straight ahead lands in the middle.
#include <game/Game.h>

#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

TEST(GamePrepare, SetsTheGteScreenRegisters) {
    Game game;
    game.prepare();
    EXPECT_EQ(gte.OFX, 160 * 65536);
    EXPECT_EQ(gte.OFY, 120 * 65536);
    EXPECT_EQ(gte.H, 250);
    EXPECT_EQ(gte.ZSF3, 341);
    EXPECT_EQ(gte.ZSF4, 256);

    gte.RT = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    gte.TR = {0, 0, 0};
    gte.VXY[0] = {0, 0};
    gte.VZ[0] = 1000;
    gte.rtps();
    EXPECT_EQ(gte.SXY[2], (GteXy{160, 120}));
    game.shutdown();
}
