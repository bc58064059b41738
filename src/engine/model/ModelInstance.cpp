/*
 * Builds one part per source mesh, in order, owning a heap copy only with copyMeshes; the
 * multijoint mesh also gets its own vertex copy.
 */
#include "ModelInstance.h"

ModelInstance::ModelInstance(Model& source, bool copyMeshes) : joints(source.joints), flag(source.flag) {
    parts.reserve(source.meshes.size());
    for (Mesh& mesh : source.meshes) {
        ModelPart& part = parts.emplace_back();
        part.mesh = copyMeshes ? new Mesh(mesh) : &mesh;
        part.ownsMesh = copyMeshes;
        if (mesh.name.hash == kMultiJointMeshName) part.vertexCopy = mesh.vertices;
    }
}
