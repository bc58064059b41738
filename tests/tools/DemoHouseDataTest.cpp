// The house level of the demo data set: it loads through the loader queue
// the way the game loads a level, its doors lead somewhere, nobody arrives
// inside a door, and everywhere the player is put there is floor underfoot.
#include <datawriter/DataSet.h>

#include <engine/loading/CDLoader.h>
#include <engine/math/Collision.h>
#include <engine/level/Level.h>
#include <engine/loading/SongSlot.h>
#include <engine/math/Trigonometry.h>
#include <engine/vram/VramManager.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sounds the house script queues for itself when the level loads.
constexpr const char* kScriptSounds[] = {"sounds/kv_kalimba.vag", "sounds/kv_tv_on.vag",
                                         "sounds/kv_zibo_instr_music.vag", "sounds/kv_zibo_console.vag"};

// The player's collision and interaction spheres, as the game sets them up.
constexpr int32_t kSphereRadius = 248;
constexpr int32_t kSphereHeight = 248;
constexpr int32_t kReachAhead = 256;
// Faces whose normal points up more steeply than this carry characters.
constexpr int16_t kGroundNormalY = 2867;
// The spawn of each world that its door in the house leads to, named after
// the house as the worlds name their arrivals.
constexpr StringHash kWorldArrival = "korum"_sh;

struct LoadedHouse {
    CDLoader loader;
    ResourceCache cache;
    VramManager vram;
    Level level;
    SongSlot song;
    int32_t sounds[std::size(kScriptSounds)] = {};
    std::string error;
    std::string printed;
};

LoadedHouse& house() {
    static LoadedHouse* loaded = [] {
        auto* h = new LoadedHouse;
        const auto dir = makeTempDir("demo-house");
        datawriter::buildDataSet(sourceDir() / "tools/demo/house/manifest.json", dir);
        WorkingFolder here(dir);
        h->vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        h->loader.resourceCache = &h->cache;
        h->loader.vramManager = &h->vram;
        eastl::function<void()> noContinuation;
        h->loader.loadLayout(noContinuation);

        auto queue = [h](const char* name, CDLoader::RequestKind kind, void* target = nullptr) {
            h->loader.queueRequest(CDLoader::LoadRequest{name, kind, target, {}, 255, false});
        };
        queue("korum.lvl", CDLoader::RequestKind::Level, &h->level);
        h->loader.queueCallback([h, queue] {
            for (size_t i = 0; i < std::size(kScriptSounds); ++i)
                h->loader.queueSound(kScriptSounds[i], strlen(kScriptSounds[i]), &h->sounds[i]);
            for (const HashedString& name : h->level.textureNames)
                queue(name.text.c_str(), CDLoader::RequestKind::Texture);
            for (const HashedString& name : h->level.modelNames) queue(name.text.c_str(), CDLoader::RequestKind::Model);
            queue(h->level.songName.c_str(), CDLoader::RequestKind::Song, &h->song);
            h->loader.queueCallback([h] { h->level.relocateTextures(h->vram); });
        });
        testing::internal::CaptureStdout();
        h->error = errorOf([h] { h->loader.processNextFileToLoad(); });
        h->printed = testing::internal::GetCapturedStdout();
        return h;
    }();
    return *loaded;
}

psyqo::Vec3 at(int32_t x, int32_t y, int32_t z) { return {Fixed::fromRaw(x), Fixed::fromRaw(y), Fixed::fromRaw(z)}; }

// The sphere the player reaches with when standing at p facing yaw.
Sphere reachOf(const psyqo::Vec3& p, Angle yaw) {
    const int32_t ahead = kReachAhead;
    return {at(p.x.raw() + ahead * fixedSin(yaw) / 4096, p.y.raw() + kSphereHeight,
               p.z.raw() + ahead * fixedCos(yaw) / 4096),
            Fixed::fromRaw(kSphereRadius)};
}

