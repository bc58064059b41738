// The loaded level: the level model and everything placed in it, read from
// one .lvl file. Game code finds its records by tag through the lookups.
#pragma once

#include "BlockMesh.h"
#include "GridPartition.h"
#include <engine/core/HashedString.h>
#include "LevelRecords.h"
#include <engine/model/Model.h>
#include "StaticObject.h"
#include <engine/core/StringHash.h>

#include <EASTL/map.h>
#include <EASTL/string.h>
#include <EASTL/vector.h>

#include <cstddef>
#include <cstdint>

class VramManager;

class Level {
public:
    // "EDLf"
    static constexpr uint32_t kMagic = 0x664c4445;
    static constexpr uint32_t kManyModels = 10000;

    // The level's name, set by the game when it switches level; not in the file.
    StringHash id;
    eastl::vector<HashedString> textureNames;
    eastl::vector<HashedString> modelNames;
    eastl::vector<Collider> colliders;
    eastl::vector<Trigger> triggers;
    eastl::vector<LevelNpc> npcs;
    Model model;
    eastl::vector<StaticObject> staticObjects;
    // Tag hash -> index into staticObjects; the first entry of a tag stays.
    eastl::map<uint32_t, uint32_t> objectTags;
    eastl::vector<Spawner> spawners;
    StringHash defaultSpawn;
    eastl::vector<LevelPoint> points;
    eastl::vector<LevelCamera> cameras;
    eastl::vector<Light> lights;
    eastl::vector<BillboardType> billboardTypes;
    eastl::vector<Billboard> billboards;
    eastl::vector<LevelText> texts;
    eastl::vector<BlockMesh> blockMeshes;
    eastl::string songName;
    eastl::vector<GridPartition> gridPartitions;
    // A flat floor no character sinks below. The file does not hold one: it
    // lies far under every level unless the game sets it.
    static constexpr int32_t kNoFloorHeight = -40960000;
    int32_t floorHeight = kNoFloorHeight;

    Level() = default;
    Level(Level&& other) noexcept { takeContents(other); id = other.id; }
    // Replaces this level's contents by the source's and keeps the id the
    // caller set: the game names the level and then clears it by assigning an
    // empty Level.
    Level& operator=(Level&& other) noexcept;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Reads a whole level file into this (cleared) level. The file is checked
    // against its own size and every index against what it names; a file
    // that breaks its format, or does not start with the level magic, throws
    // and leaves the level as it was. `fileName` starts every error.
    void load(const uint8_t* data, size_t size, const char* fileName = "level");

    // Points the level model's faces and the billboard types at their placed
    // textures; once, after the level's textures are in video memory.
    void relocateTextures(const VramManager& vram);

    // Lookups by tag; `text` (may be null) only names the tag in the error a
    // lookup that finds nothing throws.
    StaticObject& getObjectByTag(uint32_t hash, const char* text);
    void showObject(uint32_t hash, const char* text);
    void hideObject(uint32_t hash, const char* text);
    void setColliderActive(uint32_t hash, const char* text, bool active);
    LevelPoint& getPointByTag(uint32_t hash, const char* text);
    Trigger& getTriggerByTag(uint32_t hash, const char* text);
    Light& getLightByTag(uint32_t hash, const char* text);

    // Lookups for names a level may lack (asked every frame, whatever the
    // level): null when there is none.
    StaticObject* findObjectByTag(uint32_t hash);
    Trigger* findTriggerByTag(uint32_t hash);

private:
    void takeContents(Level& other);
};
