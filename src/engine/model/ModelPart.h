// One drawable mesh of an object: a static object of the level embeds one, a
// character holds one per mesh of its model.
#pragma once

#include "Mesh.h"

#include <EASTL/vector.h>

struct ModelPart {
    Mesh* mesh = nullptr;
    // The part destroys `mesh` with itself.
    bool ownsMesh = false;
    // A private copy of the mesh's vertices for the mesh whose vertices
    // several joints move; empty otherwise.
    eastl::vector<ShortVector> vertexCopy;
    bool enabled = true;
    bool semiTransparent = false;

    ModelPart() = default;
    ModelPart(const ModelPart&) = delete;
    ModelPart& operator=(const ModelPart&) = delete;
    ModelPart(ModelPart&& other) noexcept { *this = std::move(other); }
    ModelPart& operator=(ModelPart&& other) noexcept;
    ~ModelPart() { releaseMesh(); }

    // Points the part at a mesh it does not own, destroying one it owned.
    void setSharedMesh(Mesh* shared);
    void releaseMesh();
};
