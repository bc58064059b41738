// Each level of the game's data set drawn from its default spawn, and the UI
// texture as the player's screens cut it, compared with the pictures kept in
// the repository (docs/testing.md shows them).
#include "DemoScene.h"
#include "GlTestContext.h"
#include "ReferencePicture.h"

#include <engine/core/ByteReader.h>
#include <engine/vram/TimImage.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct LevelPicture {
    const char* file;
    const char* picture;
};

void PrintTo(const LevelPicture& p, std::ostream* os) { *os << p.file; }

class LevelPicturesTest : public testing::TestWithParam<LevelPicture> {};

TEST_P(LevelPicturesTest, LevelFromItsDefaultSpawnMatchesTheReferencePicture) {
    GlTestContext context(demo::kWidth, demo::kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    demo::SceneFiles files;
    files.level = GetParam().file;
    files.fontTexture = "font.tim";
    files.font = "fontm.fnt";
    files.caption = GetParam().file;
    files.figure = false;
    demo::Scene scene(files);
    scene.viewFromDefaultSpawn();
    scene.drawFrame();
    EXPECT_EQ(scene.packets->currentBuffer().refusedPackets, 0u);
    scene.renderFrame();
    const auto result =
        reference::compareWithReference({demo::kWidth, demo::kHeight, scene.readFrame()}, "engine/draw", GetParam().picture);
    if (result.updated) GTEST_SKIP() << "reference written";
    EXPECT_EQ(result.problem, "");
}

INSTANTIATE_TEST_SUITE_P(GameLevels, LevelPicturesTest,
                         testing::Values(LevelPicture{"korum.lvl", "level_korum"},
                                         LevelPicture{"korum_bw.lvl", "level_korum_bw"},
                                         LevelPicture{"korum_sw.lvl", "level_korum_sw"}),
                         [](const auto& info) { return std::string(info.param.picture); });

// A colour table chosen for a rectangle of the texture.
struct ClutRegion {
    int x, y, w, h;
    unsigned clut;
};

// The regions the screens cut from a texture, with the colour table each is
// drawn with, as the data set's names table lists them.
std::vector<ClutRegion> clutRegions(const char* file) {
    std::vector<ClutRegion> regions;
    std::ifstream in(sourceDir() / "tools/demo/common/names.json");
    const nlohmann::json names = nlohmann::json::parse(in);
    for (const auto& entry : names.at("names"))
        if (entry.value("kind", "") == "textureRegion" && entry.value("file", "") == file && entry.contains("clut"))
            regions.push_back({entry["rect"][0], entry["rect"][1], entry["rect"][2], entry["rect"][3], entry["clut"]});
    return regions;
}

// A texture's texels as 24-bit RGB, each through the colour table its region
// is drawn with (the first table elsewhere); index 0, which the console does
// not draw, shows as magenta.
reference::Picture decode(const TimImage& image, const std::vector<ClutRegion>& regions) {
    const int perWord = image.fourBit() ? 4 : 2;
    const int bits = 16 / perWord;
    reference::Picture picture{image.widthWords * perWord, image.height, {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            unsigned clut = 0;
            for (const ClutRegion& r : regions)
                if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) clut = r.clut;
            if (clut >= image.cluts.size()) clut = 0;
            const uint16_t word = image.pixels[size_t(y) * image.widthWords + x / perWord];
            const uint32_t index = (word >> ((x % perWord) * bits)) & ((1u << bits) - 1);
            const uint16_t colour = image.cluts.empty() ? 0 : image.cluts[clut][index];
            for (int shift : {0, 5, 10}) {
                const uint8_t c = uint8_t((colour >> shift) & 31);
                picture.rgb.push_back(index == 0 ? (shift == 5 ? 0 : 255) : uint8_t(c << 3 | c >> 2));
            }
        }
    return picture;
}

TEST(UiTexturePicture, MatchesTheReferencePicture) {
    std::filesystem::current_path(binaryDir() / "bin");
    CDLoader loader;
    eastl::function<void()> none;
    loader.loadLayout(none);
    reference::Picture picture;
    loader.readFile("korum_ui.tim", 12, [&](eastl::span<const unsigned char>&& bytes) {
        ByteReader reader(bytes, "korum_ui.tim");
        picture = decode(TimImage::read(reader), clutRegions("korum_ui.tim"));
    });
    ASSERT_GT(picture.width, 0);
    const auto result = reference::compareWithReference(picture, "engine/draw", "ui_texture");
    if (result.updated) GTEST_SKIP() << "reference written";
    EXPECT_EQ(result.problem, "");
}

}  // namespace