const Spawner* spawnOf(const Level& level, uint32_t hash) {
    for (const Spawner& s : level.spawners)
        if (s.tag.hash == hash) return &s;
    return nullptr;
}

// Whether a grid partition lists an upward face under p (within a step of its height).
bool standsOnFloor(const Level& level, const psyqo::Vec3& p) {
    for (const StaticObject& object : level.staticObjects) {
        if (object.isBlockObject() || !object.part.mesh || object.part.mesh->gridPartition < 0) continue;
        const Mesh& mesh = *object.part.mesh;
        const GridPartition& grid = level.gridPartitions[size_t(mesh.gridPartition)];
        const psyqo::Vec3 local = toLocalSpace(p, object.position, object.yaw);
        const auto cell = grid.cells.find(int32_t(local.divideXZ(grid.cellSize)));
        if (cell == grid.cells.end()) continue;
        for (uint32_t i = cell->second.quadStart; i < uint32_t(cell->second.quadStart) + cell->second.quadCount; ++i) {
            const uint16_t face = grid.faceIndices[i];
            if (mesh.normals.empty() || mesh.normals[mesh.texturedTriangles.size() + face].y <= kGroundNormalY) continue;
            const ShortVector* q = &mesh.vertices[mesh.quadVertexStart(face)];
            int32_t minX = q[0].x, maxX = q[0].x, minZ = q[0].z, maxZ = q[0].z;
            for (int c = 1; c < 4; ++c) {
                minX = std::min<int32_t>(minX, q[c].x), maxX = std::max<int32_t>(maxX, q[c].x);
                minZ = std::min<int32_t>(minZ, q[c].z), maxZ = std::max<int32_t>(maxZ, q[c].z);
            }
            const int32_t x = local.x.raw(), z = local.z.raw();
            if (minX <= x && x <= maxX && minZ <= z && z <= maxZ && std::abs(local.y.raw() - q[0].y) < 410) return true;
        }
    }
    return false;
}

TEST(DemoHouseData, LoadsThroughTheQueueWithItsTexturesSongAndScriptSounds) {
    LoadedHouse& h = house();
    ASSERT_EQ(h.error, "no error") << h.printed;
    EXPECT_EQ(h.printed.find("ERROR"), std::string::npos) << h.printed;
    EXPECT_EQ(h.printed.find("WARNING"), std::string::npos) << h.printed;
    EXPECT_EQ(h.cache.textures.size(), h.level.textureNames.size());
    ASSERT_TRUE(takeBuiltSong(h.song, true));
    EXPECT_GT(h.song.module->get_duration_seconds(), 10.0);
    for (size_t i = 0; i < std::size(kScriptSounds); ++i) EXPECT_GT(h.sounds[i], 0) << kScriptSounds[i];
    ASSERT_NE(spawnOf(h.level, h.level.defaultSpawn.hash), nullptr);

    // Every face lies on the page of a placed texture.
    for (const Mesh& mesh : h.level.model.meshes)
        for (const TexturedQuad& quad : mesh.texturedQuads) {
            const TextureInfo* texture = h.vram.findTexture(quad.textureId);
            ASSERT_NE(texture, nullptr) << quad.textureId;
            EXPECT_EQ(quad.tpage & 0x1F, texture->tpage & 0x1F);
        }
}

TEST(DemoHouseData, TheTvPictureQuadsAreTheOnlyScrollingOnes) {
    Level& level = house().level;
    const StaticObject& screen = level.getObjectByTag("TVScreen"_sh.hash, "TVScreen");
    ASSERT_NE(screen.part.mesh, nullptr);
    ASSERT_FALSE(screen.part.mesh->texturedQuads.empty());
    for (const TexturedQuad& quad : screen.part.mesh->texturedQuads) EXPECT_EQ(quad.scroll, TexturedQuad::kScrolls);
    for (const StaticObject& object : level.staticObjects) {
        if (&object == &screen || !object.part.mesh) continue;
        for (const TexturedQuad& quad : object.part.mesh->texturedQuads) EXPECT_NE(quad.scroll, TexturedQuad::kScrolls);
    }
}

