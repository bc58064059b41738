#include "KeySampling.h"

#include <algorithm>

size_t segmentKeyByBisection(const AnimationTrack& track, int64_t frame) {
    const size_t count = track.keys.size();
    if (count < 2) return 0;
    if (frame >= int64_t(track.keys[count - 1].time)) return count - 2;
    // The last key whose time is at or before the frame (key 0 before the first).
    size_t low = 0, high = count - 1;
    while (high - low > 1) {
        const size_t mid = low + (high - low) / 2;
        if (int64_t(track.keys[mid].time) <= frame)
            low = mid;
        else
            high = mid;
    }
    return low;
}

KeyPair keysAround(const AnimationTrack& track, int64_t frame) {
    const size_t count = track.keys.size();
    size_t k0 = 0;
    for (size_t i = count; i-- > 0;)
        if (int64_t(track.keys[i].time) <= frame) {
            k0 = i;
            break;
        }
    // At or past the last key: its own segment ends there.
    if (k0 + 1 >= count) k0 = count - 2;
    const AnimationKey& a = track.keys[k0];
    const AnimationKey& b = track.keys[k0 + 1];
    const int64_t span = int64_t(b.time) - int64_t(a.time);
    int32_t weight = 4096;
    if (span > 0) {
        const int64_t into = std::min<int64_t>(frame, b.time) - int64_t(a.time);
        weight = int32_t(std::clamp<int64_t>(into * 4096 / span, 0, 4096));
    }
    return {k0, k0 + 1, weight};
}
