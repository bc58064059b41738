// The shared part of the demo data set (strings, fonts, screen pictures,
// sounds) loads the way the game loads its persistent resources, and holds
// what the screens draw from it.
#include <datawriter/DataSet.h>

#include <engine/loading/CDLoader.h>
#include <engine/draw2d/Font.h>
#include <engine/core/StringTable.h>
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include <nlohmann/json.hpp>

#include "DemoFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

namespace {

constexpr int32_t kFontPage = 31;
constexpr int32_t kInstructionsPage = 28;
constexpr int32_t kUiPage = 30;
constexpr size_t kFontColourTables = 6;   // two for text, four for the face-button glyphs
constexpr size_t kUiColourTables = 16;    // the screens index up to table 15

// Glyphs the text code draws besides the printable characters: the egg mark,
// the face buttons (27-30, each in its own colour table) and the shoulder,
// Start and Select buttons of the photo-mode help.
constexpr uint8_t kSpecialGlyphs[] = {26, 27, 28, 29, 30, 0xF6, 0xF7, 0xFC, 0xFD, 0xFE, 0xFF};

std::filesystem::path commonDir() { return sourceDir() / "tools/demo/common"; }

// Widest line of a text in pixels, as the pen of the text drawing moves.
int textWidth(const Font& font, const std::string& text) {
    int widest = 0, pen = 0;
    for (unsigned char c : text) {
        if (c == '\n') pen = 0;
        else pen += font.glyphs[c].advance;
        widest = std::max(widest, pen);
    }
    return widest;
}

class DemoCommonData : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new std::filesystem::path(makeTempDir("demo-common"));
        datawriter::buildDataSet(commonDir() / "manifest.json", *dir);
    }
    static void TearDownTestSuite() { delete dir; }

    // The persistent set in the game's order, then the title screen's and the
    // mini-game's pictures and every sound.
    void load() {
        WorkingFolder here(*dir);
        loader.resourceCache = &cache;
        loader.vramManager = &vram;
        vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        eastl::function<void()> noContinuation;
        loader.loadLayout(noContinuation);
        auto texture = [&](const char* name, TextureInfo* target, int32_t page) {
            loader.queueRequest(CDLoader::LoadRequest{name, CDLoader::RequestKind::Texture, target, {}, page,
                                                      target == nullptr});
        };
        loader.queueRequest(CDLoader::LoadRequest{"strings.edt", CDLoader::RequestKind::Strings, nullptr, {}, 0, false});
        texture("font.tim", &font.texture, kFontPage);
        for (auto& [name, target] : fonts) loader.queueFont(name.c_str(), name.size(), &target);
        loader.queueCallback([&] {
            for (auto& [name, target] : fonts) target.texture = font.texture;
        });
        texture("inst_screen_text.tim", nullptr, kInstructionsPage);
        texture("korum_ui.tim", nullptr, kUiPage);
        texture("kv_main_menu_logo.tim", nullptr, VramManager::kAutomaticPage);
        texture("kv_main_menu.tim", nullptr, VramManager::kAutomaticPage);
        texture("zibo.tim", &zibo, VramManager::kAutomaticPage);
        const nlohmann::json manifest = readJson(commonDir() / "manifest.json");
        for (const auto& entry : manifest.at("files")) {
            const std::string name = entry.at("name");
            if (entry.at("kind") == "sound") loader.queueSound(name.c_str(), name.size(), &sounds[name]);
        }
        testing::internal::CaptureStdout();
        error = errorOf([&] { loader.processNextFileToLoad(); });
        printed = testing::internal::GetCapturedStdout();
    }

    const TextureInfo& cached(const char* name) { return cache.textures.at(hashName(name)).texture; }

    static std::filesystem::path* dir;
    CDLoader loader;
    ResourceCache cache;
    VramManager vram;
    Font font;  // the font texture's own target, as the game's `font` owns it
    std::map<std::string, Font> fonts{{"fontm.fnt", {}}, {"font.fnt", {}}, {"fonti.fnt", {}}, {"fonth.fnt", {}}};
    TextureInfo zibo;
    std::map<std::string, int32_t> sounds;
    std::string error, printed;
};
std::filesystem::path* DemoCommonData::dir = nullptr;

TEST_F(DemoCommonData, LoadsInTheGamesOrderWithoutComplaint) {
    load();
    ASSERT_EQ(error, "no error") << printed;
    EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << printed;
    for (const auto& [name, handle] : sounds) EXPECT_GT(handle, 0) << name;
    EXPECT_EQ(sounds.size(), 34u);
}

TEST_F(DemoCommonData, TheFontTextureSitsOnItsPageWithEveryColourTable) {
    load();
    ASSERT_EQ(error, "no error") << printed;
    EXPECT_EQ(font.texture.tpage & 0x1F, kFontPage);
    EXPECT_EQ(font.texture.u, 0);
    EXPECT_EQ(font.texture.v, 0);
    EXPECT_GE(font.texture.cluts.size(), kFontColourTables);
    for (const auto& [name, f] : fonts) {
        SCOPED_TRACE(name);
        EXPECT_EQ(f.texture.tpage, font.texture.tpage);
        EXPECT_GT(f.lineHeight, 0);
        for (int c = 'A'; c <= 'z'; ++c)
            if (std::isalpha(c)) { EXPECT_GT(f.glyphs[c].width, 0) << char(c); }
        EXPECT_GT(f.glyphs[' '].advance, 0);
        // Pause and font switch codes are drawn as glyphs: they must not move the pen.
        EXPECT_EQ(f.glyphs[7].advance, 0);
        EXPECT_EQ(f.glyphs[8].advance, 0);
        // Every glyph lies on the texture.
        for (const Glyph& g : f.glyphs) EXPECT_LE(g.v + g.height, font.texture.height);
    }
    EXPECT_NE(fonts.at("font.fnt").clutChoice, fonts.at("fonti.fnt").clutChoice)
        << "the two dialogue fonts read different text colour tables";
    for (const char* name : {"font.fnt", "fonti.fnt"})
        for (uint8_t code : kSpecialGlyphs) {
            EXPECT_GT(fonts.at(name).glyphs[code].width, 0) << name << " glyph " << int(code);
            EXPECT_GT(fonts.at(name).glyphs[code].advance, 0) << name << " glyph " << int(code);
        }
    // The debug font keeps columns.
    const Font& debug = fonts.at("fontm.fnt");
    EXPECT_EQ(debug.glyphs['i'].advance, debug.glyphs['W'].advance);
}

