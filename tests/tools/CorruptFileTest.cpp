// Damaged files are rejected with an error naming the file and what is
// wrong, and nothing is read outside the file's bytes (this binary also runs
// under AddressSanitizer).
#include "SampleFiles.h"

#include <datawriter/DataWriter.h>

#include <engine/model/Animation.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/model/Model.h>
#include <engine/core/StringTable.h>
#include <engine/vram/TimImage.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace datawriter;

namespace {

using Bytes = std::vector<uint8_t>;

// One format under test. The name is the one the reader reports errors under; the writer yields a
// good sample with its section offsets; the reader throws on bad bytes.
struct Format {
    // Also the key formatOf finds the format by, and the prefix every expected error message
    // starts with.
    const char* file;
    std::function<WrittenFile()> write;
    // Its result is discarded: only whether and how it throws is checked.
    std::function<void(const Bytes&)> read;
};

// The reader gets the file name along with the bytes; every expected error begins with that name.
void readWith(const Bytes& bytes, const char* name, const std::function<void(ByteReader&)>& read) {
    ByteReader reader(bytes.data(), bytes.size(), name);
    read(reader);
}

// Built on the first call and shared by every test afterwards. The level reader takes the raw
// pointer and size rather than a ByteReader.
const std::vector<Format>& formats() {
    static const std::vector<Format> all = {
        {"t.tim", [] { return writeTim(sampleTim4()); },
         [](const Bytes& b) { readWith(b, "t.tim", [](ByteReader& r) { TimImage::read(r); }); }},
        {"f.fnt", [] { return writeFont(sampleFont()); },
         [](const Bytes& b) { readWith(b, "f.fnt", [](ByteReader& r) { Font().read(r); }); }},
        {"strings.edt", [] { return writeStringTable(sampleStrings()); },
         [](const Bytes& b) { readWith(b, "strings.edt", [](ByteReader& r) { readStringTable(r); }); }},
        {"a.anm", [] { return writeAnimations(sampleAnimations()); },
         [](const Bytes& b) {
             // The reader fills a local list that is dropped at once; only the exception matters.
             readWith(b, "a.anm", [](ByteReader& r) {
                 eastl::vector<Animation> list;
                 readAnimations(r, list);
             });
         }},
        {"m.fm", [] { return writeModel(sampleModel()); },
         [](const Bytes& b) { readWith(b, "m.fm", [](ByteReader& r) { Model().read(r); }); }},
        {"room.lvl", [] { return writeLevel(sampleLevel()); },
         [](const Bytes& b) { Level().load(b.data(), b.size(), "room.lvl"); }},
    };
    return all;
}

// Readers may print while reading, so stdout is captured around the call and thrown away. The
// result is "no error" when the read succeeds.
std::string errorReading(const Format& format, const Bytes& bytes) {
    testing::internal::CaptureStdout();
    const std::string error = errorOf([&] { format.read(bytes); });
    // Ends the capture even though the text is unused: Google Test allows one stdout capture at a
    // time, so the next call would otherwise fail.
    testing::internal::GetCapturedStdout();
    return error;
}

// Linear search by name. An unknown name throws out_of_range, which fails the calling test as an
// uncaught exception.
const Format& formatOf(const std::string& file) {
    for (const Format& f : formats())
        if (file == f.file) return f;
    throw std::out_of_range(file);
}

// Overwrites sizeof(T) bytes at offset with the value's bytes in host order. The offset is not
// checked, so callers keep it inside the file.
template <class T>
void patch(Bytes& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Checks every prefix of a good file, from empty up to one byte short. The whole file must first
// read cleanly, so any failure on a prefix comes from the cut.
TEST(CorruptFiles, EveryShortenedFileIsRejectedNamingTheFile) {
    for (const Format& format : formats()) {
        const Bytes whole = format.write().bytes;
        EXPECT_EQ(errorReading(format, whole), "no error") << format.file;
        // length stays below size, so the whole file is never one of the cuts.
        for (size_t length = 0; length < whole.size(); ++length) {
            const Bytes cut(whole.begin(), whole.begin() + ptrdiff_t(length));
            const std::string error = errorReading(format, cut);
            // rfind at position 0 tests only for a prefix, since the rest of the message names a
            // section and changes with the cut. ASSERT stops at the first bad cut instead of
            // reporting every later one.
            ASSERT_EQ(error.rfind(std::string(format.file) + ": truncated in ", 0), 0u)
                << format.file << " cut at " << length << ": " << error;
        }
    }
}

// A cut exactly where a named section begins must fail with a message naming the section the
// reader was in, its offset and the bytes left.
TEST(CorruptFiles, CutsAtSectionBoundariesNameTheSection) {
    struct Case {
        const char* file;
        const char* section;  // the file is cut where this section starts
        // The full expected message. Often the offset equals the cut length, so 0 bytes are left.
        std::string error;
    } cases[] = {
        {"t.tim", "colour tables", "t.tim: truncated in TIM colour tables: 8 bytes needed at offset 8, 0 left"},
        {"t.tim", "colour table entries", "t.tim: truncated in TIM colour tables: 6 records of 2 bytes at offset 20, 0 bytes left"},
        {"t.tim", "image", "t.tim: truncated in TIM image: 8 bytes needed at offset 32, 0 left"},
        {"t.tim", "pixels", "t.tim: truncated in TIM image: 6 records of 2 bytes at offset 44, 0 bytes left"},
        {"f.fnt", "glyphs", "f.fnt: truncated in glyph records: 3 records of 10 bytes at offset 10, 0 bytes left"},
        {"strings.edt", "records", "strings.edt: truncated in string records: 3 records of 6 bytes at offset 8, 0 bytes left"},
        {"a.anm", "animation 0", "a.anm: truncated in animations: 2 records of 14 bytes at offset 4, 0 bytes left"},
        {"a.anm", "track", "a.anm: truncated in animations: 2 records of 14 bytes at offset 4, 12 bytes left"},
        {"a.anm", "events", "a.anm: truncated in animation events: 2 bytes needed at offset 68, 0 left"},
        {"a.anm", "animation 1", "a.anm: truncated in animations: 4 bytes needed at offset 86, 0 left"},
        {"m.fm", "mesh 0", "m.fm: truncated in meshes: 2 records of 16 bytes at offset 4, 0 bytes left"},
        {"m.fm", "vertices", "m.fm: truncated in meshes: 2 records of 16 bytes at offset 4, 16 bytes left"},
        {"m.fm", "faces", "m.fm: truncated in gouraud triangles: 1 records of 24 bytes at offset 224, 0 bytes left"},
        {"m.fm", "normals", "m.fm: truncated in mesh normals: 7 records of 6 bytes at offset 528, 0 bytes left"},
        {"m.fm", "mesh 1", "m.fm: truncated in mesh header: 4 bytes needed at offset 570, 0 left"},
        {"m.fm", "joints", "m.fm: truncated in joints: 2 bytes needed at offset 660, 0 left"},
        {"room.lvl", "texture list", "room.lvl: truncated in texture list: 2 bytes needed at offset 4, 0 left"},
        {"room.lvl", "model list", "room.lvl: truncated in model list: 2 bytes needed at offset 35, 0 left"},
        {"room.lvl", "song name", "room.lvl: truncated in song name: 1 bytes needed at offset 46, 0 left"},
        {"room.lvl", "model header", "room.lvl: truncated in model header: 2 bytes needed at offset 61, 0 left"},
        {"room.lvl", "static objects", "room.lvl: truncated in static objects: 4 bytes needed at offset 657, 0 left"},
        {"room.lvl", "object tags", "room.lvl: truncated in object tags: 4 bytes needed at offset 757, 0 left"},
        {"room.lvl", "colliders", "room.lvl: truncated in colliders: 4 bytes needed at offset 785, 0 left"},
        {"room.lvl", "npcs", "room.lvl: truncated in npcs: 4 bytes needed at offset 831, 0 left"},
        {"room.lvl", "triggers", "room.lvl: truncated in triggers: 4 bytes needed at offset 857, 0 left"},
        {"room.lvl", "spawns", "room.lvl: truncated in spawns: 4 bytes needed at offset 927, 0 left"},
        {"room.lvl", "default spawn", "room.lvl: truncated in default spawn: 4 bytes needed at offset 949, 0 left"},
        {"room.lvl", "points", "room.lvl: truncated in points: 4 bytes needed at offset 953, 0 left"},
        {"room.lvl", "cameras", "room.lvl: truncated in cameras: 4 bytes needed at offset 975, 0 left"},
        {"room.lvl", "lights", "room.lvl: truncated in lights: 4 bytes needed at offset 999, 0 left"},
        {"room.lvl", "grid partitions", "room.lvl: truncated in grid partitions: 4 bytes needed at offset 1027, 0 left"},
        {"room.lvl", "billboard types", "room.lvl: truncated in billboard types: 4 bytes needed at offset 1189, 0 left"},
        {"room.lvl", "billboards", "room.lvl: truncated in billboards: 4 bytes needed at offset 1205, 0 left"},
        {"room.lvl", "texts", "room.lvl: truncated in texts: 4 bytes needed at offset 1229, 0 left"},
        {"room.lvl", "block meshes", "room.lvl: truncated in block meshes: 4 bytes needed at offset 1265, 0 left"},
    };
    // Each case writes a fresh sample, so one case's cut cannot affect another.
    for (const Case& c : cases) {
        const Format& format = formatOf(c.file);
        const WrittenFile whole = format.write();
        // The cut length is the offset at which the writer began the section. For example, a.anm's
        // track begins at 16; the reader, still needing 2 records of 14 bytes from offset 4, finds
        // 12 bytes left.
        const size_t at = whole.offsetOf(c.section);
        const Bytes cut(whole.bytes.begin(), whole.bytes.begin() + ptrdiff_t(at));
        EXPECT_EQ(errorReading(format, cut), c.error) << c.file << " cut at " << c.section;
    }
}

// A file written from a changed description, or patched after writing.
struct Damage {
    // The label SCOPED_TRACE shows when this case fails.
    const char* what;
    const char* file;
    // Builds the damaged bytes anew on each call, starting from a fresh sample.
    std::function<Bytes()> make;
    // The exact message the reader must throw, file name included.
    std::string error;
};

// Changes a copy of the written bytes. The WrittenFile is passed along so the change can find a
// section by its offset.
Bytes patched(const WrittenFile& file, const std::function<void(Bytes&, const WrittenFile&)>& change) {
    Bytes bytes = file.bytes;
    change(bytes, file);
    return bytes;
}

// The patch helpers edit bytes after a sample is written. The lambda keeps its own copy of change,
// so the returned function can be called after this one returns.
template <class Change>
std::function<Bytes()> patchTim(Change change) {
    return [change] { return patched(writeTim(sampleTim4()), change); };
}
// The change helpers edit the description before writing. The writer then lays out a consistent
// file, and only the reader's range and link checks can catch the fault.
template <class Change>
std::function<Bytes()> changeModel(Change change) {
    return [change] {
        ModelDesc d = sampleModel();
        change(d);
        return writeModel(d).bytes;
    };
}
template <class Change>
std::function<Bytes()> changeLevel(Change change) {
    return [change] {
        LevelDesc d = sampleLevel();
        change(d);
        return writeLevel(d).bytes;
    };
}
template <class Change>
std::function<Bytes()> patchLevel(Change change) {
    return [change] { return patched(writeLevel(sampleLevel()), change); };
}

// Returned by value, so each test gets its own list.
std::vector<Damage> damages() {
    // In the TIM header, the word at 16 is the entries per colour table and the word at 18 is the
    // table count; bit 0 of byte 4 selects 8 bits per texel. The sample has 2 tables of 3 entries,
    // so 0xFFFF tables asks for 65535 × 3 = 196605 records. Likewise, 40 and 42 are the image's
    // width in words and its height: 2 × 3.
    return {
        {"TIM magic", "t.tim", patchTim([](Bytes& b, auto&) { b[0] = 0x11; }), "t.tim: Invalid TIM magic"},
        {"16-bit TIM", "t.tim", patchTim([](Bytes& b, auto&) { b[4] |= 2; }), "t.tim: TODO"},
        {"colour table too wide for 4 bits", "t.tim", patchTim([](Bytes& b, auto&) { patch<uint16_t>(b, 16, 17); }),
         "t.tim: colour table of 17 entries is too wide for 4 bits per texel"},
        {"colour table too wide for 8 bits", "t.tim",
         patchTim([](Bytes& b, auto&) { b[4] |= 1, patch<uint16_t>(b, 16, 257); }),
         "t.tim: colour table of 257 entries is too wide for 8 bits per texel"},
        {"too many colour tables", "t.tim", patchTim([](Bytes& b, auto&) { patch<uint16_t>(b, 18, 0xFFFF); }),
         "t.tim: truncated in TIM colour tables: 196605 records of 2 bytes at offset 20, 36 bytes left"},
        {"colour tables without entries", "t.tim", patchTim([](Bytes& b, auto&) { patch<uint16_t>(b, 16, 0); }),
         "t.tim: 2 colour tables of no entries"},
        {"empty image", "t.tim", patchTim([](Bytes& b, auto&) { patch<uint16_t>(b, 42, 0); }),
         "t.tim: empty image (2 x 0 words)"},
        {"image larger than the file", "t.tim", patchTim([](Bytes& b, auto&) { patch<uint16_t>(b, 40, 0xFFFF); }),
         "t.tim: truncated in TIM image: 196605 records of 2 bytes at offset 44, 12 bytes left"},
        {"font magic", "f.fnt", [] { return patched(writeFont(sampleFont()), [](Bytes& b, auto&) { b[1] = 0; }); },
         "f.fnt: Invalid font magic"},
        {"too many glyphs", "f.fnt",
         [] { return patched(writeFont(sampleFont()), [](Bytes& b, auto&) { patch<uint16_t>(b, 8, 1000); }); },
         "f.fnt: truncated in glyph records: 1000 records of 10 bytes at offset 10, 30 bytes left"},
        {"too many strings", "strings.edt",
         [] { return patched(writeStringTable(sampleStrings()), [](Bytes& b, auto&) { patch<uint32_t>(b, 4, 0xFFFFFFFF); }); },
         "strings.edt: truncated in string records: 4294967295 records of 6 bytes at offset 8, 323 bytes left"},
        {"string longer than the file", "strings.edt",
         [] { return patched(writeStringTable(sampleStrings()), [](Bytes& b, auto&) { patch<uint16_t>(b, 12, 0xFFFF); }); },
         "strings.edt: truncated in string records: 65535 bytes needed at offset 14, 317 left"},
        {"too many animations", "a.anm",
         [] { return patched(writeAnimations(sampleAnimations()), [](Bytes& b, auto&) { patch<uint32_t>(b, 0, 1000); }); },
         "a.anm: truncated in animations: 1000 records of 14 bytes at offset 4, 96 bytes left"},
        {"too many keys", "a.anm",
         [] {
             // The track begins at 16, so its key count lies at 18 and the keys would start at 20.
             // 5000 keys of 12 bytes overrun the 80 bytes left there.
             return patched(writeAnimations(sampleAnimations()),
                            [](Bytes& b, const WrittenFile& f) { patch<uint16_t>(b, f.offsetOf("track") + 2, 5000); });
         },
         "a.anm: truncated in animation tracks: 5000 records of 12 bytes at offset 20, 80 bytes left"},
        {"too many events", "a.anm",
         [] {
             // The event count is the section's first word at 68, so the 8-byte records would
             // start at 70.
             return patched(writeAnimations(sampleAnimations()),
                            [](Bytes& b, const WrittenFile& f) { patch<uint16_t>(b, f.offsetOf("events"), 5000); });
         },
         "a.anm: truncated in animation events: 5000 records of 8 bytes at offset 70, 30 bytes left"},
        {"too many meshes", "m.fm",
         [] { return patched(writeModel(sampleModel()), [](Bytes& b, auto&) { patch<uint16_t>(b, 2, 0xFFFF); }); },
         "m.fm: truncated in meshes: 65535 records of 16 bytes at offset 4, 746 bytes left"},
        {"too many joints", "m.fm",
         [] {
             // Overwrites the count at the start of the joints section. The reader rejects the
             // value itself, against the 255 limit, rather than as a truncation.
             return patched(writeModel(sampleModel()),
                            [](Bytes& b, const WrittenFile& f) { patch<uint16_t>(b, f.offsetOf("joints"), 300); });
         },
         "m.fm: 300 joints, at most 255"},
        {"joint link out of range", "m.fm", changeModel([](ModelDesc& d) { d.joints[2].nextSibling = 4; }),
         "m.fm: joint 2 links to joint 4, out of range (4 joints)"},
        {"joint cycle", "m.fm", changeModel([](ModelDesc& d) { d.joints[3].firstChild = 1; }),
         "m.fm: joint links reach joint 1 twice (a cycle)"},
        {"joint linked twice", "m.fm", changeModel([](ModelDesc& d) { d.joints[1].nextSibling = 3; }),
         "m.fm: joint links reach joint 3 twice (a cycle)"},
        {"mesh joint out of range", "m.fm", changeModel([](ModelDesc& d) { d.meshes[0].joint = 7; }),
         "m.fm: mesh 0: joint 7 out of range (4 joints)"},
        {"joint group vertex out of range", "m.fm",
         changeModel([](ModelDesc& d) { d.meshes[1].jointGroups = {0, 1, 4}; }),
         "m.fm: mesh 1: joint group vertex 4 out of range (4 vertices)"},
        {"joint group cut short", "m.fm", changeModel([](ModelDesc& d) { d.meshes[1].jointGroups = {0, 5, 1}; }),
         "m.fm: mesh 1: joint group at entry 0 lists 5 vertices, 1 entries left"},
        {"joint group header cut short", "m.fm", changeModel([](ModelDesc& d) { d.meshes[1].jointGroups = {0, 1, 1, 2}; }),
         "m.fm: mesh 1: joint group list ends inside a group header"},
        {"joint group names a missing joint", "m.fm",
         changeModel([](ModelDesc& d) { d.meshes[1].jointGroups = {9, 1, 0}; }),
         "m.fm: mesh 1: joint group names joint 9, out of range (4 joints)"},
        {"joint groups without joints", "m.fm", changeModel([](ModelDesc& d) { d.hasJoints = false, d.joints.clear(); }),
         "m.fm: mesh 1: joint group names joint 0, out of range (0 joints)"},
        {"level magic", "room.lvl", patchLevel([](Bytes& b, auto&) { b[0] = 'X'; }),
         "room.lvl: Not a EDL file, got magic: 0x664C4458"},
        {"static object mesh out of range", "room.lvl", changeLevel([](LevelDesc& d) { d.staticObjects[0].mesh = 9; }),
         "room.lvl: static object 0: mesh 9 out of range (level model has 2 meshes)"},
        {"block mesh out of range", "room.lvl", changeLevel([](LevelDesc& d) { d.staticObjects[2].mesh = 5; }),
         "room.lvl: static object 2: block mesh 5 out of range (1 block meshes)"},
        {"object tag out of range", "room.lvl", changeLevel([](LevelDesc& d) { d.objectTags[1].object = 3; }),
         "room.lvl: object tag 1: static object 3 out of range (3 static objects)"},
        {"too many colliders", "room.lvl",
         patchLevel([](Bytes& b, const WrittenFile& f) { patch<uint32_t>(b, f.offsetOf("colliders"), 100); }),
         "room.lvl: truncated in colliders: 100 records of 42 bytes at offset 789, 504 bytes left"},
        {"grid partition of a missing mesh", "room.lvl",
         changeLevel([](LevelDesc& d) { d.gridPartitions = {{2, 1024, false, {}, {}}}; }),
         "room.lvl: grid partition 0: mesh 2 out of range (level model has 2 meshes)"},
        {"grid cell size zero", "room.lvl",
         changeLevel([](LevelDesc& d) { d.gridPartitions = {{0, 0, false, {}, {}}}; }),
         "room.lvl: grid partition 0: cell size 0 is not positive"},
        {"grid cell range past the indices", "room.lvl",
         changeLevel([](LevelDesc& d) { d.gridPartitions = {{0, 1024, false, {{0, 0, 0, 0, 3}}, {1}}}; }),
         "room.lvl: grid partition 0: cell 0x0 lists 3 quads from index 0, past the 1 indices"},
        {"grid cell names a missing face", "room.lvl",
         changeLevel([](LevelDesc& d) { d.gridPartitions = {{0, 1024, false, {{0x10002, 0, 1, 0, 0}}, {1}}}; }),
         "room.lvl: grid partition 0: cell 0x10002 names triangles 1, out of range (mesh 0 has 1)"},
        {"too many grid face indices", "room.lvl",
         [] {
             // One partition with no cells and no indices, so the fields patched below are that
             // partition's.
             LevelDesc d = sampleLevel();
             d.gridPartitions = {{0, 1024, false, {}, {}}};
             return patched(writeLevel(d), [](Bytes& b, const WrittenFile& f) {
                 // The int32 at +16 is the face index count, so the indices would start at +20,
                 // offset 1047. Its largest value is measured against the 104 bytes left.
                 patch<int32_t>(b, f.offsetOf("grid partitions") + 16, 0x7FFFFFFF);
             });
         },
         "room.lvl: truncated in grid partitions: 2147483647 records of 2 bytes at offset 1047, 104 bytes left"},
        {"negative grid cell count", "room.lvl",
         patchLevel([](Bytes& b, const WrittenFile& f) { patch<int32_t>(b, f.offsetOf("grid partitions") + 12, -2); }),
         "room.lvl: negative count -2 of grid cells"},
        {"negative billboard count", "room.lvl",
         patchLevel([](Bytes& b, const WrittenFile& f) { patch<int32_t>(b, f.offsetOf("billboards"), -1); }),
         "room.lvl: negative count -1 of billboards"},
        {"billboard type out of range", "room.lvl", changeLevel([](LevelDesc& d) { d.billboards[0].type = 1; }),
         "room.lvl: billboard 0: type 1 out of range (1 billboard types)"},
        {"text longer than the file", "room.lvl",
         patchLevel([](Bytes& b, const WrittenFile& f) { b[f.offsetOf("texts") + 4 + 12] = 200; }),
         "room.lvl: truncated in texts: 200 bytes needed at offset 1246, 47 left"},
        {"too many block faces", "room.lvl",
         patchLevel([](Bytes& b, const WrittenFile& f) { patch<uint32_t>(b, f.offsetOf("block meshes") + 4, 3); }),
         "room.lvl: truncated in block meshes: 3 records of 10 bytes at offset 1273, 20 bytes left"},
    };
}

// Each damaged file must fail with exactly its message. The make call runs inside the trace, so a
// throw while building is attributed to the case.
TEST(CorruptFiles, BadCountsAndIndicesAreRejected) {
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.what);
        EXPECT_EQ(errorReading(formatOf(d.file), d.make()), d.error);
    }
}

// A rejected load must leave the level as the previous good load left it. The bad file differs
// from the good one only in its billboard's type, which is out of range.
TEST(CorruptFiles, ARejectedLevelLeavesTheLevelAsItWas) {
    const Bytes good = writeLevel(sampleLevel()).bytes;
    LevelDesc bad = sampleLevel();
    bad.billboards[0].type = 9;
    const Bytes damaged = writeLevel(bad).bytes;
    Level level;
    // One capture covers both loads, either of which may print.
    testing::internal::CaptureStdout();
    level.load(good.data(), good.size(), "room.lvl");
    EXPECT_NE(errorOf([&] { level.load(damaged.data(), damaged.size(), "room.lvl"); }), "no error");
    testing::internal::GetCapturedStdout();
    // The counts of the good sample, 3 static objects and 1 billboard, are still there after the
    // rejected load.
    EXPECT_EQ(level.staticObjects.size(), 3u);
    EXPECT_EQ(level.billboards.size(), 1u);
    // The object's mesh still points into this level's own model, so objects and model remain a
    // matching pair.
    EXPECT_EQ(level.staticObjects[0].part.mesh, &level.model.meshes[0]);
}

}  // namespace
