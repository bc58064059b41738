#include "Animator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {
// Seconds of one pass through a clip. In 64 bits: frame count x 4096 x 4096
// no longer fits 32 bits from 256 frames on.
Fixed durationOf(const Animation& clip) {
    return Fixed::fromRaw(int32_t(uint64_t(clip.frameCount) * 4096u / uint64_t(Animation::kFramesPerSecond)));
}
}  // namespace

const Animation* Animator::find(uint32_t hash) const {
    if (!animations) return nullptr;
    for (const Animation& clip : *animations)
        if (clip.name.hash == hash) return &clip;
    return nullptr;
}

void Animator::reportMissing(uint32_t hash, const char* name) {
    std::printf("Animation %s was not found\n", name ? name : StringHash::nameOf(hash));
}

int32_t Animator::wholeFrameAt(const Animation& clip, int32_t t) {
    const int64_t x = int64_t(clip.frameCount) * t;
    const int64_t rounded = x >= 0 ? (x + 2048) / 4096 : -((-x + 2048) / 4096);
    return int32_t(rounded);
}

void Animator::setAnimation(uint32_t hash, const char* name, int32_t newSpeed, int32_t startTime) {
    if (current && current->name.hash == hash && speed == newSpeed) return;
    const Animation* clip = find(hash);
    if (!clip) {
        reportMissing(hash, name);
        return;
    }
    current = clip;
    speed = newSpeed;
    time = startTime != 0 ? startTime : (newSpeed <= 0 ? kEnd : 0);
    previousTime = time;
    elapsed = Fixed();
    finished = 0;
    paused = 0;
    duration = durationOf(*clip);
    poseDirty = 1;
}

void Animator::setAnimationBlend(uint32_t hash, const char* name, int32_t step, int32_t targetFrame) {
    if (current && current->name.hash == hash) return;
    // Looked up first so that a missing clip leaves everything as it was,
    // the clip playing now included.
    if (!find(hash)) {
        reportMissing(hash, name);
        return;
    }
    const Animation* outgoing = current;
    if (outgoing) {
        previous = outgoing;
        blending = 1;
        fromFrame = wholeFrameAt(*outgoing, time) * 4096;
    } else {
        blending = 0;
    }
    const int32_t start = outgoing && outgoing->frameCount == 0 ? 1 : 0;
    setAnimation(hash, name, kNormalSpeed, start);
    blendWeight = 0;
    toFrame = targetFrame;
    blendStep = step;
}

void Animator::advance(Fixed dt) {
    if (!current) return;
    if (finished || paused) {
        // No new frame is reached while nothing moves.
        previousTime = time;
        return;
    }
    if (blending) blendWeight = std::min(blendWeight + blendStep, kFullWeight);

    if (speed == kNormalSpeed)
        elapsed += dt;
    else
        elapsed += Fixed::fromRaw(int32_t(int64_t(std::abs(int64_t(speed))) * dt.raw() / 4096));
    previousTime = time;

    if (elapsed > duration) {
        if (current->loops()) {
            elapsed -= duration;
        } else {
            time = speed < 0 ? 0 : kEnd;
            finished = 1;
            return;
        }
    }
    // A clip without frames has no duration to advance through; one that does
    // not loop has finished above at its first step, so a wait for it ends.
    if (duration.raw() <= 0) return;
    const int64_t magnitude = int64_t(uint64_t(std::abs(int64_t(elapsed.raw()))) * 4096u /
                                      uint64_t(duration.raw()));
    int64_t t = elapsed.raw() < 0 ? -magnitude : magnitude;
    if (speed < 0) t = kEnd - t;
    time = int32_t(std::clamp<int64_t>(t, 0, kEnd));
}

StringHash Animator::findEvent() const {
    if (!current || paused) return StringHash();
    const int32_t before = wholeFrameAt(*current, previousTime);
    const int32_t now = wholeFrameAt(*current, time);
    if (before == now) return StringHash();
    const auto event = current->events.find(now);
    return event == current->events.end() ? StringHash() : event->second;
}
