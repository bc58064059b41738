// Skeletal key-frame animations as read from .anm files: per joint tracks of
// rotation or translation keys, and named events on frames.
#pragma once

#include <engine/core/ByteReader.h>
#include <engine/core/StringHash.h>

#include <EASTL/map.h>
#include <EASTL/vector.h>

#include <cstdint>

struct AnimationKey {
    uint32_t time = 0;
    // Rotation: a 4.12 quaternion (w, x, y, z). Translation: x, y, z and 0.
    // Other kinds: all 0.
    int16_t values[4] = {};
};

struct AnimationTrack {
    enum Kind : uint8_t { Rotation = 0, Translation = 1 };

    uint8_t kind = Rotation;
    // The joint of the character's skeleton the track drives; checked by
    // whoever applies it to a skeleton.
    uint8_t joint = 0;
    uint16_t spare = 0;
    eastl::vector<AnimationKey> keys;
};

struct Animation {
    static constexpr uint32_t kLoopBit = 0x1;
    static constexpr int kFramesPerSecond = 30;

    StringHash name;
    uint32_t flags = 0;
    uint8_t trackCount = 0;
    uint16_t frameCount = 0;
    eastl::vector<AnimationTrack> tracks;
    // One event per frame.
    eastl::map<int32_t, StringHash> events;

    bool loops() const { return flags & kLoopBit; }
};

// Appends every animation of an .anm file to `animations`. The file is read
// whole before anything is appended: a count running past the end throws
// DataError and leaves the list as it was.
void readAnimations(ByteReader& reader, eastl::vector<Animation>& animations);
