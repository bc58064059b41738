// The characters of the demo data set load through the game's readers: the
// models relocated against the character texture on its fixed page, the
// two animation sets fitting the skeletons that play them, and every name
// the game looks up in them present.
#include <datawriter/DataSet.h>

#include <engine/model/Animation.h>
#include <engine/core/ByteReader.h>
#include <engine/model/Model.h>
#include <engine/core/StringHash.h>
#include <engine/vram/TimImage.h>
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include "DemoFiles.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kCharacterPage = 29;
// The mark the face polygons carry in their first colour word's command byte.
constexpr uint8_t kNoFaceMark = 0;

// Which animation set plays each model (the player's models and the twin
// NPCs play the player's set, the other NPCs the NPC set; the sitting girl's
// set holds no file and the chair has no skeleton).
struct ModelSet {
    const char* model;
    const char* animations;  // null: no set
};
constexpr ModelSet kModels[] = {
    {"sefa.fm", "sefa.anm"},   {"sefa_snowman.fm", "sefa.anm"}, {"sefa_yukionna.fm", "sefa.anm"},
    {"sefa_kama.fm", "sefa.anm"}, {"tori.fm", "tori.anm"},      {"yuki_onna.fm", "tori.anm"},
    {"human2.fm", "tori.anm"}, {"tv.fm", "tori.anm"},           {"alyssa.fm", nullptr},
    {"sefa_chair.fm", nullptr},
};

// The character files written once into a temporary folder and read back as
// the game reads them, with the character texture placed on its page.
class CharactersData : public testing::Test {
protected:
    static void SetUpTestSuite() {
        files = new std::map<std::string, std::vector<uint8_t>>;
        names = new json;
        setUpError = new std::string(errorOf([] {
            const auto source = sourceDir() / "tools/demo/characters";
            const auto dir = makeTempDir("demo-characters");
            datawriter::buildDataSet(source / "manifest.json", dir);
            *names = readJson(source / "names.json");
            const json layout = readJson(dir / "assets/cdlayout.json");
            for (const json& entry : layout.at("files"))
                (*files)[entry.at("name").get<std::string>()] = readBytes(dir / entry.at("path").get<std::string>());
        }));
    }
    static void TearDownTestSuite() {
        delete names;
        delete files;
        delete setUpError;
    }

    void SetUp() override {
        ASSERT_EQ(*setUpError, "no error");
        vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        ByteReader reader(bytes("sefa.tim"), "sefa.tim");
        tim = TimImage::read(reader);
        texture = vram.uploadTexture("sefa.tim", tim, kCharacterPage);
    }

    static eastl::span<const unsigned char> bytes(const std::string& name) {
        const auto it = files->find(name);
        if (it == files->end()) throw std::runtime_error("not written: " + name);
        return {it->second.data(), it->second.size()};
    }

    // Reads and relocates a model; what relocation reports comes back too.
    Model loadModel(const std::string& name, std::string* printed = nullptr) {
        Model model;
        ByteReader reader(bytes(name), name.c_str());
        model.read(reader);
        EXPECT_EQ(reader.position, reader.size) << name << ": bytes after the model block";
        testing::internal::CaptureStdout();
        model.relocateTextures(vram);
        const std::string out = testing::internal::GetCapturedStdout();
        if (printed) *printed = out;
        return model;
    }

    eastl::vector<Animation> loadAnimations(const std::string& name) {
        eastl::vector<Animation> animations;
        ByteReader reader(bytes(name), name.c_str());
        readAnimations(reader, animations);
        return animations;
    }

    // The colour-table index of a texel of the character texture.
    uint8_t texel(int u, int v) const {
        const uint16_t word = tim.pixels[size_t(v) * tim.widthWords + size_t(u) / 4];
        return uint8_t(word >> (4 * (u % 4)) & 0xF);
    }
    int widthTexels() const { return tim.widthWords * 4; }

    static const json& entries() { return names->at("names"); }

    static json* names;
    static std::map<std::string, std::vector<uint8_t>>* files;
    static std::string* setUpError;
    VramManager vram;
    TimImage tim;
    TextureInfo texture;
};
json* CharactersData::names = nullptr;
std::map<std::string, std::vector<uint8_t>>* CharactersData::files = nullptr;
std::string* CharactersData::setUpError = nullptr;

// Calls `visit(uvs, count, faceMark, textureId, clutIndex, clut, tpage)` for every
// textured face of a model.
template <class Visit>
void forEachFace(const Model& model, Visit visit) {
    for (const Mesh& mesh : model.meshes) {
        for (const TexturedTriangle& f : mesh.texturedTriangles) {
            const TexelCoord uvs[] = {f.uv0, f.uv1, f.uv2};
            visit(uvs, 3, f.code1, f.textureId, f.clutIndex, f.clut, f.tpage);
        }
        for (const TexturedQuad& f : mesh.texturedQuads) {
            const TexelCoord uvs[] = {f.uv0, f.uv1, f.uv2, f.uv3};
            visit(uvs, 4, f.code1, f.textureId, f.clutIndex, f.clut, f.tpage);
        }
    }
}

