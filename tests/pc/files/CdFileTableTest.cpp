/*
 * Tests CdFileTable, which maps the names the game asks for to host files listed in a JSON layout.
 * loadLayout reads the "files" array of name and path pairs. It stores each path after rewriting
 * the console extensions .vag and .eds to .wav and .it. hostPath and readFile then look a name up.
 * readFile opens the rewritten path and hands the whole file's bytes to a callback. Failures
 * surface as exceptions whose text errorOf gives back.
 */
#include <pc/files/CdFileTable.h>

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Returns the path it wrote, so a layout can be written and passed to loadLayout in one
// expression.
std::filesystem::path writeHostFile(const std::filesystem::path& path, const std::string& text) {
    writeTextFile(path, text);
    return path;
}

}  // namespace

TEST(CdFileTable, RewritesConsoleExtensionsOfTheHostPathOnly) {
    struct Case {
        const char* path;
        const char* stored;
    } cases[] = {
        {"sounds/door.vag", "sounds/door.wav"}, {"music/title.eds", "music/title.it"},
        {"a.VAG", "a.VAG"},                     {"x.vag", "x.wav"},
        {"vag", "vag"},                         {"sounds/.vag", "sounds/.vag.wav"},
        {"level.lvl", "level.lvl"},
    };
    // Only a lower-case extension after a dot is rewritten: "a.VAG" and the bare "vag" stay as
    // they are. "sounds/.vag", whose name is all stem, gets ".wav" added rather than replaced.
    for (const Case& c : cases) EXPECT_EQ(CdFileTable::rewriteHostPath(c.path), c.stored) << c.path;
}

TEST(CdFileTable, LastEntryWinsAndNamesAreNotRewritten) {
    const auto dir = makeTempDir("cd-last-wins");
    // The second entry for "sounds/a.vag" replaces the first. Its key stays the console name while
    // its path becomes data/a.wav. The unknown "extra" member causes no error.
    const auto layout = writeHostFile(dir / "layout.json", R"({"files": [
        {"name": "sounds/a.vag", "path": "data/first.vag"},
        {"name": "sounds/a.vag", "path": "data/a.vag"},
        {"name": "korum.lvl", "path": "data/korum.lvl", "extra": 1}]})");
    CdFileTable table;
    table.loadLayout(layout);
    EXPECT_EQ(table.hostPath("sounds/a.vag"), "data/a.wav");
    EXPECT_EQ(table.hostPath("korum.lvl"), "data/korum.lvl");
    // Two entries, not three, because the duplicate name takes a single slot.
    EXPECT_EQ(table.entries().size(), 2u);
}

TEST(CdFileTable, LayoutErrors) {
    const auto dir = makeTempDir("cd-layout-errors");
    struct Case {
        const char* what;
        const char* name;
        const char* text;  // null: the file does not exist; "/": a folder there
        std::string error;
        // The message goes on with the words of the JSON reader or of the
        // stream under it, which name neither file nor place of ours: only
        // what comes before them is ours, and of theirs only what tells this
        // error from another.
        bool readerWordsFollow;
        // A piece of the reader's own words that must appear after our prefix. It stays empty
        // where readerWordsFollow is false.
        const char* readerSays = "";
    } cases[] = {
        {"missing file", "missing.json", nullptr, "failed to open " + (dir / "missing.json").string(), false},
        {"no files member", "nofiles.json", R"({"other": []})",
         (dir / "nofiles.json").string() + " doesn't have a key files", false},
        {"entry without path", "nopath.json", R"({"files": [{"name": "a"}, {"name": "b", "path": "p"}, {"name": "c"}]})",
         "can't get field 'path' from '" + (dir / "nopath.json").string() +
             ".files[0]': the key doesn't exist and no default value was provided",
         false},
        {"number too large", "overflow.json", R"({"size": 1e999, "files": []})",
         (dir / "overflow.json").string() + ": ", true, "number overflow parsing '1e999'"},
        {"a folder", "folder.json", "/", (dir / "folder.json").string() + ": ", true, "Is a directory"},
    };
    // In the entry-without-path case, the message names the first bad entry, files[0], and not the
    // later one, files[2].
    for (const Case& c : cases) {
        const auto path = dir / c.name;
        // "/" creates a folder at the layout's path; a null text writes nothing, so the file is
        // missing.
        if (c.text && std::string(c.text) == "/") std::filesystem::create_directories(path);
        else if (c.text) writeHostFile(path, c.text);
        CdFileTable table;
        const std::string error = errorOf([&] { table.loadLayout(path); });
        // Messages made only by our code are compared whole.
        if (!c.readerWordsFollow) {
            EXPECT_EQ(error, c.error) << c.what;
            continue;
        }
        // For reader errors, our prefix must match exactly, something must follow it, and the
        // reader's telling words must appear after it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        EXPECT_GT(error.size(), c.error.size()) << c.what << ": the reader's words are missing";
        EXPECT_NE(error.find(c.readerSays, c.error.size()), std::string::npos) << c.what << ": " << error;
    }
}

TEST(CdFileTable, NullFilesGivesAnEmptyTable) {
    const auto dir = makeTempDir("cd-null");
    CdFileTable table;
    // A "files" member that is null loads as no entries rather than as an error.
    table.loadLayout(writeHostFile(dir / "layout.json", R"({"files": null})"));
    EXPECT_TRUE(table.entries().empty());
}

