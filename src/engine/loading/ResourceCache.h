// Textures, models and sounds the loader read without a target, by the hash
// of their disc name. The game counts their uses per level and evicts the
// unused ones that are not persistent.
#pragma once

#include <engine/model/Model.h>
#include <engine/core/StringHash.h>
#include <engine/vram/TextureInfo.h>
#include <engine/vram/VramManager.h>

#include <EASTL/functional.h>
#include <EASTL/map.h>

#include <cstdint>

struct CachedTexture {
    StringHash key;
    TextureInfo texture;
    int32_t useCount = 0;
    bool persistent = false;
};

struct CachedModel {
    StringHash key;
    Model model;
    int32_t useCount = 0;
    bool persistent = false;
};

struct CachedSound {
    StringHash key;
    int32_t handle = 0;
    uint16_t spare = 0;
    int32_t useCount = 0;
    bool persistent = false;
};

struct ResourceCache {
    eastl::map<uint32_t, CachedTexture> textures;
    eastl::map<uint32_t, CachedModel> models;
    eastl::map<uint32_t, CachedSound> sounds;
    // Called for each texture entry the game erases: gives back its video memory.
    eastl::function<void(const TextureInfo&)> evictTexture = [](const TextureInfo& texture) {
        releaseTextureSpaceNew(texture);
    };
};
