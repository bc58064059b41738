// Finding level records by tag, and pointing the level at its placed textures.
#include "Level.h"

#include <engine/vram/TextureLookup.h>

#include <cstdio>
#include <stdexcept>

namespace {
// Messages of the lookups are cut at 254 characters.
constexpr size_t kMessageCapacity = 255;

// Formats the pattern with the caller's text, or with StringHash::nameOf(hash) when text is null,
// followed by the hash as a signed int. snprintf truncates the message to the fixed buffer before
// it is thrown.
[[noreturn]] void notFound(const char* pattern, uint32_t hash, const char* text) {
    char message[kMessageCapacity];
    std::snprintf(message, sizeof message, pattern, text ? text : StringHash::nameOf(hash), int32_t(hash));
    throw std::runtime_error(message);
}

// Scans the records in order and returns the first whose tag hash matches, so a later record with
// a duplicate tag is never found. notFound never returns, so control cannot fall off the end.
template <class Record>
Record& firstWithTag(eastl::vector<Record>& records, uint32_t hash, const char* pattern, const char* text) {
    for (Record& record : records)
        if (record.tag.hash == hash) return record;
    notFound(pattern, hash, text);
}
}  // namespace

// Looks the tag up in the objectTags map instead of scanning staticObjects.
StaticObject& Level::getObjectByTag(uint32_t hash, const char* text) {
    StaticObject* object = findObjectByTag(hash);
    if (!object) notFound("getObjectByTag: not found: %s(%d)", hash, text);
    return *object;
}

void Level::showObject(uint32_t hash, const char* text) { getObjectByTag(hash, text).part.enabled = true; }

void Level::hideObject(uint32_t hash, const char* text) { getObjectByTag(hash, text).part.enabled = false; }

void Level::setColliderActive(uint32_t hash, const char* text, bool active) {
    firstWithTag(colliders, hash, "setColliderActive: not found: %s(%d)", text).active = active;
}

LevelPoint& Level::getPointByTag(uint32_t hash, const char* text) {
    return firstWithTag(points, hash, "getPointByTag: not found: %s(%d)", text);
}

Trigger& Level::getTriggerByTag(uint32_t hash, const char* text) {
    return firstWithTag(triggers, hash, "getTriggerByTag: not found: %s(%d)", text);
}

// The pointer addresses an element of staticObjects, so anything that reallocates that vector
// invalidates it.
StaticObject* Level::findObjectByTag(uint32_t hash) {
    auto it = objectTags.find(hash);
    return it == objectTags.end() ? nullptr : &staticObjects[it->second];
}

Trigger* Level::findTriggerByTag(uint32_t hash) {
    for (Trigger& trigger : triggers)
        if (trigger.tag.hash == hash) return &trigger;
    return nullptr;
}

Light& Level::getLightByTag(uint32_t hash, const char* text) {
    return firstWithTag(lights, hash, "getLightByTag: not found: %s(%d)", text);
}

// A billboard type whose texture is not in the lookup is left as read. One whose colour table
// index fails clutAt is logged and also left untouched, because nothing is written until clutAt
// succeeds. Texel corners wrap at a byte, so texU0 200 with a page u of 64 becomes 8.
void Level::relocateTextures(const VramManager& vram) {
    model.relocateTextures(vram);
    TextureLookup lookup(vram);
    for (BillboardType& type : billboardTypes) {
        const TextureInfo* texture = lookup.find(type.textureId);
        if (!texture) continue;
        uint16_t clut = 0;
        if (!texture->clutAt(type.clut, clut)) {
            std::printf("[ERROR] texture %d has no colour table %d\n", int(type.textureId), int(type.clut));
            continue;
        }
        type.clut = clut;
        type.texU0 = uint8_t(type.texU0 + texture->u);
        type.texU1 = uint8_t(type.texU1 + texture->u);
        type.texV0 = uint8_t(type.texV0 + texture->v);
        type.texV1 = uint8_t(type.texV1 + texture->v);
        type.tpage = texture->onPage(type.tpage);
    }
}