TEST_F(DemoCommonData, EveryTextExistsAndFitsWhereItIsDrawn) {
    load();
    ASSERT_EQ(error, "no error") << printed;
    const Font& text = fonts.at("font.fnt");
    // Widest text each kind of id may have, in pixels of the text font.
    const std::vector<std::pair<std::string, int>> room = {
        {"MENU_START", 34}, {"MENU_DIARY", 34}, {"MENU_QUIT", 34},   // inside the 44-wide title box
        {"MENU_EFFECTS", 76}, {"MENU_PHOTO_MODE", 76},             // entries box
        {"MENU_SEFALUNE", 120}, {"ITEM_NAME_", 118},                // status panel, item grid column
        {"ITEM_DESC_", 300},                                        // description frame
        {"_STRING", 248},                                           // dialogue box
        {"NOT_AVAILABLE_IN_THE_DEMO", 210}, {"COMPLETED_THE_DEMO", 210}, {"SAVING_NOT_SUPPORTED", 210},
        {"NOTHING_HAPPENED", 210}};
    int strings = 0;
    const nlohmann::json names = readJson(commonDir() / "names.json");
    for (const auto& entry : names.at("names")) {
        if (entry.at("kind") != "string") continue;
        ++strings;
        const std::string id = entry.at("name");
        const eastl::string& value = getString(StringHash(hashName(id)));
        ASSERT_NE(value, "<NULL>") << id;
        const std::string s(value.c_str());
        for (unsigned char c : s)
            if (c != ' ' && c != '\n') { EXPECT_GT(text.glyphs[c].width, 0) << id << ": no glyph for " << int(c); }
        int limit = 0;
        for (const auto& [part, width] : room)
            if (id.find(part) != std::string::npos) limit = width;
        ASSERT_GT(limit, 0) << id << " has no place to be drawn in this test";
        EXPECT_LE(textWidth(text, s), limit) << id << ": " << s;
    }
    EXPECT_EQ(strings, 20);
}

TEST_F(DemoCommonData, ScreenPicturesSitOnTheirPagesWithTheColourTablesTheScreensUse) {
    load();
    ASSERT_EQ(error, "no error") << printed;
    const TextureInfo& ui = cached("korum_ui.tim");
    const TextureInfo& instructions = cached("inst_screen_text.tim");
    EXPECT_EQ(ui.tpage & 0x1F, kUiPage);
    EXPECT_EQ(instructions.tpage & 0x1F, kInstructionsPage);
    EXPECT_GE(ui.cluts.size(), kUiColourTables);
    // Drawn with "the texture's own colour table": exactly one each.
    for (const char* name : {"inst_screen_text.tim", "kv_main_menu_logo.tim", "kv_main_menu.tim"}) {
        EXPECT_TRUE(cached(name).cluts.empty()) << name;
        EXPECT_NE(cached(name).clutEntries, 0) << name;
    }
    EXPECT_GT(zibo.width, 0);
    const std::map<std::string, const TextureInfo*> byFile = {
        {"korum_ui.tim", &ui}, {"inst_screen_text.tim", &instructions}, {"zibo.tim", &zibo},
        {"kv_main_menu_logo.tim", &cached("kv_main_menu_logo.tim")}, {"kv_main_menu.tim", &cached("kv_main_menu.tim")}};
    const nlohmann::json names = readJson(commonDir() / "names.json");
    for (const auto& entry : names.at("names")) {
        if (entry.at("kind") != "textureRegion") continue;
        const std::string name = entry.at("name");
        const TextureInfo& texture = *byFile.at(entry.at("file"));
        const auto rect = entry.at("rect").get<std::vector<int>>();
        EXPECT_LE(rect[0] + rect[2], texture.width) << name;  // 4-bit: width units are texels
        EXPECT_LE(rect[1] + rect[3], texture.height) << name;
        if (entry.contains("clut") && !texture.cluts.empty()) {
            EXPECT_LT(entry.at("clut").get<size_t>(), texture.cluts.size()) << name;
        }
    }
}

TEST_F(DemoCommonData, TheSameDescriptionsGiveTheSameBytes) {
    const auto again = makeTempDir("demo-common-again");
    datawriter::buildDataSet(commonDir() / "manifest.json", again);
    const nlohmann::json manifest = readJson(commonDir() / "manifest.json");
    for (const auto& entry : manifest.at("files")) {
        const std::string path = CdFileTable::rewriteHostPath(entry.at("path").get<std::string>());
        EXPECT_EQ(readBytes(*dir / path), readBytes(again / path)) << path;
    }
}

}  // namespace
