/*
 * Writes an animation file as little-endian words: a count, then per animation a header, its
 * tracks with their keys, and its events. Sections are marked for each animation, each track and
 * each events block, so tests can find and patch them by name.
 */
#include "DataWriter.h"

#include <string>

namespace datawriter {

WrittenFile writeAnimations(const AnimationFileDesc& file) {
    ByteWriter out;
    out.mark("count");
    // The file starts with the animation count as a 32-bit word; nothing else is written ahead of
    // the first animation.
    out.u32(uint32_t(file.animations.size()));
    for (size_t a = 0; a < file.animations.size(); ++a) {
        const AnimationDesc& animation = file.animations[a];
        out.mark("animation " + std::to_string(a));
        out.u32(animation.name);
        out.u32(animation.flags);
        out.u16(animation.frames);
        // The low byte holds the track count and the high byte holds trackCountHighByte. For
        // example, 3 tracks with a high byte of 1 give 0x0103.
        out.u16(uint16_t(animation.tracks.size() | animation.trackCountHighByte << 8));
        for (const AnimationTrackDesc& track : animation.tracks) {
            out.mark("track");
            // Kind goes in the low byte and joint in the high byte. For example, kind 1 on joint 5
            // gives 0x0501.
            out.u16(uint16_t(track.kind | track.joint << 8));
            out.u16(uint16_t(track.keys.size()));
            for (const AnimationKeyDesc& key : track.keys) {
                out.u32(key.time);
                // Keys of tracks whose kind is above 1 hold only their time; no values follow it.
                if (track.kind > 1) continue;
                for (int16_t value : key.values) out.i16(value);
            }
        }
        out.mark("events");
        out.u16(uint16_t(animation.events.size()));
        for (const AnimationEventDesc& event : animation.events) {
            out.u32(event.name);
            out.i32(event.frame);
        }
    }
    return out.finish();
}

}  // namespace datawriter
