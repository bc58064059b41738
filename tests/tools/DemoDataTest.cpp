// The demo data set the build writes loads through the loader queue the way
// the game loads its data.
#include <datawriter/DataSet.h>

#include <engine/model/Animation.h>
#include <engine/loading/CDLoader.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/loading/SongSlot.h>
#include <engine/core/StringTable.h>
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Builds the demo data set into a fresh temporary folder, loads it through one CDLoader queue, and
// checks that strings, font, level, textures, models, animation, song and sound all arrive and
// that level faces point at placed textures.
TEST(DemoData, LoadsThroughTheQueueAndPlacesEveryTexture) {
    const auto dir = makeTempDir("demo-data");
    const auto written = datawriter::buildDataSet(sourceDir() / "tools/demo/manifest.json", dir);
    ASSERT_TRUE(std::filesystem::exists(dir / "assets/cdlayout.json"));
    // On the host the demo sound is stored as a WAV file, even though the game asks for it under a
    // `.vag` name (see the layout check at the end of this file).
    ASSERT_TRUE(std::filesystem::exists(dir / "data/sounds/demo_chime.wav"));
    WorkingFolder here(dir);

    CDLoader loader;
    ResourceCache cache;
    VramManager vram;
    int uploads = 0;
    // The upload target counts each upload and reports success, so no real video memory is needed;
    // the count must pass ten at the end.
    vram.uploadTarget = [&](eastl::span<const uint16_t>, const VramRect&) { return ++uploads, true; };
    loader.resourceCache = &cache;
    loader.vramManager = &vram;
    eastl::function<void()> noContinuation;
    loader.loadLayout(noContinuation);

    Font font;
    Level level;
    SongSlot song;
    eastl::vector<Animation> animations;
    int32_t chime = 0;
    // Queues one request with no target and page 255 unless given, so the level's own textures and
    // models can be queued in one short line.
    auto queue = [&](const char* name, CDLoader::RequestKind kind, void* target = nullptr, int32_t page = 255) {
        loader.queueRequest(LoadRequest{name, kind, target, {}, page, false});
    };
    queue("demo/strings.edt", CDLoader::RequestKind::Strings);
    // The font texture goes to page 31, which is checked later in the low five bits of `tpage`.
    queue("demo/font.tim", CDLoader::RequestKind::Texture, &font.texture, 31);
    // 13 is the length of "demo/font.fnt".
    loader.queueFont("demo/font.fnt", 13, &font);
    queue("demo.lvl", CDLoader::RequestKind::Level, &level);
    // Queued after the level, so it runs once the level is read and its texture list, model list
    // and song name are filled in.
    loader.queueCallback([&] {
        for (const HashedString& name : level.textureNames) queue(name.text.c_str(), CDLoader::RequestKind::Texture);
        for (const HashedString& name : level.modelNames) queue(name.text.c_str(), CDLoader::RequestKind::Model);
        queue("demo/figure.anm", CDLoader::RequestKind::Animations, &animations);
        queue(level.songName.c_str(), CDLoader::RequestKind::Song, &song);
        // 21 is the length of "sounds/demo_chime.vag".
        loader.queueSound("sounds/demo_chime.vag", 21, &chime);
        // Queued last inside the callback, so relocation runs only after every level texture has
        // been placed in video memory.
        loader.queueCallback([&] { level.relocateTextures(vram); });
    });

    testing::internal::CaptureStdout();
    // A single call drives the whole queue, including the requests the callbacks add; `errorOf`
    // answers "no error" when nothing was thrown.
    const std::string error = errorOf([&] { loader.processNextFileToLoad(); });
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(error, "no error") << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;

    EXPECT_EQ(getString("DEMO_TITLE"_sh), "Korum Velsa PS");
    EXPECT_EQ(font.texture.tpage & 0x1F, 31);
    EXPECT_GT(font.glyphs['A'].width, 0);
    EXPECT_GT(font.glyphs['z'].advance, 0);
    EXPECT_EQ(cache.textures.size(), level.textureNames.size());
    EXPECT_EQ(cache.models.size(), 1u);
    EXPECT_EQ(animations.size(), 1u);
    ASSERT_TRUE(takeBuiltSong(song, true));
    EXPECT_GT(song.module->get_duration_seconds(), 1.0);
    EXPECT_GT(chime, 0);
    EXPECT_GT(uploads, 10);

    // Textured geometry, every face on a placed texture's page.
    ASSERT_FALSE(level.model.meshes.empty());
    size_t faces = 0;
    for (const Mesh& mesh : level.model.meshes) {
        for (const TexturedQuad& quad : mesh.texturedQuads) {
            // Every textured quad must name a texture the VRAM manager placed, and its page (low
            // five bits of `tpage`) must match where that texture went.
            const TextureInfo* texture = vram.findTexture(quad.textureId);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(quad.tpage & 0x1F, texture->tpage & 0x1F);
            ++faces;
        }
    }
    EXPECT_GT(faces, 64u);
    EXPECT_FALSE(level.gridPartitions.empty());
    EXPECT_NE(level.defaultSpawn.hash, 0u);
    EXPECT_NO_THROW(level.getPointByTag("Centre"_sh.hash, "Centre"));
}

// Checks the build copied the layout into `bin/assets` and that every host path it lists exists
// under `bin`.
TEST(DemoData, TheBuildPlacesTheLayoutBesideTheExecutable) {
    const auto layout = binaryDir() / "bin/assets/cdlayout.json";
    ASSERT_TRUE(std::filesystem::exists(layout));
    CdFileTable table;
    table.loadLayout(layout);
    EXPECT_EQ(table.hostPath("sounds/demo_chime.vag"), "data/sounds/demo_chime.wav");
    for (const auto& [name, path] : table.entries())
        EXPECT_TRUE(std::filesystem::exists(binaryDir() / "bin" / path)) << name << " -> " << path;
}

}  // namespace
