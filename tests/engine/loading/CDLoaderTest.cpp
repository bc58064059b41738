/*
 * Tests CDLoader's queue by writing real files into a temporary directory, listing them in a
 * layout file and draining the queue with processNextFileToLoad. The fixture wires in a resource
 * cache and a video memory manager whose upload target accepts every upload. Loaded textures,
 * models and sounds land in the cache or in the targets the requests name. One call works through
 * the whole queue, running callbacks in order and appending anything they queue. On a thrown error
 * the failing request stays at the front, with everything after it, and captured output shows load
 * order and printed errors.
 */
#include <engine/model/Animation.h>
#include <engine/loading/CDLoader.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/loading/SongSlot.h>
#include <engine/core/StringTable.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundRegistry.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <datawriter/DataSet.h>
#include <datawriter/DataWriter.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

#include <sstream>
#include <string>
#include <vector>

using namespace datawriter;

namespace {

// One colour table, and every texel set to index 1.
TimDesc smallTexture(uint16_t id, int width = 16, int height = 16) {
    TimDesc t;
    t.id = id;
    t.width = width;
    t.height = height;
    t.cluts = {{0, rgb15(255, 0, 0)}};
    t.texels.assign(size_t(width) * height, 1);
    return t;
}

// A one-mesh model whose single textured triangle uses uvs (1, 2), (3, 4), (5, 6) of the given
// texture id, so relocation shows on uv0.
ModelDesc modelUsingTexture(uint16_t textureId) {
    TexturedFaceDesc face;
    face.vertices = {{0, 0, 0}, {64, 0, 0}, {0, 64, 0}};
    face.uvs = {Uv{1, 2}, Uv{3, 4}, Uv{5, 6}};
    face.textureId = textureId;
    MeshDesc mesh;
    mesh.name = hashName("body");
    mesh.triangles = {face};
    ModelDesc model;
    model.meshes = {mesh};
    return model;
}

// A minimal song: one sample, and one pattern with a single note in its first row, listed once in
// the order.
SongDesc tinySong() {
    SongDesc song;
    song.title = "test";
    song.samples = {{"square", "square", 32, 32}};
    SongPatternDesc pattern;
    pattern.rows[0] = {SongNoteDesc{"C-2", 1}, {}, {}, {}};
    song.patterns = {pattern};
    song.order = {0};
    return song;
}

// A disc: files written by the data writer and a layout naming them by
// their absolute host paths.
class Disc {
public:
    explicit Disc(const std::string& name) : dir(makeTempDir(name)) {}

    // The bytes go to the rewritten host path, while the layout lists the path before rewriting,
    // so the loader has to apply the same rewrite to find them. An empty host name reuses the disc
    // name.
    void add(const std::string& discName, const std::vector<uint8_t>& bytes, std::string hostName = "") {
        if (hostName.empty()) hostName = discName;
        writeBytes(dir / CdFileTable::rewriteHostPath(hostName), bytes);
        entries.push_back({discName, (dir / hostName).string()});
    }
    // Lists a file without writing it, for the failed-open case.
    void listOnly(const std::string& discName) { entries.push_back({discName, (dir / discName).string()}); }

    // Writes the layout as a "files" array of name and path pairs and has the loader read it;
    // entries added after this call need another call.
    void load(CDLoader& loader) const {
        nlohmann::json layout = {{"files", nlohmann::json::array()}};
        for (const auto& [name, path] : entries) layout["files"].push_back({{"name", name}, {"path", path}});
        writeTextFile(dir / "layout.json", layout.dump());
        loader.files.loadLayout(dir / "layout.json");
    }

