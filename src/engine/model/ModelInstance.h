// A model as one character holds it: a part per mesh of a cached model, the
// meshes shared with the model or deep-copied, and a copy of its joints.
#pragma once

#include "Model.h"
#include "ModelPart.h"

#include <EASTL/vector.h>

#include <cstdint>

struct ModelInstance {
    eastl::vector<ModelPart> parts;
    eastl::vector<Joint> joints;
    uint8_t flag = 0;

    ModelInstance() = default;
    // Without `copyMeshes` the parts point into `source`, which must outlive
    // the instance.
    ModelInstance(Model& source, bool copyMeshes);
};
