// A model: meshes ready to become GPU polygons and, for characters, a joint
// tree. Read from model files (.fm) and from the model block of a level file.
#pragma once

#include <engine/core/ByteReader.h>
#include "Mesh.h"
#include <engine/math/Quaternion.h>
#include <engine/core/StringHash.h>
#include <engine/math/Vector.h>

#include <EASTL/vector.h>

#include <cstdint>

class VramManager;

struct Joint {
    static constexpr uint8_t kNone = 255;

    StringHash name;
    // Offset from the parent joint.
    psyqo::Vec3 position;
    int16_t spare = 0;
    Quaternion rotation;
    // Set by the animation code once it wrote `rotation`.
    uint16_t hasRotation = 0;
    uint8_t index = 0;
    uint8_t firstChild = kNone;
    uint8_t nextSibling = kNone;
};

struct Model {
    static constexpr uint16_t kHasJoints = 0x1;
    static constexpr size_t kJointRecordSize = 22;
    static constexpr size_t kMaxJoints = 255;  // indices are bytes and 255 means none

    eastl::vector<Mesh> meshes;
    eastl::vector<Joint> joints;
    uint8_t flag = 0;

    // Reads one model block at the reader's position into this empty model
    // and leaves the position after it. Every count is checked against the
    // data and every index against what it names (vertex and joint indices of
    // joint groups, joint links, which must form a tree from joint 0); a block
    // that breaks one throws DataError and leaves the model empty.
    void read(ByteReader& reader);

    // Points every textured face at its placed texture: colour table, page
    // bits and page-relative uvs. Not repeatable: a second call adds the
    // offsets again. A face whose texture is not placed, or whose colour-table
    // index the texture does not have, keeps what it has and is reported.
    void relocateTextures(const VramManager& vram);
};

// The hash of the mesh whose vertices several joints move.
constexpr uint32_t kMultiJointMeshName = 0xb4e120f4;
static_assert(hashName("multijoint") == kMultiJointMeshName);
