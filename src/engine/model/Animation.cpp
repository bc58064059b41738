/*
 * Reads the animation block of an .anm file: a count, then for each animation a fixed header, its
 * tracks and its frame events. Each track is a kind-and-joint word, a key count and keys whose
 * size depends on the kind. needRecords checks each count against the remaining bytes before its
 * records are read. Animations are built in a local list that is appended only after the whole
 * block has been read.
 */
#include "Animation.h"

#include <fmt/format.h>

#include <iterator>

namespace {
constexpr size_t kAnimationHeaderSize = 12;  // name, flags, frame and track counts
constexpr size_t kEventCountSize = 2;
constexpr size_t kMinAnimationSize = kAnimationHeaderSize + kEventCountSize;
constexpr size_t kTrackHeaderSize = 4;
constexpr size_t kValueKeySize = 12;  // time and four 16-bit values
constexpr size_t kTimeKeySize = 4;
constexpr size_t kEventSize = 8;

AnimationTrack readTrack(ByteReader& reader) {
    AnimationTrack track;
    // Kind is in the low byte and joint in the high byte, so 0x0301 is a translation track on
    // joint 3.
    const uint16_t kindAndJoint = reader.u16();
    track.kind = uint8_t(kindAndJoint);
    track.joint = uint8_t(kindAndJoint >> 8);
    const uint16_t keyCount = reader.u16();
    const bool hasValues = track.kind == AnimationTrack::Rotation || track.kind == AnimationTrack::Translation;
    // Only rotation and translation keys carry values; any other kind has a 4-byte key holding
    // just the time.
    reader.needRecords(keyCount, hasValues ? kValueKeySize : kTimeKeySize);
    track.keys.resize(keyCount);
    for (AnimationKey& key : track.keys) {
        key.time = reader.u32();
        if (!hasValues) continue;
        const int valueCount = track.kind == AnimationTrack::Rotation ? 4 : 3;
        // Value keys always hold four 16-bit values, which makes the 12-byte record. A
        // translation's fourth value is read and dropped, so its values[3] stays 0.
        for (int i = 0; i < 4; ++i) {
            const int16_t value = reader.i16();
            if (i < valueCount) key.values[i] = value;
        }
    }
    return track;
}
}  // namespace

void readAnimations(ByteReader& reader, eastl::vector<Animation>& animations) {
    reader.section = "animation count";
    const uint32_t count = reader.u32();
    reader.section = "animations";
    reader.needRecords(count, kMinAnimationSize);
    // The destination grows before anything is read, so the insert at the end fits in space
    // already reserved.
    if (animations.capacity() < animations.size() + count) animations.reserve(animations.size() + count);

    eastl::vector<Animation> read;
    read.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        Animation animation;
        animation.name = StringHash(reader.u32());
        animation.flags = reader.u32();
        animation.frameCount = reader.u16();
        animation.trackCount = uint8_t(reader.u16());
        reader.section = "animation tracks";
        reader.needRecords(animation.trackCount, kTrackHeaderSize);
        animation.tracks.reserve(animation.trackCount);
        for (int t = 0; t < animation.trackCount; ++t) animation.tracks.push_back(readTrack(reader));

        reader.section = "animation events";
        // Each event record is 8 bytes: the name hash, then the frame.
        const uint16_t eventCount = reader.u16();
        reader.needRecords(eventCount, kEventSize);
        for (uint16_t e = 0; e < eventCount; ++e) {
            const StringHash event(reader.u32());
            // Events are keyed by frame, so a later event on the same frame replaces the earlier
            // one.
            animation.events[reader.i32()] = event;
        }
        // This restores the section name for the next animation's header, so errors there are
        // labelled correctly.
        reader.section = "animations";
        read.push_back(std::move(animation));
    }
    animations.insert(animations.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
}
