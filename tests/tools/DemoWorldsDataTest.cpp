// The block world and the snow world load the way the game loads a level,
// and their layout holds together: every way out leads to a spawn, no spawn
// sends the player straight back out, and the player stands on ground at
// every place the game puts them.
#include <datawriter/DataSet.h>

#include <engine/loading/CDLoader.h>
#include <engine/math/Collision.h>
#include <engine/level/Level.h>
#include <engine/loading/SongSlot.h>
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The spawns of the house level that the worlds' exits name.
const std::vector<std::string> kHouseSpawns = {"FromBlockWorld", "FromSnowWorld"};

// Character geometry and ground reach of the movement code: the feet may be
// lifted onto ground up to the step height above them, and snap down onto
// ground a little below them.
constexpr int32_t kStepUp = 327;
constexpr int32_t kSnapDown = 41;
constexpr int32_t kWalkableNormalY = 2867;
constexpr int32_t kBlock = 512;

struct World {
    const char* file;
    const char* song;
    const char* music;                       // the script's music, played as a sound
    std::vector<const char*> scriptSounds;   // further sounds the script queues
    std::vector<const char*> scriptTextures; // textures the script adds to the level's list
};

const World kBlockWorld{"korum_bw.lvl", "music/korum_bw.eds", "sounds/kv_bw_music.vag", {"sounds/kv_toilet.vag"}, {}};
const World kSnowWorld{"korum_sw.lvl", "music/korum_sw.eds", "sounds/kv_sw_music.vag", {}, {"textures/korum_sw/tileset.tim"}};

std::filesystem::path builtDataSet() {
    static const std::filesystem::path dir = [] {
        const auto d = makeTempDir("demo-worlds");
        datawriter::buildDataSet(sourceDir() / "tools/demo/worlds/manifest.json", d);
        return d;
    }();
    return dir;
}

// One world loaded as the game loads it: the level file, then the sounds its
// script queues, then the level's textures and the script's, relocation once
// they are placed, and the song.
struct LoadedWorld {
    explicit LoadedWorld(const World& world) {
        WorkingFolder here(builtDataSet());
        loader.resourceCache = &cache;
        loader.vramManager = &vram;
        vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        eastl::function<void()> noContinuation;
        loader.loadLayout(noContinuation);

        auto queue = [&](const char* name, CDLoader::RequestKind kind, void* target = nullptr) {
            loader.queueRequest(LoadRequest{name, kind, target, {}, 255, false});
        };
        queue(world.file, CDLoader::RequestKind::Level, &level);
        loader.queueCallback([&] {
            loader.queueSound(world.music, strlen(world.music), &music);
            for (const char* sound : world.scriptSounds) loader.queueSound(sound, strlen(sound), &otherSound);
            for (const char* name : world.scriptTextures) level.textureNames.push_back(HashedString(name, strlen(name)));
            for (const HashedString& name : level.textureNames) queue(name.text.c_str(), CDLoader::RequestKind::Texture);
            loader.queueCallback([&] { level.relocateTextures(vram); });
            queue(level.songName.c_str(), CDLoader::RequestKind::Song, &song);
        });
        testing::internal::CaptureStdout();
        error = errorOf([&] { loader.processNextFileToLoad(); });
        printed = testing::internal::GetCapturedStdout();
    }

    CDLoader loader;
    ResourceCache cache;
    VramManager vram;
    Level level;
    SongSlot song;
    int32_t music = 0;
    int32_t otherSound = 0;
    std::string error;
    std::string printed;
};

const Spawner* findSpawn(const Level& level, uint32_t hash) {
    for (const Spawner& s : level.spawners)
        if (s.tag.hash == hash) return &s;
    return nullptr;
}
const Spawner* findSpawn(const Level& level, const char* tag) { return findSpawn(level, StringHash(tag).hash); }

psyqo::Vec3 vec(int32_t x, int32_t y, int32_t z) {
    psyqo::Vec3 v;
    v.x = Fixed::fromRaw(x), v.y = Fixed::fromRaw(y), v.z = Fixed::fromRaw(z);
    return v;
}

