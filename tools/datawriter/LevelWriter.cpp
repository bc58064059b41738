/*
 * Serialises a whole level description into one binary file. It writes a magic word, the texture
 * and model name lists, the song name and the level model (through writeModel), then fixed
 * sections for objects, tags, colliders, NPCs, triggers, spawns, points, cameras, lights, grid
 * partitions, billboards, texts and block meshes. Each section is a count followed by fixed-layout
 * records. The order of writes is the file format, so a reader must consume fields in exactly this
 * sequence and width. Grid partitions flagged automatic are rebuilt from the model's meshes while
 * writing.
 */
#include "DataWriter.h"

#include <stdexcept>

namespace datawriter {

namespace {
// Writes every component of the Position as a signed 32-bit value, in array order.
void position(ByteWriter& out, const Position& p) {
    for (int32_t v : p) out.i32(v);
}

// Name lists carry a 16-bit count, then each name as shortString writes it.
void names(ByteWriter& out, const std::vector<std::string>& list) {
    out.u16(uint16_t(list.size()));
    for (const std::string& name : list) out.shortString(name);
}

// Spawns and points share this layout: a 32-bit count, then tag, position and 16-bit angle per
// entry.
void taggedPoints(ByteWriter& out, const std::vector<TaggedPointDesc>& list) {
    out.u32(uint32_t(list.size()));
    for (const TaggedPointDesc& p : list) {
        out.u32(p.tag);
        position(out, p.position);
        out.i16(p.angle);
    }
}
}  // namespace

WrittenFile writeLevel(const LevelDesc& level) {
    ByteWriter out;
    out.mark("magic");
    out.u32(0x664c4445);  // "EDLf"
    out.mark("texture list");
    names(out, level.textures);
    out.mark("model list");
    names(out, level.models);
    out.mark("song name");
    out.shortString(level.song);
    // The level model is embedded here, so its bytes sit between the song name and the static
    // objects.
    writeModel(out, level.model);

    out.mark("static objects");
    out.u32(uint32_t(level.staticObjects.size()));
    for (const StaticObjectDesc& o : level.staticObjects) {
        position(out, o.position);
        out.u32(o.flags);
        out.u16(o.mesh);
        out.i16(o.yaw);
        // Every bounds value is written as a signed 16-bit value after the yaw.
        for (int16_t b : o.bounds) out.i16(b);
    }
    out.mark("object tags");
    out.u32(uint32_t(level.objectTags.size()));
    for (const ObjectTagDesc& t : level.objectTags) {
        out.u32(t.tag);
        out.u32(t.object);
    }
    out.mark("colliders");
    out.u32(uint32_t(level.colliders.size()));
    for (const ColliderDesc& c : level.colliders) {
        out.u32(c.tag);
        position(out, c.position);
        out.i16(c.angle);
        position(out, c.min);
        position(out, c.max);
    }
    out.mark("npcs");
    out.u32(uint32_t(level.npcs.size()));
    for (const NpcDesc& n : level.npcs) {
        out.u32(n.tag);
        out.u32(n.type);
        position(out, n.position);
        out.i16(n.yaw);
    }
    out.mark("triggers");
    out.u32(uint32_t(level.triggers.size()));
    for (const TriggerDesc& t : level.triggers) {
        out.u8(t.type);
        out.u32(t.tag);
        out.u32(t.target);
        position(out, t.min);
        position(out, t.max);
    }
    out.mark("spawns");
    taggedPoints(out, level.spawns);
    out.mark("default spawn");
    // defaultSpawn is written as a plain 32-bit value; nothing here checks it against the spawn
    // list.
    out.u32(level.defaultSpawn);
    out.mark("points");
    taggedPoints(out, level.points);
    out.mark("cameras");
    out.u32(uint32_t(level.cameras.size()));
    for (const CameraDesc& c : level.cameras) {
        out.u32(c.tag);
        position(out, c.position);
        out.i16(c.angles[0]);
        out.i16(c.angles[1]);
    }
    out.mark("lights");
    out.u32(uint32_t(level.lights.size()));
    for (const LightDesc& l : level.lights) {
        out.u32(l.tag);
        position(out, l.position);
        out.i32(l.size);
        out.u32(l.color);
    }
    out.mark("grid partitions");
    // Unlike most sections, the partition, billboard and text counts are written as signed 32-bit
    // values.
    out.i32(int32_t(level.gridPartitions.size()));
    // The partition is taken by value, so rebuilding an automatic one fills the copy and leaves
    // the level description unchanged.
    for (GridPartitionDesc partition : level.gridPartitions) {
        if (partition.automatic) {
            // The mesh index must name a mesh of the embedded level model, because that mesh's
            // faces are what the cells index.
            if (partition.mesh >= level.model.meshes.size())
                throw std::invalid_argument("grid partition of a mesh the level model lacks");
            buildGridPartition(level.model.meshes[partition.mesh], partition);
        }
        out.u32(partition.mesh);
        out.i32(partition.cellSize);
        out.i32(int32_t(partition.cells.size()));
        for (const GridCellDesc& cell : partition.cells) {
            out.i32(cell.key);
            out.u16(cell.triangleStart);
            out.u16(cell.triangleCount);
            out.u16(cell.quadStart);
            out.u16(cell.quadCount);
        }
        // Each partition ends with its flattened index array, which the cells' start and count
        // fields point into.
        out.i32(int32_t(partition.faceIndices.size()));
        for (uint16_t index : partition.faceIndices) out.u16(index);
    }
    out.mark("billboard types");
    out.i32(int32_t(level.billboardTypes.size()));
    for (const BillboardTypeDesc& t : level.billboardTypes) {
        out.u16(t.tpage);
        out.u16(t.clut);
        out.u16(t.textureId);
        out.u16(t.flags);
        out.u8(t.u0);
        out.u8(t.v0);
        out.u8(t.u1);
        out.u8(t.v1);
    }
    out.mark("billboards");
    out.i32(int32_t(level.billboards.size()));
    for (const BillboardDesc& b : level.billboards) {
        out.u32(b.type);
        position(out, b.position);
        out.i16(b.width);
        out.i16(b.height);
    }
    out.mark("texts");
    out.i32(int32_t(level.texts.size()));
    for (const TextDesc& t : level.texts) {
        position(out, t.position);
        out.shortString(t.text);
    }
    out.mark("block meshes");
    out.u32(uint32_t(level.blockMeshes.size()));
    // Each block mesh is its own list: a face count, then 10 bytes per face. Those are three
    // 16-bit coordinates, three colour bytes and a face type byte.
    for (const auto& faces : level.blockMeshes) {
        out.u32(uint32_t(faces.size()));
        for (const BlockFaceDesc& f : faces) {
            out.i16(f.x);
            out.i16(f.y);
            out.i16(f.z);
            out.u8(f.color[0]);
            out.u8(f.color[1]);
            out.u8(f.color[2]);
            out.u8(f.faceType);
        }
    }
    out.mark("end");
    return out.finish();
}

}  // namespace datawriter
