// Plays a character's keyframed clips: one current clip advanced by time at a
// speed, looping or stopping at its end, an eased cross-fade from the clip it
// replaced, and named events on frames. Clips run at 30 frames per second at
// normal speed (4096). The pose itself is sampled by CharacterObject::evaluatePose.
#pragma once

#include <engine/core/StringHash.h>
#include <engine/math/FixedPoint.h>
#include <engine/model/Animation.h>

#include <EASTL/vector.h>

#include <cstdint>

// The clips of one .anm file; several characters share one set.
using AnimationSet = eastl::vector<Animation>;

struct Animator {
    static constexpr int32_t kNormalSpeed = 4096;
    // Normalised clip position: 0 is the start, kEnd the end.
    static constexpr int32_t kEnd = 4096;
    static constexpr int32_t kFullWeight = 4096;

    AnimationSet* animations = nullptr;
    const Animation* current = nullptr;
    int32_t time = 0;
    // The next pose evaluation re-applies every joint.
    uint8_t poseDirty = 0;
    // A cross-fade from `previous` is in progress; the pose evaluation ends it.
    uint8_t blending = 0;
    const Animation* previous = nullptr;
    int32_t blendWeight = 0;
    int32_t blendStep = 0;
    // Frames x 4096: the frame of `current` and the whole frame of `previous`
    // sampled while cross-fading.
    int32_t toFrame = 0;
    int32_t fromFrame = 0;
    // Negative plays backwards.
    int32_t speed = kNormalSpeed;
    int32_t previousTime = 0;
    // Seconds played in the current pass, and one pass.
    Fixed elapsed;
    Fixed duration;
    // A clip that does not loop reached its end (its start, backwards).
    uint8_t finished = 0;
    uint8_t paused = 0;

    // Starts the clip from `startTime` (0: its start, or its end for a speed
    // of 0 or less). The current clip at the same speed is left playing. A
    // clip the set does not hold is reported and changes nothing.
    void setAnimation(uint32_t hash, const char* name, int32_t speed, int32_t startTime = 0);
    void setAnimation(StringHash clip, int32_t speed = kNormalSpeed) { setAnimation(clip.hash, clip.text, speed); }

    // Cross-fades from what plays now to the clip at normal speed, the weight
    // growing by `step` per update. The current clip (at any speed) is left
    // playing; a clip the set does not hold is reported and changes nothing.
    void setAnimationBlend(uint32_t hash, const char* name, int32_t step, int32_t targetFrame = 0);
    void setAnimationBlend(StringHash clip, int32_t step) { setAnimationBlend(clip.hash, clip.text, step, 0); }

    // Whether the set holds the clip.
    bool has(StringHash clip) const { return find(clip.hash) != nullptr; }

    // One update of the clip.
    void advance(Fixed dt);

    // The event on the whole frame the last update reached, when it reached a
    // new whole frame; otherwise the empty name. Nothing while paused, and
    // nothing after the update that finished the clip.
    StringHash findEvent() const;

    // The clip's frame at normalised time t, to the nearest whole frame.
    static int32_t wholeFrameAt(const Animation& clip, int32_t t);

private:
    const Animation* find(uint32_t hash) const;
    static void reportMissing(uint32_t hash, const char* name);
};
