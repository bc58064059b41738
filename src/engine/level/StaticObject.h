// A placed piece of the level's scenery: a mesh of the level model, or a
// block mesh for a block object.
#pragma once

#include <engine/model/ModelObject.h>
#include <engine/model/ModelPart.h>

#include <cstdint>

struct StaticObject : ModelObject {
    static constexpr uint32_t kBlockObject = 0x1;

    // Not owned: a mesh of the level model. `part.enabled` is the object's visibility.
    ModelPart part;
    uint32_t flags = 0;
    // For a block object: the level's block mesh it draws.
    uint32_t blockMeshIndex = 0;

    bool isBlockObject() const { return flags & kBlockObject; }
};
