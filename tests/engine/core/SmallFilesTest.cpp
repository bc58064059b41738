// String tables, fonts and animation files.
#include <engine/model/Animation.h>
#include <engine/draw2d/Font.h>
#include <engine/core/StringTable.h>

#include <datawriter/DataWriter.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace datawriter;

namespace {

// Parses bytes as a string table named strings.edt. Returns everything the parser printed,
// followed by the text errorOf gives for the call; the expectations show that text is "no error"
// when parsing succeeds.
std::string readStrings(const std::vector<uint8_t>& bytes) {
    ByteReader reader(bytes.data(), bytes.size(), "strings.edt");
    testing::internal::CaptureStdout();
    const std::string error = errorOf([&] { readStringTable(reader); });
    return testing::internal::GetCapturedStdout() + error;
}

TEST(StringTable, FirstTextOfAnIdStaysAndMissingIdsReadNull) {
    // The string table is global and outlives each read, so an id that no file has named reads
    // back as "<NULL>".
    EXPECT_EQ(getString(StringHash(0x5EED0000)), "<NULL>");
    EXPECT_EQ(readStrings(writeStringTable({}).bytes), "Num strings: 0\nno error");
    // The id 0x5EED0001 appears twice in one file. The count still reports all three records, but
    // the lookups below show that only the first text is kept.
    EXPECT_EQ(readStrings(writeStringTable({{{0x5EED0001, "first"}, {0x5EED0001, "second"}, {0x5EED0002, ""}}}).bytes),
              "Num strings: 3\nno error");
    EXPECT_EQ(getString(StringHash(0x5EED0001)), "first");
    EXPECT_EQ(getString(StringHash(0x5EED0002)), "");
    // A later file neither replaces an id already held nor blocks new ids: 0x5EED0001 stays
    // "first" and 0x5EED0003 is added.
    readStrings(writeStringTable({{{0x5EED0001, "later"}, {0x5EED0003, "new"}}}).bytes);
    EXPECT_EQ(getString(StringHash(0x5EED0001)), "first");
    EXPECT_EQ(getString(StringHash(0x5EED0003)), "new");
    // The reference stays valid.
    const eastl::string& kept = getString(StringHash(0x5EED0003));
    // Adding entries after a lookup must leave the earlier returned reference pointing at the same
    // text.
    readStrings(writeStringTable({{{0x5EED0004, "more"}}}).bytes);
    EXPECT_EQ(kept, "new");
}

TEST(StringTable, WrongMagicIsAnError) {
    auto bytes = writeStringTable({{{0x5EED0010, "x"}}}).bytes;
    // Overwriting the fourth byte breaks the magic. The message names the magic as read: it is
    // printed to stdout once, then returned again with the file name in front.
    bytes[3] = 'F';
    EXPECT_EQ(readStrings(bytes),
              "Not a EDT file, got magic: 0x46544445\nstrings.edt: Not a EDT file, got magic: 0x46544445");
    // Nothing from a file with a bad magic enters the table.
    EXPECT_EQ(getString(StringHash(0x5EED0010)), "<NULL>");
}

TEST(Font, ReadsHeaderAndGlyphsBySingleByteCodePoints) {
    Font font;
    font.glyphs['Z'].advance = 42;
    // Header fields are followed by four glyph records. Code point 300 is reported and skipped,
    // 'A' appears twice, and 'B' once.
    const auto bytes = writeFont({0xFFFE, 12, 3, 4,
                                  {{65, 1, 2, 3, 4, -1, -2, 5}, {300, 9, 9, 9, 9, 9, 9, 9}, {66, 7, 0, 0, 0, 0, 0, 1},
                                   {65, 8, 2, 3, 4, -1, -2, 5}}})
                           .bytes;
    ByteReader reader(bytes.data(), bytes.size(), "f.fnt");
    testing::internal::CaptureStdout();
    font.read(reader);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ERROR] codepoint 300 out of [0; 255] range\n");
    EXPECT_FALSE(font.clutChoice);
    EXPECT_EQ(font.lineHeight, 12);
    EXPECT_EQ(font.header1, 3);
    EXPECT_EQ(font.header2, 4);
    EXPECT_EQ(font.glyphs['A'].u, 8);  // the later record wins
    EXPECT_EQ(font.glyphs['A'].xOffset, -1);
    EXPECT_EQ(font.glyphs['B'].u, 7);
    EXPECT_EQ(font.glyphs['Z'].advance, 42);  // glyphs the file does not name keep theirs
}