TEST_F(CharactersData, TheCharacterTextureTakesItsPage) {
    EXPECT_EQ(texture.tpage & VramManager::kTpagePageMask, kCharacterPage);
    EXPECT_EQ(texture.u, 0);
    EXPECT_EQ(texture.v, 0);
    EXPECT_EQ(widthTexels(), 256);
    EXPECT_EQ(tim.height, 256);
    // One colour table per character look.
    EXPECT_GE(texture.cluts.size(), 10u);
}

TEST_F(CharactersData, EveryModelRelocatesOntoTheCharacterTexture) {
    for (const ModelSet& entry : kModels) {
        SCOPED_TRACE(entry.model);
        std::string printed;
        const Model model = loadModel(entry.model, &printed);
        EXPECT_EQ(printed.find("ERROR"), std::string::npos) << printed;
        size_t faces = 0;
        forEachFace(model, [&](const TexelCoord* uvs, int count, uint8_t, uint16_t textureId, uint16_t clutIndex,
                               uint16_t clut, uint16_t tpage) {
            ++faces;
            EXPECT_EQ(textureId, texture.id);
            EXPECT_EQ(tpage & VramManager::kTpagePageMask, kCharacterPage);
            ASSERT_LT(clutIndex, texture.cluts.size());
            EXPECT_EQ(clut, uint16_t(texture.cluts[clutIndex]));
            // A face shows something: not every texel it covers is transparent.
            int u0 = 255, v0 = 255, u1 = 0, v1 = 0;
            for (int i = 0; i < count; ++i) {
                u0 = std::min<int>(u0, uvs[i].u), u1 = std::max<int>(u1, uvs[i].u);
                v0 = std::min<int>(v0, uvs[i].v), v1 = std::max<int>(v1, uvs[i].v);
            }
            bool painted = false;
            for (int v = v0; v <= v1 && !painted; ++v)
                for (int u = u0; u <= u1 && !painted; ++u) painted = texel(u, v) != 0;
            EXPECT_TRUE(painted) << "uv " << u0 << "," << v0 << " - " << u1 << "," << v1;
        });
        EXPECT_GT(faces, 5u);
    }
}

TEST_F(CharactersData, EverySkeletonHasAHeadAndFitsItsAnimationSet) {
    for (const ModelSet& entry : kModels) {
        SCOPED_TRACE(entry.model);
        const Model model = loadModel(entry.model);
        if (std::string(entry.model) == "sefa_chair.fm") {
            // Drawn rigidly under the seated player.
            EXPECT_TRUE(model.joints.empty());
            EXPECT_EQ(model.meshes.size(), 1u);
            continue;
        }
        ASSERT_FALSE(model.joints.empty());
        const bool hasHead = std::any_of(model.joints.begin(), model.joints.end(),
                                         [](const Joint& j) { return j.name == "Head"_sh; });
        EXPECT_TRUE(hasHead);
        for (const Mesh& mesh : model.meshes) {
            if (mesh.joint != Mesh::kNoJoint) {
                EXPECT_LT(mesh.joint, model.joints.size());
            }
        }
        if (!entry.animations) continue;
        for (const Animation& clip : loadAnimations(entry.animations))
            for (const AnimationTrack& track : clip.tracks)
                EXPECT_LT(track.joint, model.joints.size()) << StringHash::nameOf(clip.name.hash);
    }
}

TEST_F(CharactersData, ClipsAreWellFormedMotions) {
    for (const char* set : {"sefa.anm", "tori.anm"}) {
        SCOPED_TRACE(set);
        const auto clips = loadAnimations(set);
        ASSERT_FALSE(clips.empty());
        // A crossfade finds, in the clip it fades from, every track of the new one.
        std::set<uint16_t> firstTracks;
        for (const AnimationTrack& t : clips[0].tracks) firstTracks.insert(uint16_t(t.kind | t.joint << 8));
        for (const Animation& clip : clips) {
            EXPECT_GT(clip.frameCount, 0);
            std::set<uint16_t> tracks;
            bool moves = false;
            for (const AnimationTrack& track : clip.tracks) {
                tracks.insert(uint16_t(track.kind | track.joint << 8));
                ASSERT_FALSE(track.keys.empty());
                for (size_t k = 0; k < track.keys.size(); ++k) {
                    const AnimationKey& key = track.keys[k];
                    if (k > 0) {
                        EXPECT_GT(key.time, track.keys[k - 1].time);
                    }
                    EXPECT_LE(key.time, uint32_t(clip.frameCount) * 4096u);
                    if (track.kind == AnimationTrack::Rotation) {
                        const double length = std::sqrt(double(key.values[0]) * key.values[0] +
                                                         double(key.values[1]) * key.values[1] +
                                                         double(key.values[2]) * key.values[2] +
                                                         double(key.values[3]) * key.values[3]);
                        EXPECT_NEAR(length, 4096.0, 8.0);
                    }
                    if (k > 0 && !std::equal(key.values, key.values + 4, track.keys[0].values)) moves = true;
                }
            }
            EXPECT_TRUE(moves) << "a clip that never moves";
            EXPECT_EQ(tracks, firstTracks);
            for (const auto& [frame, event] : clip.events) {
                EXPECT_GE(frame, 0);
                EXPECT_LE(frame, clip.frameCount);
            }
        }
    }
}

