/*
 * Loads an EDL level file. After the magic check, LevelReader reads every section in file order
 * into a fresh Level, checking each count against the bytes left and each index against what was
 * already read. The finished level is then moved into place. Order matters: static objects index
 * the model's meshes, object tags index the static objects, and block-object indices can be
 * checked only after the block meshes. takeContents and the move assignment hand over the parts
 * while keeping the static objects' mesh pointers valid.
 */
#include "Level.h"

#include <engine/core/ByteReader.h>

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace {
// These are the file bytes per record, passed to needRecords so an impossible count is rejected
// before any vector grows. For example, a collider is tag 4 + position 12 + angle 2 + two corners
// of 12 = 42.
constexpr size_t kStaticObjectSize = 32;
constexpr size_t kObjectTagSize = 8;
constexpr size_t kColliderSize = 42;
constexpr size_t kNpcSize = 22;
constexpr size_t kTriggerSize = 33;
constexpr size_t kSpawnSize = 18;
constexpr size_t kPointSize = 18;
constexpr size_t kCameraSize = 20;
constexpr size_t kLightSize = 24;
// A partition needs at least 16 bytes, four 4-byte fields, even with no cells or indices.
constexpr size_t kGridPartitionMinSize = 16;  // mesh, cell size, cell count, index count
constexpr size_t kGridCellSize = 12;
constexpr size_t kBillboardSize = 20;
// The minimum text record is a 12-byte position plus a length byte for an empty string.
constexpr size_t kTextMinSize = 13;
constexpr size_t kBlockMeshMinSize = 4;
// A face takes 10 bytes here, two fewer than sizeof(BlockFace), because spare is not stored.
constexpr size_t kBlockFaceSize = 10;

// The file keeps angles in 8192 steps per turn; the game in 2048.
Angle fileAngle(int16_t value) { return Angle(value >> 2); }

// The reader holds references to the byte reader and the target level. readAll must run once, and
// its section order is the file's order.
class LevelReader {
public:
    LevelReader(ByteReader& reader, Level& level) : r(reader), level(level) {}

    void readAll() {
        readNames("texture list", level.textureNames, "num used textures: %d\n");
        readNames("model list", level.modelNames, "num used models: %d\n", Level::kManyModels);
        r.section = "song name";
        // The length is a single byte, so a song name is at most 255 bytes.
        const uint8_t songLength = r.u8();
        const auto song = r.take(songLength);
        level.songName.assign(reinterpret_cast<const char*>(song.data()), song.size());
        // The model is read before the static objects because they point at its meshes.
        level.model.read(r);
        readStaticObjects();
        readObjectTags();
        readRecords("colliders", "num colliders: %d\n", kColliderSize, level.colliders, [this](Collider& c) {
            c.tag = tag();
            c.position = vector();
            c.angle = fileAngle(r.i16());
            c.boxMin = vector();
            c.boxMax = vector();
        });
        readRecords("npcs", "num npcs: %d\n", kNpcSize, level.npcs, [this](LevelNpc& npc) {
            npc.tag = tag();
            npc.type = tag();
            npc.position = vector();
            npc.yaw = fileAngle(r.i16());
        });
        readRecords("triggers", "num triggers: %d\n", kTriggerSize, level.triggers, [this](Trigger& t) {
            t.type = r.u8() & Trigger::kTypeMask;
            t.tag = tag();
            t.target = tag();
            t.boxMin = vector();
            t.boxMax = vector();
        });
        readRecords("spawns", "num spawns: %d\n", kSpawnSize, level.spawners, [this](Spawner& s) {
            s.tag = tag();
            s.position = vector();
            s.angle = fileAngle(r.i16());
        });
        r.section = "default spawn";
        // This is a single tag between the spawn records and the points.
        level.defaultSpawn = tag();
        readRecords("points", "num points: %d\n", kPointSize, level.points, [this](LevelPoint& p) {
            p.tag = tag();
            p.position = vector();
            p.angle = fileAngle(r.i16());
        });
        readRecords("cameras", "num cameras: %d\n", kCameraSize, level.cameras, [this](LevelCamera& c) {
            c.tag = tag();
            c.transform.position = vector();
            // The file keeps yaw before pitch.
            c.transform.rotation[1] = fileAngle(r.i16());
            c.transform.rotation[0] = fileAngle(r.i16());
        });
        readRecords("lights", "num lights: %d\n", kLightSize, level.lights, [this](Light& l) {
            l.tag = tag();
            l.position = vector();
            // The light size is stored as a raw fixed-point value.
            l.size = Fixed::fromRaw(r.i32());
            l.color = r.u32();
        });
        readGridPartitions();
        readBillboardTypes();
        readBillboards();
        readTexts();
        readBlockMeshes();
        checkBlockObjects();
    }

private:
    ByteReader& r;
    Level& level;

    StringHash tag() { return StringHash(r.u32()); }
    psyqo::Vec3 vector() {
        const int32_t x = r.i32(), y = r.i32(), z = r.i32();
        return psyqo::Vec3::fromRaw(x, y, z);
    }

    // The section name is set first so any failure inside names this part of the file.
    uint32_t count(const char* section, const char* message, size_t minRecordSize) {
        r.section = section;
        const uint32_t n = r.u32();
        std::printf(message, int(n));
        r.needRecords(n, minRecordSize);
        return n;
    }
    // A negative count goes through nonNegativeCount before needRecords sees it.
    uint32_t signedCount(const char* section, const char* message, size_t minRecordSize) {
        r.section = section;
        const int32_t n = r.i32();
        std::printf(message, n);
        const uint32_t checked = r.nonNegativeCount(n, section);
        r.needRecords(checked, minRecordSize);
        return checked;
    }

    template <class Record, class Read>
    void readRecords(const char* section, const char* message, size_t size, eastl::vector<Record>& out, Read read) {
        const uint32_t n = count(section, message, size);
        // resize default-constructs the records, then each one is filled in file order.
        out.resize(n);
        for (Record& record : out) read(record);
    }

    void readNames(const char* section, eastl::vector<HashedString>& out, const char* message,
                   uint32_t warnAbove = UINT32_MAX) {
        r.section = section;
        // Name lists have 16-bit counts, unlike the 32-bit counts of the record sections.
        const uint16_t n = r.u16();
        std::printf(message, int(n));
        // An excessive count only prints a warning; reading continues.
        if (n > warnAbove) std::printf("corrupted file, too many models: %d\n", int(n));
        // Each name takes at least its length byte, hence a minimum of 1.
        r.needRecords(n, 1);
        out.reserve(n);
        for (uint16_t i = 0; i < n; ++i) {
            const uint8_t length = r.u8();
            const auto name = r.take(length);
            out.emplace_back(reinterpret_cast<const char*>(name.data()), name.size());
        }
    }

    void readStaticObjects() {
        const uint32_t n = count("static objects", "num static objects: %d\n", kStaticObjectSize);
        level.staticObjects.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            StaticObject& object = level.staticObjects[i];
            object.position = vector();
            object.flags = r.u32();
            const uint16_t index = r.u16();
            // The flags decide whether the index names a block mesh or a model mesh. Block meshes
            // are read later, so their indices cannot be checked yet.
            if (object.isBlockObject()) {
                object.blockMeshIndex = index;  // checked once the block meshes are read
            } else {
                if (index >= level.model.meshes.size())
                    r.fail(fmt::format("static object {}: mesh {} out of range (level model has {} meshes)", i,
                                       index, level.model.meshes.size()));
                // The part points at the model's mesh rather than owning a copy, which is why
                // takeContents must keep the meshes' storage.
                object.part.setSharedMesh(&level.model.meshes[index]);
                object.part.vertexCopy.clear();
                object.part.enabled = true;
                object.part.semiTransparent = false;
            }
            object.yaw = fileAngle(r.i16());
            // Six raw values: the minimum corner, then the maximum.
            int16_t bounds[6];
            for (int16_t& b : bounds) b = r.i16();
            object.localBounds = Aabb{psyqo::Vec3::fromRaw(bounds[0], bounds[1], bounds[2]),
                                      psyqo::Vec3::fromRaw(bounds[3], bounds[4], bounds[5])};
            object.boundsValid = true;
            // The record holds no pitch, so object.pitch keeps its constructed value.
            Matrix33::fromAngles(object.rotation, object.yaw, object.pitch);
            // This runs last because world bounds depend on position, rotation and the local box
            // set above.
            object.updateWorldBounds();
        }
    }

    void readObjectTags() {
        const uint32_t n = count("object tags", "num static objects tags: %d\n", kObjectTagSize);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t hash = r.u32();
            const uint32_t index = r.u32();
            if (index >= level.staticObjects.size())
                r.fail(fmt::format("object tag {}: static object {} out of range ({} static objects)", i, index,
                                   level.staticObjects.size()));
            level.objectTags.emplace(hash, index);
        }
    }

    void readGridPartitions() {
        const uint32_t n = signedCount("grid partitions", "num grid partitions: %d\n", kGridPartitionMinSize);
        level.gridPartitions.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            GridPartition partition;
            partition.meshIndex = r.u32();
            if (partition.meshIndex >= level.model.meshes.size())
                r.fail(fmt::format("grid partition {}: mesh {} out of range (level model has {} meshes)", i,
                                   partition.meshIndex, level.model.meshes.size()));
            // The cell size is a raw fixed-point value.
            const int32_t cellSize = r.i32();
            // Collision divides by it.
            if (cellSize <= 0) r.fail(fmt::format("grid partition {}: cell size {} is not positive", i, cellSize));
            partition.cellSize = Fixed::fromRaw(cellSize);
            const uint32_t cellCount = r.nonNegativeCount(r.i32(), "grid cells");
            r.needRecords(cellCount, kGridCellSize);
            for (uint32_t c = 0; c < cellCount; ++c) {
                const int32_t key = r.i32();
                GridCell cell;
                cell.triangleStart = r.u16();
                cell.triangleCount = r.u16();
                cell.quadStart = r.u16();
                cell.quadCount = r.u16();
                // With eastl::map, a repeated key keeps the first cell and drops the later one.
                partition.cells.emplace(key, cell);
            }
            const uint32_t indexCount = r.nonNegativeCount(r.i32(), "grid face indices");
            // Face indices are 16-bit values, checked against the mesh by checkCells.
            r.readVector(partition.faceIndices, indexCount);
            // Cells are checked before the partition is stored or linked to its mesh.
            checkCells(i, partition);
            // The section is reset so the next partition's errors are named correctly.
            r.section = "grid partitions";
            // The mesh records its partition's position, which is the vector's size before
            // push_back; the first partition gets 0.
            level.model.meshes[partition.meshIndex].gridPartition = int32_t(level.gridPartitions.size());
            level.gridPartitions.push_back(std::move(partition));
        }
    }

    // Each cell's ranges must lie in the index list, and name faces the mesh has.
    void checkCells(uint32_t partitionIndex, const GridPartition& partition) {
        const Mesh& mesh = level.model.meshes[partition.meshIndex];
        auto checkRange = [&](int32_t key, uint16_t start, uint16_t n, int32_t faceCount, const char* faces) {
            // Each range [start, start + n) must fit in the list. For example, start 8 with n 4
            // needs at least 12 indices.
            if (size_t(start) + n > partition.faceIndices.size())
                r.fail(fmt::format("grid partition {}: cell {:#x} lists {} {} from index {}, past the {} indices",
                                   partitionIndex, uint32_t(key), n, faces, start, partition.faceIndices.size()));
            for (size_t k = start; k < size_t(start) + n; ++k) {
                if (partition.faceIndices[k] >= faceCount)
                    r.fail(fmt::format("grid partition {}: cell {:#x} names {} {}, out of range (mesh {} has {})",
                                       partitionIndex, uint32_t(key), faces, partition.faceIndices[k],
                                       partition.meshIndex, faceCount));
            }
        };
        for (const auto& [key, cell] : partition.cells) {
            // Triangle ranges are checked against the mesh's textured triangles, and quad ranges
            // against its textured quads.
            checkRange(key, cell.triangleStart, cell.triangleCount, mesh.texturedTriangleCount, "triangles");
            checkRange(key, cell.quadStart, cell.quadCount, mesh.texturedQuadCount, "quads");
        }
    }

    void readBillboardTypes() {
        // Types are read as raw structs, so the minimum record size is their in-memory size.
        const uint32_t n = signedCount("billboard types", "num billboard types: %d\n", sizeof(BillboardType));
        r.readVector(level.billboardTypes, n);
    }

    void readBillboards() {
        const uint32_t n = signedCount("billboards", "num billboards: %d\n", kBillboardSize);
        level.billboards.resize(n);
        for (uint32_t i = 0; i < n; ++i) {
            Billboard& billboard = level.billboards[i];
            // Only the low 16 bits of the 32-bit field are kept, and the range check applies to
            // that value.
            billboard.typeIndex = uint16_t(r.u32());
            if (billboard.typeIndex >= level.billboardTypes.size())
                r.fail(fmt::format("billboard {}: type {} out of range ({} billboard types)", i,
                                   billboard.typeIndex, level.billboardTypes.size()));
            billboard.position = vector();
            // Width and height are 16-bit raw fixed-point values.
            billboard.width = Fixed::fromRaw(r.i16());
            billboard.height = Fixed::fromRaw(r.i16());
        }
    }

    void readTexts() {
        const uint32_t n = signedCount("texts", "num texts: %d\n", kTextMinSize);
        level.texts.resize(n);
        for (LevelText& text : level.texts) {
            text.position = vector();
            const uint8_t length = r.u8();
            const auto bytes = r.take(length);
            text.text.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
    }

    void readBlockMeshes() {
        const uint32_t n = count("block meshes", "num block meshes: %d\n", kBlockMeshMinSize);
        level.blockMeshes.resize(n);
        for (BlockMesh& blockMesh : level.blockMeshes) {
            // Each block mesh carries its own face count, checked against the bytes left before
            // resizing.
            const uint32_t faceCount = r.u32();
            r.needRecords(faceCount, kBlockFaceSize);
            blockMesh.faces.resize(faceCount);
            // spare is not in the file and keeps its default of 0.
            for (BlockFace& face : blockMesh.faces) {
                face.x = r.i16();
                face.y = r.i16();
                face.z = r.i16();
                face.r = r.u8();
                face.g = r.u8();
                face.b = r.u8();
                face.faceType = r.u8();
            }
        }
    }

    void checkBlockObjects() {
        for (size_t i = 0; i < level.staticObjects.size(); ++i) {
            const StaticObject& object = level.staticObjects[i];
            // This completes the check deferred while the static objects were read.
            if (object.isBlockObject() && object.blockMeshIndex >= level.blockMeshes.size())
                r.fail(fmt::format("static object {}: block mesh {} out of range ({} block meshes)", i,
                                   object.blockMeshIndex, level.blockMeshes.size()));
        }
    }
};
}  // namespace

