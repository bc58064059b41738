// Finding the keys of an animation track around a frame. Both searches stay
// inside the track whatever the frame: before the first key, at or past the
// last one, and on a track of a single key.
#pragma once

#include <engine/model/Animation.h>

#include <cstddef>
#include <cstdint>

// The key that starts the segment holding `frame` (frames x 4096), found by
// bisection; at or past the last key's time, the one before the last. A track
// of one key gives that key. The track must hold a key.
size_t segmentKeyByBisection(const AnimationTrack& track, int64_t frame);

// The two keys around `frame` and the weight (0..4096) of the second, found
// searching back from the last key. Before the first key the first segment is
// used; at or past the last key the weight is 4096 on the last key; two keys
// of the same time give the second. The track must hold two keys or more.
struct KeyPair {
    size_t first = 0;
    size_t second = 0;
    int32_t weight = 0;
};
KeyPair keysAround(const AnimationTrack& track, int64_t frame);