// Where each door of the house leads: a spawn of the house, or the arrival
// spawn of the world behind it.
struct DoorCase {
    const char* trigger;
    const char* houseSpawn;  // null: the door leaves the house
};
constexpr DoorCase kDoors[] = {
    {"Bedroom", "Bedroom"},
    {"Nexus", "Nexus"},
    {"korum_bw", nullptr},
    {"korum_sw", nullptr},
};

TEST(DemoHouseData, EveryDoorLeadsToASpawn) {
    Level& level = house().level;
    size_t doors = 0;
    for (const Trigger& t : level.triggers) doors += t.type == Trigger::Door || t.type == Trigger::SwitchLevel;
    EXPECT_EQ(doors, std::size(kDoors));
    for (const DoorCase& c : kDoors) {
        SCOPED_TRACE(c.trigger);
        const Trigger& door = level.getTriggerByTag(hashName(c.trigger), c.trigger);
        EXPECT_EQ(door.type, Trigger::Door);
        if (c.houseSpawn) {
            // The game's own door rule: no target, the spawn of the door's tag.
            EXPECT_EQ(door.target.hash, 0u);
            EXPECT_NE(spawnOf(level, hashName(c.houseSpawn)), nullptr);
        } else {
            EXPECT_EQ(door.target.hash, kWorldArrival.hash);
        }
    }
}

TEST(DemoHouseData, NoSpawnLiesInADoorOrWithinReachOfOne) {
    const Level& level = house().level;
    for (const Spawner& s : level.spawners) {
        const Sphere reach = reachOf(s.position, s.angle);
        for (const Trigger& t : level.triggers) {
            if (t.type == Trigger::EnterLeave) continue;
            EXPECT_FALSE(t.contains(s.position)) << "spawn " << StringHash::nameOf(s.tag.hash);
            EXPECT_FALSE(sphereIntersectsBox(reach, {t.boxMin, t.boxMax}))
                << "spawn " << StringHash::nameOf(s.tag.hash) << " reaches " << StringHash::nameOf(t.tag.hash);
        }
    }
}

TEST(DemoHouseData, EverySpawnIsOnTheFloorInsideARoom) {
    const Level& level = house().level;
    ASSERT_FALSE(level.spawners.empty());
    for (const Spawner& s : level.spawners) {
        EXPECT_TRUE(standsOnFloor(level, s.position)) << StringHash::nameOf(s.tag.hash);
        bool inRoom = false;
        for (const Trigger& t : level.triggers) inRoom |= t.type == Trigger::EnterLeave && t.contains(s.position);
        EXPECT_TRUE(inRoom) << StringHash::nameOf(s.tag.hash) << " gets no room ambience";
    }
}

// Places the cutscenes put the player with collision on, or walk the player to.
struct StandCase {
    const char* what;
    int32_t x, y, z;
};
constexpr StandCase kStands[] = {
    {"desk seat", 1130, 0, -38040},
    {"chair ride's end", 1130, 0, -37958},
    {"in front of the TV", -1208, 0, -37596},
    {"before the TV to turn it on", -1052, 0, -37449},
    {"playing the console", -1022, 0, -37173},
    {"back from the kalimba", -968, 0, -37587},
};

TEST(DemoHouseData, CutscenePlacesAndPointsAreOnTheFloor) {
    const Level& level = house().level;
    for (const StandCase& c : kStands) EXPECT_TRUE(standsOnFloor(level, at(c.x, c.y, c.z))) << c.what;
    for (const char* tag : {"StartBedCutscene", "GoToBed", "HideSefaBed", "GetOutOfBedStart", "GetOutOfBedEnd",
                            "BalconySleep"}) {
        const LevelPoint& p = const_cast<Level&>(level).getPointByTag(hashName(tag), tag);
        EXPECT_TRUE(standsOnFloor(level, p.position)) << tag;
    }
}

}  // namespace
