// The game's demo data set as a whole: every file the layout lists loads
// through the game's own readers, every name the game looks up resolves in
// the file it is looked up in, the levels lead into each other, and the
// generator writes the same bytes every time.
#include <datawriter/DataSet.h>

#include <engine/model/Animation.h>
#include <engine/core/ByteReader.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/model/Model.h>
#include <engine/core/StringTable.h>
#include <engine/vram/TimImage.h>
#include <pc/Audio/WavReader.h>
#include <pc/files/CdFileTable.h>

#include "TestFiles.h"

#include "DemoFiles.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The game's table of level ids and their files.
const std::map<std::string, std::string> kLevelFiles = {
    {"korum", "korum.lvl"},
    {"korum_bw", "korum_bw.lvl"},
    {"korum_sw", "korum_sw.lvl"},
};

// Every file of the data set, read by its reader.
struct DataSet {
    // Folder the data set was built into; all host paths are joined to it.
    std::filesystem::path dir;
    std::map<std::string, std::string> hostPaths;  // disc name -> host path
    // Parsed results, each keyed by disc name; a file lands only in the map matching its
    // extension.
    std::map<std::string, std::unique_ptr<Level>> levels;
    std::map<std::string, Model> models;
    std::map<std::string, eastl::vector<Animation>> animations;
    std::map<std::string, TimImage> images;
    std::map<std::string, Font> fonts;
    // Disc name mapped to the text of whatever its load threw; empty when every file loads.
    std::map<std::string, std::string> loadErrors;

    // Reads the layout first, then loads each listed file in name order; a failing file is
    // recorded and does not stop the others.
    void load() {
        const nlohmann::json layout = readJson(dir / "assets/cdlayout.json");
        for (const auto& entry : layout.at("files"))
            hostPaths[entry.at("name").get<std::string>()] = entry.at("path").get<std::string>();
        for (const auto& [name, path] : hostPaths) {
            // The layout's path goes through `rewriteHostPath` before it is joined to the data
            // folder, as the other demo tests do.
            const std::string error = errorOf([&] { loadOne(name, dir / CdFileTable::rewriteHostPath(path)); });
            if (error != "no error") loadErrors[name] = error;
        }
    }

    // Chooses the reader by the disc name's extension, not the host file's, so a `.vag` disc name
    // is parsed as the WAV data the host actually holds.
    void loadOne(const std::string& name, const std::filesystem::path& file) {
        const Bytes bytes = readBytes(file);
        // `readBytes` yields an empty vector when the file cannot be opened, so this catches both
        // missing and zero-length files.
        if (bytes.empty()) throw std::runtime_error("empty or missing file " + file.string());
        // Shared by every branch except the level, which loads from the raw bytes itself.
        ByteReader reader(bytes.data(), bytes.size(), name.c_str());
        const std::string ext = std::filesystem::path(name).extension().string();
        if (ext == ".lvl") {
            auto level = std::make_unique<Level>();
            level->load(bytes.data(), bytes.size(), name.c_str());
            levels[name] = std::move(level);
        } else if (ext == ".fm") {
            models[name].read(reader);
        } else if (ext == ".anm") {
            readAnimations(reader, animations[name]);
        } else if (ext == ".tim") {
            images[name] = TimImage::read(reader);
        } else if (ext == ".fnt") {
            fonts[name].read(reader);
        } else if (ext == ".edt") {
            // Fills the global string table, which the "string" name check later reads.
            readStringTable(reader);
        } else if (ext == ".vag") {
            WavData wav;
            if (!WavReader::parse(bytes, name, wav)) throw std::runtime_error("not a WAV file");
        } else if (ext == ".eds") {
            // The libopenmpt module constructor throws on data it cannot read; a readable song
            // must also have a positive length.
            openmpt::module song(bytes);
            if (song.get_duration_seconds() <= 0) throw std::runtime_error("a song without length");
        } else {
            // Any other extension counts as a load error, so a new kind of file cannot slip past
            // unread.
            throw std::runtime_error("no reader for " + ext);
        }
    }