    std::filesystem::path dir;
    std::vector<std::pair<std::string, std::string>> entries;
};

std::vector<std::string> loadLines(const std::string& printed) {
    std::vector<std::string> lines;
    std::istringstream in(printed);
    // Keeps only lines starting with "[!] Load ", dropping warnings and other output.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[!] Load ", 0) == 0) lines.push_back(line);
    return lines;
}

LoadRequest request(const char* name, CDLoader::RequestKind kind, void* target = nullptr, int32_t page = 0,
                    bool persistent = false) {
    // The empty braces leave the request's fourth member at its default.
    return LoadRequest{name, kind, target, {}, page, persistent};
}

class LoaderTest : public testing::Test {
protected:
    void SetUp() override {
        // Every upload succeeds, so textures can be placed without real video memory.
        vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        loader.resourceCache = &cache;
        loader.vramManager = &vram;
    }

    CDLoader loader;
    ResourceCache cache;
    VramManager vram;
};

TEST_F(LoaderTest, DrainsEveryKindInOrder) {
    Disc disc("loader-every-kind");
    disc.add("strings.edt", writeStringTable({{{hashName("HELLO"), "Hello"}}}).bytes);
    disc.add("sounds/beep.vag", writeSound({22050, {{440, 0.01}}}).bytes);
    disc.add("font.tim", writeTim(smallTexture(30)).bytes);
    disc.add("font.fnt", writeFont({1, 9, 0, 0, {{'A', 0, 0, 5, 7, 0, 0, 6}}}).bytes);
    disc.add("tex.tim", writeTim(smallTexture(20)).bytes);
    disc.add("later.tim", writeTim(smallTexture(21)).bytes);
    disc.add("body.fm", writeModel(modelUsingTexture(20)).bytes);
    disc.add("body.anm", writeAnimations({{{hashName("Idle"), 1, 30}}}).bytes);
    disc.add("room.lvl", writeLevel({}).bytes);
    disc.add("music/song.eds", writeSong(tinySong()).bytes, "music/song.mod");
    disc.add("odd.bin", {1, 2, 3});
    disc.load(loader);

    std::vector<std::string> events;
    int32_t handle = 0;
    TextureInfo fontTexture;
    Font font;
    eastl::vector<Animation> animations;
    Level level;
    SongSlot song;
    loader.queueRequest(request("strings.edt", CDLoader::RequestKind::Strings));
    loader.queueCallback([&] {
        events.push_back("first callback");
        // Work queued from a callback goes to the end of the queue, so later.tim loads last and
        // the appended callback runs after the last queued one.
        loader.queueRequest(request("later.tim", CDLoader::RequestKind::Texture, nullptr, 255));
        loader.queueCallback([&] { events.push_back("appended callback"); });
    });
    // queueSound and the plain sound request both load beep.vag, which registers the same file
    // twice.
    loader.queueSound("sounds/beep.vag", 15, &handle);
    loader.queueRequest(request("sounds/beep.vag", CDLoader::RequestKind::Sound, nullptr, 0, true));
    loader.queueRequest(request("font.tim", CDLoader::RequestKind::Texture, &fontTexture, 31));
    loader.queueFont("font.fnt", 8, &font);
    loader.queueRequest(request("tex.tim", CDLoader::RequestKind::Texture, nullptr, 255));
    loader.queueRequest(request("body.fm", CDLoader::RequestKind::Model));
    loader.queueRequest(request("body.anm", CDLoader::RequestKind::Animations, &animations));
    loader.queueRequest(request("room.lvl", CDLoader::RequestKind::Level, &level));
    loader.queueRequest(request("music/song.eds", CDLoader::RequestKind::Song, &song));
    // Kind 9 is not a known request kind; it prints a red error and the drain carries on.
    loader.queueRequest(request("odd.bin", CDLoader::RequestKind(9)));
    loader.queueCallback([&] { events.push_back("last queued callback"); });

    testing::internal::CaptureStdout();
    // A single call drains the whole queue.
    loader.processNextFileToLoad();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(loader.queue.empty());
    EXPECT_EQ(loadLines(printed), (std::vector<std::string>{
                                      "[!] Load strings from strings.edt",
                                      "[!] Load sound from sounds/beep.vag",
                                      "[!] Load sound from sounds/beep.vag",
                                      "[!] Load texture from font.tim",
                                      "[!] Load font from font.fnt",
                                      "[!] Load texture from tex.tim",
                                      "[!] Load ??? from body.fm",
                                      "[!] Load animations from body.anm",
                                      "[!] Load level from room.lvl",
                                      "[!] Load song from music/song.eds",
                                      "[!] Load ??? from odd.bin",
                                      "[!] Load texture from later.tim",
                                  }));
    EXPECT_NE(printed.find("\x1b[31mUnexpected resource type: 9\x1b[0m\n"), std::string::npos);
    EXPECT_EQ(events, (std::vector<std::string>{"first callback", "last queued callback", "appended callback"}));

    EXPECT_EQ(getString("HELLO"_sh), "Hello");
    EXPECT_GT(handle, 0);
    // The sound is registered under the rewritten host name, with .wav in place of .vag.
    EXPECT_EQ(registeredSoundPath(handle), (disc.dir / "sounds/beep.wav").string());
    // The page 31 passed with the font texture ends up in the low five bits of its tpage.
    EXPECT_EQ(fontTexture.tpage & 0x1F, 31);
    EXPECT_EQ(font.lineHeight, 9);
    EXPECT_TRUE(font.clutChoice);
    EXPECT_EQ(font.glyphs['A'].advance, 6);
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0].name.hash, hashName("Idle"));
    EXPECT_EQ(song.name, "music/song.eds");
    ASSERT_TRUE(takeBuiltSong(song, true));
    EXPECT_EQ(song.module->get_repeat_count(), -1);

    // Without a target: cached under the hash of the disc name.
    const auto sound = cache.sounds.find(hashName("sounds/beep.vag"));
    ASSERT_NE(sound, cache.sounds.end());
    EXPECT_EQ(sound->second.key.hash, hashName("sounds/beep.vag"));
    // The cached handle is one past the queueSound handle, the second registration of the file; it
    // has no users yet and is persistent as requested.
    EXPECT_EQ(sound->second.handle, handle + 1);
    EXPECT_EQ(sound->second.useCount, 0);
    EXPECT_TRUE(sound->second.persistent);

    for (const char* name : {"tex.tim", "later.tim"}) {
        const auto texture = cache.textures.find(hashName(name));
        ASSERT_NE(texture, cache.textures.end()) << name;
        // Requests with no target are cached with one use, are not persistent, and hold a placed
        // texture.
        EXPECT_EQ(texture->second.useCount, 1);
        EXPECT_FALSE(texture->second.persistent);
        EXPECT_TRUE(texture->second.texture.placed());
    }
    const TextureInfo& placed = cache.textures.at(hashName("tex.tim")).texture;
    const auto model = cache.models.find(hashName("body.fm"));
    ASSERT_NE(model, cache.models.end());
    EXPECT_EQ(model->second.useCount, 1);
    const TexturedTriangle& face = model->second.model.meshes.at(0).texturedTriangles.at(0);
    EXPECT_EQ(face.tpage & 0x1F, placed.tpage & 0x1F);
    // The model's triangle was relocated onto the placed texture: uv0.u of 1 is shifted by the
    // texture's u, wrapping at 256, and the triangle shares its page bits and colour table.
    EXPECT_EQ(face.uv0.u, uint8_t(1 + placed.u));
    EXPECT_EQ(face.clut, placed.clut);
}

