// Finds placed textures by id for relocation: each id is looked up once, and
// each missing one reported once.
#pragma once

#include "VramManager.h"

#include <EASTL/map.h>

#include <cstdint>
#include <cstdio>

class TextureLookup {
public:
    explicit TextureLookup(const VramManager& vram) : vram(vram) {}

    const TextureInfo* find(uint16_t id) {
        auto [it, added] = found.try_emplace(id, nullptr);
        if (added) {
            it->second = vram.findTexture(id);
            if (!it->second) std::printf("[ERROR] texture %d is not in video memory\n", int(id));
        }
        return it->second;
    }

private:
    const VramManager& vram;
    eastl::map<uint16_t, const TextureInfo*> found;
};