    // Answers null for a file that is not loaded, which the name checks report as "no such level".
    const Level* level(const std::string& file) const {
        auto it = levels.find(file);
        return it == levels.end() ? nullptr : it->second.get();
    }
};

// Built and loaded once, on first use, and shared by every test in this file; load failures are
// stored rather than thrown so that one test can report them all.
DataSet& demoData() {
    static DataSet data = [] {
        DataSet d;
        d.dir = makeTempDir("demo-game-data");
        datawriter::buildDataSet(sourceDir() / "tools/demo/manifest.json", d.dir);
        d.load();
        return d;
    }();
    return data;
}

// Linear search for the first record whose tag hash matches; returns a pointer into the records,
// or null.
template <typename Records>
auto findTag(const Records& records, uint32_t hash) -> decltype(&records[0]) {
    for (const auto& record : records)
        if (record.tag.hash == hash) return &record;
    return nullptr;
}

// Compares raw fixed-point values, so the positions in the name tables are raw integers, not
// scaled numbers.
bool samePosition(const psyqo::Vec3& p, const nlohmann::json& expected) {
    return p.x.raw() == expected.at(0).get<int32_t>() && p.y.raw() == expected.at(1).get<int32_t>() &&
           p.z.raw() == expected.at(2).get<int32_t>();
}

// A positioned record found: its position must be the one the game relies on.
std::string checkPosition(const psyqo::Vec3* position, const nlohmann::json& entry) {
    // A position is only compared when the entry gives one; otherwise finding the record is
    // enough.
    if (!position) return "not found";
    if (entry.contains("position") && !samePosition(*position, entry.at("position")))
        return "at " + std::to_string(position->x.raw()) + ", " + std::to_string(position->y.raw()) + ", " +
               std::to_string(position->z.raw()) + " instead of " + entry.at("position").dump();
    return {};
}

template <typename Records>
std::string checkTagged(const Records& records, const nlohmann::json& entry) {
    // Serves every record type that has a `tag` and a `position` member.
    const auto* record = findTag(records, hashName(entry.at("name").get<std::string>()));
    return checkPosition(record ? &record->position : nullptr, entry);
}

// Whether a record of that name (and fit for use) is among the records.
template <typename Records, typename Usable>
std::string namedIn(const Records& records, const nlohmann::json& entry, Usable usable) {
    // Matches on the name hash and, for the first record that passes the predicate, succeeds.
    const uint32_t hash = hashName(entry.at("name").get<std::string>());
    for (const auto& record : records)
        if (record.name.hash == hash && usable(record)) return {};
    return "not found";
}

// One check per kind of name; each answers the empty text when the name resolves.
using NameCheck = std::function<std::string(const DataSet&, const nlohmann::json&)>;

const Level* levelOf(const DataSet& data, const nlohmann::json& entry) { return data.level(entry.at("file")); }