TEST_F(LoaderTest, CallbacksOnlyRunInOrderAndPrintNothing) {
    std::vector<int> order;
    for (int i = 0; i < 3; ++i) loader.queueCallback([&order, i] { order.push_back(i); });
    testing::internal::CaptureStdout();
    loader.processNextFileToLoad();
    loader.processNextFileToLoad();  // empty: nothing happens
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(loader.queue.empty());
}

TEST_F(LoaderTest, ErrorsLeaveTheRequestAtTheFront) {
    Disc disc("loader-errors");
    // Bytes that are not a TIM, an empty file, a 300-row texture and a listed but unwritten file
    // each fail in their own way.
    disc.add("bad.tim", {0x11, 0, 0, 0, 0, 0, 0, 0});
    disc.add("empty.tim", {});
    disc.add("tall.tim", writeTim(smallTexture(5, 16, 300)).bytes);
    disc.listOnly("missing.tim");
    disc.load(loader);

    struct Case {
        const char* name;
        std::string error;
        std::string printed;
    } cases[] = {
        {"nope.tim", "File nope.tim was not registered in cdlayout.json", "[!] Load texture from nope.tim\n"},
        {"missing.tim", "Failed to open file missing.tim -> " + (disc.dir / "missing.tim").string() + " ",
         "[!] Load texture from missing.tim\n"},
        {"bad.tim", "bad.tim: Invalid TIM magic", "[!] Load texture from bad.tim\n"},
        {"empty.tim", "empty.tim: the file is empty",
         "[!] Load texture from empty.tim\n[!] Failed to load file from empty.tim: doesn't exist?\n"},
        {"tall.tim", "tall.tim: the texture could not be placed in video memory",
         "[!] Load texture from tall.tim\n[!] Uploading texture 'tall.tim' to VRAM\n"
         "[ERROR] tall.tim: textures with height > 256 are not supported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case left its request and callback queued, so the queue is cleared first.
        loader.queue.clear();
        bool ranAfter = false;
        loader.queueRequest(request(c.name, CDLoader::RequestKind::Texture, nullptr, 255));
        loader.queueCallback([&] { ranAfter = true; });
        testing::internal::CaptureStdout();
        EXPECT_EQ(errorOf([&] { loader.processNextFileToLoad(); }), c.error);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        // The failing request and the callback behind it stay queued, the callback has not run,
        // and nothing was cached.
        ASSERT_EQ(loader.queue.size(), 2u);
        EXPECT_EQ(loader.queue.front().name, c.name);
        EXPECT_FALSE(ranAfter);
        EXPECT_TRUE(cache.textures.empty());
    }
}

TEST_F(LoaderTest, AFailedPlacementNamesTheFileAndLeavesTheTargetAsItWas) {
    Disc disc("loader-placement");
    disc.add("pic.tim", writeTim(smallTexture(5)).bytes);
    disc.add("tall.tim", writeTim(smallTexture(6, 16, 300)).bytes);
    disc.load(loader);

    struct Case {
        const char* name;
        const char* file;
        std::function<void(VramManager&)> breakVram;
        std::string error;
    } cases[] = {
        {"upload rejected", "pic.tim",
         [](VramManager& v) { v.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return false; }; },
         "pic.tim: video memory rejected an upload of "},
        {"no room for colour tables", "pic.tim",
         [](VramManager& v) {
             // Marking every slot of every colour table region as used leaves no room for the
             // texture's table.
             for (ClutAllocator& region : v.clutRegions)
                 for (size_t i = 0; i < region.freeSlots.size(); ++i) region.freeSlots[i] = false;
         },
         "pic.tim: Failed to upload CLUT - no space left"},
        {"too tall to place", "tall.tim", [](VramManager&) {}, "tall.tim: the texture could not be placed in video memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, so one case's broken manager cannot affect the next.
        VramManager fresh;
        fresh.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        c.breakVram(fresh);
        loader.vramManager = &fresh;
        TextureInfo target;
        // Known values in the target show that a failed load writes nothing into it.
        target.tpage = 0x1234;
        target.id = 77;
        target.width = 32;
        loader.queue.clear();
        loader.queueRequest(request(c.file, CDLoader::RequestKind::Texture, &target, 255));
        testing::internal::CaptureStdout();
        const std::string error = errorOf([&] { loader.processNextFileToLoad(); });
        testing::internal::GetCapturedStdout();
        // Only the prefix is compared, since the rejected-upload message continues past it.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(target.tpage, 0x1234);
        EXPECT_EQ(target.id, 77);
        EXPECT_EQ(target.width, 32);
        // fresh is destroyed at the end of the iteration, so the loader is pointed back at the
        // fixture's manager.
        loader.vramManager = &vram;
    }
}

TEST_F(LoaderTest, CachedNamesKeepTheirFirstEntry) {
    Disc disc("loader-cache");
    disc.add("a.vag", writeSound({8000, {{440, 0.01}}}).bytes);
    disc.add("t.tim", writeTim(smallTexture(40)).bytes);
    disc.load(loader);
    // Each name is requested twice per kind, first persistent and then not.
    loader.queueRequest(request("a.vag", CDLoader::RequestKind::Sound, nullptr, 0, true));
    loader.queueRequest(request("a.vag", CDLoader::RequestKind::Sound, nullptr, 0, false));
    loader.queueRequest(request("t.tim", CDLoader::RequestKind::Texture, nullptr, 255, true));
    loader.queueRequest(request("t.tim", CDLoader::RequestKind::Texture, nullptr, 255, false));
    testing::internal::CaptureStdout();
    loader.processNextFileToLoad();
    const std::string printed = testing::internal::GetCapturedStdout();

    const CachedSound& sound = cache.sounds.at(hashName("a.vag"));
    // The second sound request registers the file again under the next handle, but the cache keeps
    // the first handle; the entry reads not persistent after the second request.
    EXPECT_EQ(registeredSoundPath(sound.handle + 1), registeredSoundPath(sound.handle));  // a second handle
    EXPECT_FALSE(sound.persistent);
    const CachedTexture& texture = cache.textures.at(hashName("t.tim"));
    EXPECT_EQ(texture.texture, *vram.findTexture(40));
    EXPECT_FALSE(texture.persistent);
    // Uploading the same texture id again is printed rather than thrown, and the cache still holds
    // the texture that video memory knows by id 40.
    EXPECT_NE(printed.find("[ERROR] t.tim: texture with this id was already uploaded\n"), std::string::npos) << printed;
}

TEST_F(LoaderTest, ASecondSongReplacesTheFirst) {
    Disc disc("loader-songs");
    disc.add("a.mod", writeSong(tinySong()).bytes);
    SongDesc other = tinySong();
    other.title = "other";
    disc.add("b.mod", writeSong(other).bytes);
    disc.add("junk.mod", std::vector<uint8_t>(64, 0x55));
    disc.load(loader);

    SongSlot slot;
    TrackerMusicPlayer player;
    // The global player is swapped for a local one and restored after the drain, so later code
    // sees the previous player.
    TrackerMusicPlayer* const previousPlayer = trackerMusicPlayer;
    trackerMusicPlayer = &player;
    testing::internal::CaptureStdout();
    loader.queueRequest(request("a.mod", CDLoader::RequestKind::Song, &slot));
    // Between the two songs, the first module is handed to the player, so loading b.mod into the
    // same slot has to release it from the player.
    loader.queueCallback([&] {
        ASSERT_TRUE(takeBuiltSong(slot, true));
        player.setModule(slot.module.get());
    });
    loader.queueRequest(request("b.mod", CDLoader::RequestKind::Song, &slot));
    loader.processNextFileToLoad();
    trackerMusicPlayer = previousPlayer;
    // The player let go of the first module before it was destroyed.
    EXPECT_TRUE(player.usesModule(nullptr));
    EXPECT_EQ(slot.name, "b.mod");
    ASSERT_TRUE(takeBuiltSong(slot, true));
    EXPECT_EQ(slot.module->get_metadata("title"), "other");
    EXPECT_EQ(slot.module->get_repeat_count(), -1);

    loader.queueRequest(request("junk.mod", CDLoader::RequestKind::Song, &slot));
    // The junk file fails to parse, and the slot keeps the name of the last song that loaded.
    const std::string error = errorOf([&] { loader.processNextFileToLoad(); });
    // Ends the capture started before the first song request.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(error.rfind("junk.mod: not a playable tracker module", 0), 0u) << error;
    EXPECT_EQ(slot.name, "b.mod");
}

}  // namespace
