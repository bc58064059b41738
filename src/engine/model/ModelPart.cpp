/*
 * Each owned mesh stays with exactly one part: a moved-from part ends empty and not owning, and
 * releaseMesh deletes only an owned mesh.
 */
#include "ModelPart.h"

ModelPart& ModelPart::operator=(ModelPart&& other) noexcept {
    // Without this check, a self-move would delete the mesh it is about to keep.
    if (this == &other) return *this;
    releaseMesh();
    mesh = other.mesh;
    ownsMesh = other.ownsMesh;
    vertexCopy = std::move(other.vertexCopy);
    enabled = other.enabled;
    semiTransparent = other.semiTransparent;
    other.mesh = nullptr;
    other.ownsMesh = false;
    return *this;
}

void ModelPart::releaseMesh() {
    if (ownsMesh) delete mesh;
    mesh = nullptr;
    ownsMesh = false;
}

void ModelPart::setSharedMesh(Mesh* shared) {
    releaseMesh();
    mesh = shared;
}