// Table from name kind to its check, built once; each check answers an empty string on success or
// a short reason for the failure message.
const std::map<std::string, NameCheck>& nameChecks() {
    static const std::map<std::string, NameCheck> checks = {
        {"disc",
         [](const DataSet& d, const nlohmann::json& e) {
             return d.hostPaths.count(e.at("name").get<std::string>()) ? std::string() : "not in the layout";
         }},
        {"string",
         [](const DataSet&, const nlohmann::json& e) {
             const std::string name = e.at("name");
             // Relies on `load` having read every `.edt` file into the global string table.
             return stringTable.count(hashName(name)) ? std::string() : "not in the string table";
         }},
        {"levelObject",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             const Level* level = levelOf(d, e);
             if (!level) return "no such level";
             // `objectTags` maps a tag hash to an index into `staticObjects`.
             auto it = level->objectTags.find(hashName(e.at("name").get<std::string>()));
             if (it == level->objectTags.end()) return "not found";
             return checkPosition(&level->staticObjects[it->second].position, e);
         }},
        {"trigger",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             const Level* level = levelOf(d, e);
             if (!level) return "no such level";
             const Trigger* trigger = findTag(level->triggers, hashName(e.at("name").get<std::string>()));
             if (!trigger) return "not found";
             // The trigger type is compared as a number, when the entry gives one.
             if (e.contains("type") && trigger->type != e.at("type").get<uint32_t>())
                 return "of type " + std::to_string(trigger->type);
             return {};
         }},
        {"point",
         [](const DataSet& d, const nlohmann::json& e) {
             const Level* level = levelOf(d, e);
             return level ? checkTagged(level->points, e) : "no such level";
         }},
        {"spawn",
         [](const DataSet& d, const nlohmann::json& e) {
             const Level* level = levelOf(d, e);
             return level ? checkTagged(level->spawners, e) : "no such level";
         }},
        {"collider",
         [](const DataSet& d, const nlohmann::json& e) {
             const Level* level = levelOf(d, e);
             return level ? checkTagged(level->colliders, e) : "no such level";
         }},
        {"light",
         [](const DataSet& d, const nlohmann::json& e) {
             const Level* level = levelOf(d, e);
             return level ? checkTagged(level->lights, e) : "no such level";
         }},
        {"camera",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             const Level* level = levelOf(d, e);
             if (!level) return "no such level";
             const LevelCamera* camera = findTag(level->cameras, hashName(e.at("name").get<std::string>()));
             return checkPosition(camera ? &camera->transform.position : nullptr, e);
         }},
        {"npc",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             const Level* level = levelOf(d, e);
             if (!level) return "no such level";
             const LevelNpc* npc = findTag(level->npcs, hashName(e.at("name").get<std::string>()));
             if (!npc) return "not found";
             // The NPC type is compared by the hash of the type name the entry gives.
             if (e.contains("type") && npc->type.hash != hashName(e.at("type").get<std::string>()))
                 return "of another type";
             return checkPosition(&npc->position, e);
         }},
        {"mesh",
         [](const DataSet& d, const nlohmann::json& e) {
             auto it = d.models.find(e.at("file"));
             // Any mesh or joint with the name will do; only animation clips below also need
             // content.
             return it == d.models.end() ? "no such model" : namedIn(it->second.meshes, e, [](const Mesh&) { return true; });
         }},
        {"joint",
         [](const DataSet& d, const nlohmann::json& e) {
             auto it = d.models.find(e.at("file"));
             return it == d.models.end() ? "no such model" : namedIn(it->second.joints, e, [](const Joint&) { return true; });
         }},
        {"clip",
         [](const DataSet& d, const nlohmann::json& e) {
             auto it = d.animations.find(e.at("file"));
             return it == d.animations.end()
                        ? "no such animation file"
                        : namedIn(it->second, e, [](const Animation& a) { return a.frameCount > 0; });
         }},
        {"event",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             auto it = d.animations.find(e.at("file"));
             if (it == d.animations.end()) return "no such animation file";
             const uint32_t clip = hashName(e.at("clip").get<std::string>());
             const uint32_t hash = hashName(e.at("name").get<std::string>());
             // The first clip with the right name decides; an event there must fall before
             // `frameCount`, so a 30-frame clip accepts event frames 0 to 29.
             for (const Animation& a : it->second) {
                 if (a.name.hash != clip) continue;
                 for (const auto& [frame, event] : a.events)
                     if (event.hash == hash) return frame < a.frameCount ? std::string() : "after the clip's end";
                 return "not in that clip";
             }
             return "no such clip";
         }},
        {"glyph",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             auto it = d.fonts.find(e.at("file"));
             if (it == d.fonts.end()) return "no such font";
             const unsigned code = e.at("code");
             // The code is range-checked before it indexes the glyph array.
             if (code >= Font::kGlyphCount) return "beyond the font";
             const Glyph& glyph = it->second.glyphs[code];
             return glyph.width > 0 && glyph.advance > 0 ? std::string() : "an empty glyph";
         }},
        {"textureRegion",
         [](const DataSet& d, const nlohmann::json& e) -> std::string {
             auto it = d.images.find(e.at("file"));
             if (it == d.images.end()) return "no such image";
             const TimImage& image = it->second;
             // A 4-bit image packs four texels into each 16-bit word, an 8-bit one two, so 64
             // words of a 4-bit image give a width of 256 texels.
             const int texelsPerWord = image.fourBit() ? 4 : 2;
             const int width = image.widthWords * texelsPerWord;
             const int x = e.at("rect").at(0), y = e.at("rect").at(1), w = e.at("rect").at(2), h = e.at("rect").at(3);
             if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > image.height)
                 return "outside the " + std::to_string(width) + "x" + std::to_string(image.height) + " image";
             // Texel `tx` sits in word `tx / texelsPerWord`, shifted by `(tx % texelsPerWord) *
             // bits`: in a 4-bit image texel 6 is in word 1 at shift 8, masked with 0xF. The
             // region passes as soon as one texel has a non-zero index, since index 0 is treated
             // as transparent.
             const int bits = 16 / texelsPerWord;
             for (int ty = y; ty < y + h; ++ty)
                 for (int tx = x; tx < x + w; ++tx) {
                     const uint16_t word = image.pixels[size_t(ty) * image.widthWords + tx / texelsPerWord];
                     if ((word >> ((tx % texelsPerWord) * bits)) & ((1u << bits) - 1)) return std::string();
                 }
             return "all transparent";
         }},
    };
    return checks;
}