// Every name the game looks up in these files, from the names table.
TEST_F(CharactersData, EveryLookedUpNameResolves) {
    std::set<std::string> discNames;
    for (const auto& [name, data] : *files) discNames.insert(name);
    std::map<std::string, eastl::vector<Animation>> sets;
    auto clipOf = [&](const std::string& file, const std::string& name) -> const Animation* {
        if (!sets.count(file)) sets[file] = loadAnimations(file);
        for (const Animation& a : sets[file])
            if (a.name.hash == hashName(name)) return &a;
        return nullptr;
    };
    for (const json& e : entries()) {
        const std::string kind = e.at("kind"), name = e.at("name");
        SCOPED_TRACE(kind + " " + name + " in " + e.value("file", std::string()));
        if (kind == "disc") {
            EXPECT_TRUE(discNames.count(name));
        } else if (kind == "mesh") {
            const Model model = loadModel(e.at("file"));
            EXPECT_TRUE(std::any_of(model.meshes.begin(), model.meshes.end(),
                                    [&](const Mesh& m) { return m.name.hash == hashName(name); }));
        } else if (kind == "joint") {
            const Model model = loadModel(e.at("file"));
            EXPECT_TRUE(std::any_of(model.joints.begin(), model.joints.end(),
                                    [&](const Joint& j) { return j.name.hash == hashName(name); }));
        } else if (kind == "clip") {
            const Animation* clip = clipOf(e.at("file"), name);
            ASSERT_NE(clip, nullptr);
            // Waiting for a clip's end needs a clip that ends; the states loop theirs.
            EXPECT_EQ(clip->loops(), e.at("loops").get<bool>());
        } else if (kind == "event") {
            const Animation* clip = clipOf(e.at("file"), e.at("clip"));
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(std::any_of(clip->events.begin(), clip->events.end(),
                                    [&](const auto& ev) { return ev.second.hash == hashName(name); }));
        }
    }
}

// A face is a texture offset added to the polygons that carry the face mark;
// the face table is given relative to the offset the model is authored with.
TEST_F(CharactersData, EveryFaceMovesTheFacePolygonsOntoItsPicture) {
    std::map<std::string, std::set<std::string>> facesOf;
    for (const json& e : entries()) {
        if (e.at("kind") != "face") continue;
        const std::string file = e.at("file"), name = e.at("name");
        SCOPED_TRACE(file + " face " + name);
        facesOf[file].insert(name);
        const Model model = loadModel(file);
        const auto offset = e.at("offset").get<std::array<int, 2>>();
        const auto authored = e.at("authored").get<std::array<int, 2>>();
        size_t marked = 0;
        forEachFace(model, [&](const TexelCoord* uvs, int count, uint8_t code, uint16_t textureId, uint16_t clutIndex,
                               uint16_t, uint16_t) {
            // A face selector of 0 must not pick polygons by their selector.
            EXPECT_NE(textureId & 0x1F, 0);
            EXPECT_NE(clutIndex & 0x1F, 0);
            if (code == kNoFaceMark) return;
            ++marked;
            int u0 = 255, v0 = 255, u1 = 0, v1 = 0;
            for (int i = 0; i < count; ++i) {
                // Byte arithmetic as the game moves them; a wrap would tear the face.
                const int u = uvs[i].u + offset[0] - authored[0], v = uvs[i].v + offset[1] - authored[1];
                ASSERT_TRUE(u >= 0 && u < widthTexels() && v >= 0 && v < tim.height) << u << "," << v;
                u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
            }
            bool painted = false;
            for (int v = v0; v <= v1 && !painted; ++v)
                for (int u = u0; u <= u1 && !painted; ++u) painted = texel(u, v) != 0;
            EXPECT_TRUE(painted);
        });
        EXPECT_GT(marked, 0u);
    }
    for (const json& e : entries()) {
        if (e.at("kind") != "blinkFace") continue;
        EXPECT_TRUE(facesOf[e.at("file")].count(e.at("name"))) << e.dump();
        EXPECT_TRUE(facesOf[e.at("file")].count(e.at("closed"))) << e.dump();
    }
}

}  // namespace