TEST(CdFileTable, ReadFileHandsOverAllBytesOrFailsNamingTheFile) {
    const auto dir = makeTempDir("cd-read");
    // The string is built with an explicit length so the zero byte in the middle is kept.
    writeHostFile(dir / "data/blob.bin", std::string("\x01\x00\x02", 3));
    writeHostFile(dir / "data/empty.bin", "");
    const auto layout = writeHostFile(dir / "layout.json", "{\"files\": ["
        "{\"name\": \"blob\", \"path\": \"" + (dir / "data/blob.bin").string() + "\"},"
        "{\"name\": \"empty\", \"path\": \"" + (dir / "data/empty.bin").string() + "\"},"
        "{\"name\": \"sounds/a.vag\", \"path\": \"" + (dir / "data/a.vag").string() + "\"}]}");
    CdFileTable table;
    table.loadLayout(layout);

    std::vector<unsigned char> got;
    table.readFile("blob", [&](eastl::span<const unsigned char>&& bytes) { got.assign(bytes.begin(), bytes.end()); });
    EXPECT_EQ(got, (std::vector<unsigned char>{1, 0, 2}));

    bool called = false;
    // An empty file still calls the callback, with a null data pointer and size 0.
    table.readFile("empty", [&](eastl::span<const unsigned char>&& bytes) {
        called = true;
        EXPECT_EQ(bytes.data(), nullptr);
        EXPECT_EQ(bytes.size(), 0u);
    });
    EXPECT_TRUE(called);

    auto ignore = [](eastl::span<const unsigned char>&&) { FAIL() << "callback must not run"; };
    // An unregistered name throws before any callback runs. The ".vag" entry fails when opening,
    // because the table opens the rewritten data/a.wav, which was never written. That message ends
    // in a space.
    EXPECT_EQ(errorOf([&] { table.readFile("nope", ignore); }), "File nope was not registered in cdlayout.json");
    EXPECT_EQ(errorOf([&] { table.readFile("sounds/a.vag", ignore); }),
              "Failed to open file sounds/a.vag -> " + (dir / "data/a.wav").string() + " ");
    // hostPath reports the same unregistered name as std::out_of_range.
    EXPECT_THROW(table.hostPath("nope"), std::out_of_range);
    EXPECT_EQ(errorOf([&] { table.hostPath("nope"); }), "File nope was not registered in cdlayout.json");
}

TEST(CdFileTable, ReadFileHandsOverEveryByteOfFilesOfAnySize) {
    const auto dir = makeTempDir("cd-sizes");
    // The sizes sit on either side of 4096 and past a mebibyte, so whole-file reads are checked
    // across a 4096-byte boundary and for a large file.
    const size_t sizes[] = {1, 4095, 4097, (1u << 20) + 3};
    std::string entries;
    for (size_t size : sizes) {
        std::string text(size, '\0');
        // Each byte depends on both its offset and the file size. For 4095 bytes, byte 0 is 4095 &
        // 0xFF = 255 and byte 1 is (7 + 4095) & 0xFF = 6, so shifted or mixed-up data does not
        // match.
        for (size_t i = 0; i < size; ++i) text[i] = char((i * 7 + size) & 0xFF);
        const std::string name = "f" + std::to_string(size);
        writeHostFile(dir / name, text);
        entries += (entries.empty() ? "" : ",") + std::string("{\"name\": \"") + name + "\", \"path\": \"" +
                   (dir / name).string() + "\"}";
    }
    CdFileTable table;
    table.loadLayout(writeHostFile(dir / "layout.json", "{\"files\": [" + entries + "]}"));
    for (size_t size : sizes) {
        std::string got;
        table.readFile(("f" + std::to_string(size)).c_str(),
                       [&](eastl::span<const unsigned char>&& bytes) { got.assign(bytes.begin(), bytes.end()); });
        ASSERT_EQ(got.size(), size);
        size_t wrong = 0;
        // Mismatches are counted rather than asserted one by one, so a bad megabyte file yields a
        // single failure line.
        for (size_t i = 0; i < size; ++i) wrong += got[i] != char((i * 7 + size) & 0xFF);
        EXPECT_EQ(wrong, 0u) << size << " bytes";
    }
}

TEST(CdFileTable, AFolderWhereAFileIsListedFailsToOpenInsteadOfReadingAsEmpty) {
    const auto dir = makeTempDir("cd-folder");
    // A directory carries the listed name. Opening it must fail with the same message as a missing
    // file, and the callback must not run.
    std::filesystem::create_directories(dir / "data/level.lvl");
    CdFileTable table;
    table.loadLayout(writeHostFile(dir / "layout.json", "{\"files\": [{\"name\": \"level.lvl\", \"path\": \"" +
                                                            (dir / "data/level.lvl").string() + "\"}]}"));
    auto ignore = [](eastl::span<const unsigned char>&&) { FAIL() << "callback must not run"; };
    EXPECT_EQ(errorOf([&] { table.readFile("level.lvl", ignore); }),
              "Failed to open file level.lvl -> " + (dir / "data/level.lvl").string() + " ");
}

TEST(CdFileTable, NestedReadsKeepOuterBytesAlive) {
    const auto dir = makeTempDir("cd-nested");
    writeHostFile(dir / "a", "AAAA");
    writeHostFile(dir / "b", "BB");
    CdFileTable table;
    table.loadLayout(writeHostFile(dir / "layout.json", "{\"files\": [{\"name\": \"a\", \"path\": \"" + (dir / "a").string() +
                                                        "\"}, {\"name\": \"b\", \"path\": \"" + (dir / "b").string() + "\"}]}"));
    std::string outer, inner;
    // The inner read runs inside the outer callback, and the outer bytes are copied only after it
    // returns. So the outer span must stay valid while another file is read.
    table.readFile("a", [&](eastl::span<const unsigned char>&& a) {
        table.readFile("b", [&](eastl::span<const unsigned char>&& b) { inner.assign(b.begin(), b.end()); });
        outer.assign(a.begin(), a.end());
    });
    EXPECT_EQ(outer, "AAAA");
    EXPECT_EQ(inner, "BB");
}