// Every `names.json` below the demo sources, sorted so the tables are checked in a stable order.
std::vector<std::filesystem::path> nameTables() {
    std::vector<std::filesystem::path> tables;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sourceDir() / "tools/demo"))
        if (entry.path().filename() == "names.json") tables.push_back(entry.path());
    std::sort(tables.begin(), tables.end());
    return tables;
}

// Reverse lookup from a hash to the level id that hashes to it; empty when none does.
std::string levelIdOf(uint32_t hash) {
    for (const auto& [id, file] : kLevelFiles)
        if (hashName(id) == hash) return id;
    return {};
}

// Reports every load error rather than stopping at the first, then checks that each level's
// textures and models loaded and that its song is in the layout.
TEST(DemoGameData, EveryFileLoadsThroughTheGameReaders) {
    const DataSet& data = demoData();
    for (const auto& [name, error] : data.loadErrors) ADD_FAILURE() << name << ": " << error;
    for (const auto& [id, file] : kLevelFiles) {
        const Level* level = data.level(file);
        ASSERT_TRUE(level) << file << " is not in the data set";
        // What the game queues for the level when it switches to it.
        for (const HashedString& name : level->textureNames)
            EXPECT_TRUE(data.images.count(name.text.c_str())) << file << " uses texture " << name.text.c_str();
        for (const HashedString& name : level->modelNames)
            EXPECT_TRUE(data.models.count(name.text.c_str())) << file << " uses model " << name.text.c_str();
        EXPECT_TRUE(data.hostPaths.count(level->songName.c_str())) << file << " plays song " << level->songName.c_str();
    }
}

TEST(DemoGameData, EveryNameTheGameLooksUpResolves) {
    const DataSet& data = demoData();
    const auto tables = nameTables();
    // Fails when no tables are found, so the test cannot pass with nothing checked.
    ASSERT_FALSE(tables.empty());
    for (const auto& table : tables) {
        const nlohmann::json names = readJson(table);
        for (const nlohmann::json& entry : names.at("names")) {
            const std::string kind = entry.at("kind");
            // Face marks are checked against the texture the model is drawn
            // with, by the characters' own data test.
            if (kind == "face" || kind == "blinkFace") continue;
            auto check = nameChecks().find(kind);
            // A kind with no check is a failure rather than something skipped silently.
            if (check == nameChecks().end()) {
                ADD_FAILURE() << table << ": no check for names of kind " << kind;
                continue;
            }
            const std::string problem = check->second(data, entry);
            // The message names the table by its folder, the name (or glyph code when there is no
            // name), the file, and the entry's "why" text.
            EXPECT_EQ(problem, "") << table.parent_path().filename().string() << ": " << kind << " "
                                   << entry.value("name", entry.value("code", nlohmann::json()).dump()) << " in " << entry.value("file", std::string("the data set"))
                                   << " (" << entry.value("why", std::string()) << ")";
        }
    }
}

