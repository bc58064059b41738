// The debug menu's dumps, line for line as they reach standard output.
#include <game/screens/DebugDumps.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Flushes before capturing so that output buffered earlier stays out, and again after printing so
// that the whole dump is in the captured text.
template <class F>
std::string printed(F print) {
    fflush(stdout);
    testing::internal::CaptureStdout();
    print();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

TEST(DebugDumps, StateDumpCanBePastedBackAsCode) {
    DebugStateDump s;
    s.levelName = "korum";
    s.gameState = 1;
    // Positions print as raw / 4096 to four places, so 4096 is 1.0000 and the player's z of 1
    // prints as 0.0002.
    s.camera.position = psyqo::Vec3::fromRaw(4096, -2048, 10240);
    // Angles print wrapped to half turns either way: 1536 is -512.
    s.camera.rotation[0] = -128;
    s.camera.rotation[1] = 1536;
    s.playerPosition = psyqo::Vec3::fromRaw(-6144, 0, 1);
    // Angles print as raw / 1024: -128 is -0.1250, and this yaw of 2560 wraps to 512, which prints
    // as 0.50.
    s.playerYaw = 512 + 2048;
    EXPECT_EQ(printed([&] { printStateDump(s); }),
              "level.name = korum\n"
              "gameState = 1\n"
              "camera.position = {1.0000, -0.5000, 2.5000};\n"
              "camera.rotation = {-0.1250, -0.5000};\n"
              "static constexpr auto tr = CameraTransform{.position = {1.0000, -0.5000, 2.5000}, .rotation = "
              "{-0.1250, -0.5000}, };\n"
              "player.setPosition({-1.5000, 0.0000, 0.0002});\n"
              "player.setYaw(0.50);\n");
}

TEST(DebugDumps, SaveDumpOfAFreshGameIsSixteenZeroBytes) {
    // An all-zero save prints as sixteen \x00 escapes inside one string literal.
    const uint8_t fresh[16] = {};
    std::string expected = "static const char* save = \"";
    for (int i = 0; i < 16; ++i) expected += "\\x00";
    expected += "\";\n";
    EXPECT_EQ(printed([&] { printSaveDump(fresh); }), expected);

    // Each byte is escaped as two lowercase hex digits, even 0x0a, so the line can be pasted back
    // byte for byte.
    const uint8_t bytes[16] = {0xff, 0x0a, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0x80};
    EXPECT_EQ(printed([&] { printSaveDump(bytes); }),
              "static const char* save = "
              "\"\\xff\\x0a\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\x09\\x0a\\x0b\\x0c\\x0d\\x80\";\n");
}

// The expected text ends with two separator lines in a row.
TEST(DebugDumps, SoundMemoryDump) {
    EXPECT_EQ(printed([] { printSoundMemoryDump(); }),
              "--------------------\n"
              "SPU remaining memory: 0\n"
              "Music start addr: 0x0007FFFF\n"
              "Reverb start addr: 0x0000\n"
              "Reverb size: 0\n"
              "--------------------\n"
              "--------------------\n");
}

}  // namespace