// The magic is checked before any field is stored, so a rejected font keeps the lineHeight of 5 it
// had.
TEST(Font, WrongMagicLeavesTheFontAsItWas) {
    Font font;
    font.lineHeight = 5;
    auto bytes = writeFont({1, 12, 0, 0, {}}).bytes;
    // Zeroing the first byte is enough to break the magic.
    bytes[0] = 0;
    ByteReader reader(bytes.data(), bytes.size(), "f.fnt");
    EXPECT_EQ(errorOf([&] { font.read(reader); }), "f.fnt: Invalid font magic");
    EXPECT_EQ(font.lineHeight, 5);
}

TEST(Animation, ReadsTracksKeysAndEvents) {
    AnimationDesc walk;
    walk.name = hashName("Walk");
    walk.flags = 1;
    walk.frames = 24;
    walk.trackCountHighByte = 1;  // the file's track count is 0x0102: two tracks
    walk.tracks = {{0, 3, {{0, {4096, 1, 2, 3}}, {12, {0, -1, -2, -3}}}}, {1, 4, {{6, {10, 20, 30, 999}}}}};
    walk.events = {{hashName("StepL"), 12}, {hashName("StepR"), 12}, {hashName("End"), 24}};
    const auto bytes = writeAnimations({{walk}}).bytes;

    // readAnimations appends to the list. The list starts with one default entry, so the parsed
    // animation lands at index 1.
    eastl::vector<Animation> list(1);
    ByteReader reader(bytes.data(), bytes.size(), "walk.anm");
    readAnimations(reader, list);
    ASSERT_EQ(list.size(), 2u);
    const Animation& a = list[1];
    EXPECT_EQ(a.name.hash, hashName("Walk"));
    // Flags 1 is what the test expects to make loops() true.
    EXPECT_TRUE(a.loops());
    EXPECT_EQ(a.frameCount, 24);
    EXPECT_EQ(a.trackCount, 2);
    ASSERT_EQ(a.tracks.size(), 2u);
    EXPECT_EQ(a.tracks[0].joint, 3);
    EXPECT_EQ(a.tracks[0].keys[1].values[3], -3);
    EXPECT_EQ(a.tracks[1].kind, AnimationTrack::Translation);
    EXPECT_EQ(a.tracks[1].keys[0].values[2], 30);
    EXPECT_EQ(a.tracks[1].keys[0].values[3], 0);  // whatever the file's unread bytes hold
    // Three events are written, but two share frame 12. Events are keyed by frame, and the later
    // StepR replaces StepL.
    EXPECT_EQ(a.events.size(), 2u);
    EXPECT_EQ(a.events.at(12).hash, hashName("StepR"));
    // The reader must have consumed every byte of the file.
    EXPECT_TRUE(reader.atEnd());
}

TEST(Animation, OtherKeyKindsHoldTimesOnly) {
    AnimationDesc d;
    // Track kind 0 is not one of the kinds that hold values, so only the key times are written.
    d.tracks = {{2, 0, {{5, {1, 2, 3, 4}}, {9, {}}}}};
    const auto bytes = writeAnimations({{d}}).bytes;
    // The 2 * 4 term covers the two keys, with no bytes for the values given in the description.
    EXPECT_EQ(bytes.size(), 4u + 12 + 4 + 2 * 4 + 2);
    eastl::vector<Animation> list;
    ByteReader reader(bytes.data(), bytes.size(), "t.anm");
    readAnimations(reader, list);
    EXPECT_EQ(list[0].tracks[0].keys[1].time, 9u);
    // The values given as 1..4 were never written, so they read back as zero.
    EXPECT_EQ(list[0].tracks[0].keys[0].values[0], 0);

    eastl::vector<Animation> none;
    // A file with no animations adds nothing to the list.
    const auto empty = writeAnimations({}).bytes;
    ByteReader emptyReader(empty.data(), empty.size(), "e.anm");
    readAnimations(emptyReader, none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