// A level-switch trigger's tag names the destination level, where the player arrives at the spawn
// tagged with the level left or at the default spawn; a door with a non-zero target names its
// arrival spawn outright, and doors without one are not checked.
TEST(DemoGameData, DoorsAndExitsLeadToSpawnsThatExist) {
    const DataSet& data = demoData();
    for (const auto& [id, file] : kLevelFiles) {
        const Level* level = data.level(file);
        if (!level) continue;
        for (const Trigger& trigger : level->triggers) {
            const std::string where = file + " trigger " + (trigger.tag.text ? trigger.tag.text : "?");
            if (trigger.type == Trigger::SwitchLevel) {
                // The player arrives at the spawn named after the level left, or the default one.
                const std::string destination = levelIdOf(trigger.tag.hash);
                ASSERT_FALSE(destination.empty()) << where << " names no level";
                const Level* next = data.level(kLevelFiles.at(destination));
                ASSERT_TRUE(next) << where;
                // `id` is the level being left, whose hash tags the arrival spawn.
                const bool arrival = findTag(next->spawners, hashName(id)) ||
                                     findTag(next->spawners, next->defaultSpawn.hash);
                EXPECT_TRUE(arrival) << where << ": " << destination << " has no spawn to arrive at";
            } else if (trigger.type == Trigger::Door && trigger.target.hash != 0) {
                const std::string destination = levelIdOf(trigger.tag.hash);
                ASSERT_FALSE(destination.empty()) << where << " names no level";
                const Level* next = data.level(kLevelFiles.at(destination));
                ASSERT_TRUE(next) << where;
                EXPECT_TRUE(findTag(next->spawners, trigger.target.hash))
                    << where << ": " << destination << " has no spawn " << trigger.target.hash;
            }
        }
        // Each level's own default spawn must exist too.
        EXPECT_TRUE(findTag(level->spawners, level->defaultSpawn.hash)) << file << ": the default spawn is missing";
    }
}

TEST(DemoGameData, NoSpawnStandsInAnExitThatSendsThePlayerStraightBack) {
    const DataSet& data = demoData();
    for (const auto& [id, file] : kLevelFiles) {
        const Level* level = data.level(file);
        if (!level) continue;
        // A spawn inside a level-switch trigger's volume would send the player away again as soon
        // as they arrived there.
        for (const Spawner& spawn : level->spawners)
            for (const Trigger& trigger : level->triggers)
                EXPECT_FALSE(trigger.type == Trigger::SwitchLevel && trigger.contains(spawn.position))
                    << file << ": spawn " << (spawn.tag.text ? spawn.tag.text : "?") << " stands in exit "
                    << (trigger.tag.text ? trigger.tag.text : "?");
    }
}

// Compares each file of a second build byte for byte with the same relative path in the shared
// first build.
TEST(DemoGameData, TheGeneratorWritesTheSameBytesEveryTime) {
    // A second build beside the one every other test reads.
    const std::filesystem::path& first = demoData().dir;
    const auto second = makeTempDir("demo-game-data-again");
    const auto written = datawriter::buildDataSet(sourceDir() / "tools/demo/manifest.json", second);
    for (const auto& path : written) {
        const auto relative = std::filesystem::relative(path, second);
        EXPECT_EQ(readBytes(path), readBytes(first / relative)) << relative;
    }
}

}  // namespace