// Ground the movement code would put a character standing at p onto: a
// walkable face of a partitioned mesh found through its grid cell, or the top
// of a block, within step-up and snap reach of the feet.
bool standsOnGround(Level& level, const psyqo::Vec3& p) {
    for (StaticObject& object : level.staticObjects) {
        if (object.isBlockObject()) {
            const Aabb& b = object.worldBounds;
            if (p.x.raw() < b.min.x.raw() || p.x.raw() > b.max.x.raw() || p.z.raw() < b.min.z.raw() ||
                p.z.raw() > b.max.z.raw())
                continue;
            const psyqo::Vec3 o = toLocalSpace(p, object.position, object.yaw);
            for (const BlockFace& face : level.blockMeshes[object.blockMeshIndex].faces) {
                if (face.faceType != 0) continue;
                const ShortVector c0 = face.getCorner(0), c3 = face.getCorner(3);
                if (o.x.raw() < c3.x || o.x.raw() > c0.x || o.z.raw() < c3.z || o.z.raw() > c0.z) continue;
                const int32_t u = o.y.raw() - c0.y;
                if (u >= -kStepUp && u <= kSnapDown) return true;
            }
            continue;
        }
        const Mesh* mesh = object.part.mesh;
        if (!mesh || mesh->gridPartition < 0) continue;
        const GridPartition& grid = level.gridPartitions[size_t(mesh->gridPartition)];
        const psyqo::Vec3 o = toLocalSpace(p, object.position, object.yaw);
        const int32_t size = grid.cellSize.raw();
        const auto cell = grid.cells.find(GridPartition::cellKey(gridCellOf(o.x.raw(), size), gridCellOf(o.z.raw(), size)));
        if (cell == grid.cells.end()) continue;
        auto hits = [&](const ShortVector& a, const ShortVector& b, const ShortVector& c) {
            psyqo::Vec3 hit;
            Fixed t;
            if (!intersectSegmentTriangle(o, 0, -4096, 0, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z, hit, t))
                return false;
            return t.raw() >= -kStepUp && t.raw() <= kSnapDown;
        };
        for (uint16_t i = 0; i < cell->second.triangleCount; ++i) {
            const uint16_t face = grid.faceIndices[cell->second.triangleStart + i];
            if (mesh->normals[face].y <= kWalkableNormalY) continue;
            const ShortVector* v = &mesh->vertices[size_t(face) * 3];
            if (hits(v[0], v[1], v[2])) return true;
        }
        for (uint16_t i = 0; i < cell->second.quadCount; ++i) {
            const uint16_t face = grid.faceIndices[cell->second.quadStart + i];
            if (mesh->normals[size_t(mesh->texturedTriangleCount) + face].y <= kWalkableNormalY) continue;
            const ShortVector* q = &mesh->vertices[mesh->quadVertexStart(face)];
            if (hits(q[0], q[1], q[2]) || hits(q[1], q[3], q[2])) return true;
        }
    }
    return false;
}

TEST(DemoWorlds, EachWorldLoadsWithItsTexturesSoundsAndSong) {
    for (const World* world : {&kBlockWorld, &kSnowWorld}) {
        SCOPED_TRACE(world->file);
        LoadedWorld w(*world);
        ASSERT_EQ(w.error, "no error") << w.printed;
        EXPECT_EQ(w.printed.find("ERROR"), std::string::npos) << w.printed;
        EXPECT_EQ(w.printed.find("WARNING"), std::string::npos) << w.printed;
        EXPECT_EQ(w.level.songName, world->song);
        ASSERT_TRUE(takeBuiltSong(w.song, true));
        EXPECT_GT(w.song.module->get_duration_seconds(), 1.0);
        EXPECT_GT(w.music, 0);
        if (!world->scriptSounds.empty()) {
            EXPECT_GT(w.otherSound, 0);
        }
        EXPECT_EQ(w.cache.textures.size(), w.level.textureNames.size());
        size_t faces = 0;
        for (const Mesh& mesh : w.level.model.meshes) {
            for (const TexturedQuad& quad : mesh.texturedQuads) {
                const TextureInfo* texture = w.vram.findTexture(quad.textureId);
                ASSERT_NE(texture, nullptr) << "texture " << quad.textureId;
                EXPECT_EQ(quad.tpage & 0x1F, texture->tpage & 0x1F);
                ++faces;
            }
        }
        EXPECT_GT(faces, 100u);
        EXPECT_NE(findSpawn(w.level, "korum"), nullptr);
        EXPECT_EQ(w.level.defaultSpawn.hash, StringHash("korum").hash);
    }
}

// Where the scripts send the player: the exits to the house and the
// teleports inside the world, each by trigger or script to a named spawn (or,
// for the igloos' cutscenes, a named point).
struct Exit {
    const World* world;
    const char* trigger;  // empty: the script teleports without a trigger
    const char* level;
    const char* spawn;
    bool toPoint = false;
};
const Exit kExits[] = {
    {&kBlockWorld, "Nexus", "korum", "FromBlockWorld"},
    {&kSnowWorld, "Nexus", "korum", "FromSnowWorld"},
    {&kBlockWorld, "", "korum_bw", "MafuTeleportGood"},
    {&kBlockWorld, "", "korum_bw", "MafuTeleportPoint0"},
    {&kBlockWorld, "", "korum_bw", "MafuTeleportPoint4"},
    {&kBlockWorld, "", "korum_bw", "MafuAfterTeleportPoint0"},
    {&kBlockWorld, "", "korum_bw", "MafuAfterTeleportPoint4"},
    {&kSnowWorld, "IglooExit", "korum_sw", "IglooOutsideSpawn0", true},
    {&kSnowWorld, "IglooExit", "korum_sw", "IglooOutsideSpawn6", true},
    {&kSnowWorld, "IglooEnter3", "korum_sw", "IglooSpawn", true},
};