// Every part is moved or copied across. The model is handed over member by member: meshes, joints
// and flag.
void Level::takeContents(Level& other) {
    textureNames = std::move(other.textureNames);
    modelNames = std::move(other.modelNames);
    colliders = std::move(other.colliders);
    triggers = std::move(other.triggers);
    npcs = std::move(other.npcs);
    // Static objects point into the model's meshes; moving the vectors keeps
    // their storage, so the pointers stay valid.
    model.meshes = std::move(other.model.meshes);
    model.joints = std::move(other.model.joints);
    model.flag = other.model.flag;
    staticObjects = std::move(other.staticObjects);
    objectTags = std::move(other.objectTags);
    spawners = std::move(other.spawners);
    defaultSpawn = other.defaultSpawn;
    points = std::move(other.points);
    cameras = std::move(other.cameras);
    lights = std::move(other.lights);
    billboardTypes = std::move(other.billboardTypes);
    billboards = std::move(other.billboards);
    texts = std::move(other.texts);
    blockMeshes = std::move(other.blockMeshes);
    songName = std::move(other.songName);
    gridPartitions = std::move(other.gridPartitions);
    floorHeight = other.floorHeight;
}

Level& Level::operator=(Level&& other) noexcept {
    // Without this guard, a self-move would clear staticObjects and then move each vector into
    // itself.
    if (this == &other) return *this;
    // The records pointing into the model go before the model.
    staticObjects.clear();
    // Static objects are already cleared at this point, so no record points at the old meshes
    // while they are replaced.
    takeContents(other);
    return *this;
}

void Level::load(const uint8_t* data, size_t size, const char* fileName) {
    std::printf("[ALLOC] heap before Level::load: %d\n", 0);
    ByteReader reader(data, size, fileName);
    reader.section = "level header";
    const uint32_t magic = reader.u32();
    if (magic != kMagic) {
        std::printf("Not a EDL file, got magic: 0x%08X\n", magic);
        // The magic is also printed because the failure only carries it in its message.
        reader.fail(fmt::format("Not a EDL file, got magic: 0x{:08X}", magic));
    }

    // Read into a level of its own so that a rejected file changes nothing.
    Level loaded;
    // If any section fails, the exception leaves this level untouched, since only loaded was
    // written.
    LevelReader(reader, loaded).readAll();
    // Trailing bytes only cause a warning; the level is still accepted.
    if (!reader.atEnd()) std::printf("[WARNING] didn't read level until EOF!\n");
    *this = std::move(loaded);
    std::printf("[ALLOC] heap after Level::load: %d\n", 0);
}