TEST(DemoWorlds, EveryWayOutLeadsToASpawn) {
    for (const Exit& exit : kExits) {
        SCOPED_TRACE(std::string(exit.world->file) + " " + exit.trigger + " -> " + exit.spawn);
        LoadedWorld w(*exit.world);
        ASSERT_EQ(w.error, "no error") << w.printed;
        Level& level = w.level;
        if (*exit.trigger) {
            const Trigger& trigger = level.getTriggerByTag(StringHash(exit.trigger).hash, exit.trigger);
            if (trigger.target.hash != 0) {
                EXPECT_EQ(trigger.target.hash, StringHash(exit.spawn).hash);
            }
        }
        if (std::string(exit.level) == "korum") {
            EXPECT_NE(std::find(kHouseSpawns.begin(), kHouseSpawns.end(), exit.spawn), kHouseSpawns.end());
        } else if (exit.toPoint) {
            EXPECT_NO_THROW(level.getPointByTag(StringHash(exit.spawn).hash, exit.spawn));
        } else {
            EXPECT_NE(findSpawn(level, exit.spawn), nullptr);
        }
    }
    // Doors and level-switch volumes the game follows by its own rules.
    for (const World* world : {&kBlockWorld, &kSnowWorld}) {
        LoadedWorld w(*world);
        Level& level = w.level;
        for (const Trigger& t : level.triggers) {
            if (t.type == Trigger::Door && t.target.hash != 0 && t.tag.hash != StringHash("korum").hash) {
                EXPECT_NE(findSpawn(level, t.target.hash), nullptr) << world->file;
            }
            EXPECT_NE(t.type, Trigger::SwitchLevel) << world->file << ": a volume that leaves the level by itself";
        }
    }
}

TEST(DemoWorlds, NoPlaceTheGameSpawnsAtSendsThePlayerStraightBack) {
    for (const World* world : {&kBlockWorld, &kSnowWorld}) {
        SCOPED_TRACE(world->file);
        LoadedWorld w(*world);
        ASSERT_EQ(w.error, "no error") << w.printed;
        Level& level = w.level;
        std::vector<std::pair<std::string, psyqo::Vec3>> places;
        for (const Spawner& s : level.spawners) places.emplace_back(StringHash::nameOf(s.tag.hash), s.position);
        // The igloo cutscene puts the player at a point instead of a spawn.
        if (world == &kSnowWorld)
            places.emplace_back("IglooSpawn", level.getPointByTag(StringHash("IglooSpawn").hash, "IglooSpawn").position);
        ASSERT_GT(places.size(), 1u);
        for (const auto& [name, position] : places) {
            for (const Trigger& t : level.triggers) {
                if (t.type != Trigger::EnterLeave && t.type != Trigger::SwitchLevel) continue;
                EXPECT_FALSE(t.contains(position)) << name << " lies in " << StringHash::nameOf(t.tag.hash);
            }
        }
    }
}

TEST(DemoWorlds, ThePlayerStandsOnGroundWhereverTheGamePutsThem) {
    for (const World* world : {&kBlockWorld, &kSnowWorld}) {
        SCOPED_TRACE(world->file);
        LoadedWorld w(*world);
        ASSERT_EQ(w.error, "no error") << w.printed;
        Level& level = w.level;
        std::vector<std::pair<std::string, psyqo::Vec3>> places;
        for (const Spawner& s : level.spawners) places.emplace_back(StringHash::nameOf(s.tag.hash), s.position);
        for (const LevelPoint& p : level.points) places.emplace_back(StringHash::nameOf(p.tag.hash), p.position);
        for (const LevelNpc& n : level.npcs) places.emplace_back(StringHash::nameOf(n.tag.hash), n.position);
        for (const auto& [name, position] : places)
            EXPECT_TRUE(standsOnGround(level, position)) << name << " at " << position.x.raw() << ", "
                                                         << position.y.raw() << ", " << position.z.raw();
    }
}

// The worlds wrap around: wherever the player walks inside the wrap box,
// and a step beyond it before the wrap takes them across, there is ground.
TEST(DemoWorlds, GroundCoversTheWholeWrapBox) {
    for (const World* world : {&kBlockWorld, &kSnowWorld}) {
        SCOPED_TRACE(world->file);
        LoadedWorld w(*world);
        ASSERT_EQ(w.error, "no error") << w.printed;
        Level& level = w.level;
        const psyqo::Vec3 lo = level.getPointByTag(StringHash("WarpMin").hash, "WarpMin").position;
        const psyqo::Vec3 hi = level.getPointByTag(StringHash("WarpMax").hash, "WarpMax").position;
        int missing = 0;
        for (int32_t z = lo.z.raw() - kBlock; z <= hi.z.raw() + kBlock; z += kBlock / 2)
            for (int32_t x = lo.x.raw() - kBlock; x <= hi.x.raw() + kBlock; x += kBlock / 2)
                if (!standsOnGround(level, vec(x, 0, z)) && ++missing < 5) ADD_FAILURE() << "no ground at " << x << ", " << z;
        EXPECT_EQ(missing, 0);
    }
}

}  // namespace
