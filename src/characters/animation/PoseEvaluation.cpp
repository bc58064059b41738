// Once per frame, before drawing: the animation is sampled into the joints
// (cross-faded from the previous clip while a blend runs), the head takes its
// look-at rotation, the model-space pose of every changed joint is rebuilt
// down the skeleton, and only the vertex groups of changed poses are skinned.
#include <characters/character/CharacterObject.h>

#include "KeySampling.h"

#include <engine/view/GteLoad.h>

#include <pc/gte/Gte.h>

#include <cstdio>

namespace {
// The ease-in-out curve of a cross-fade's weight.
int32_t easedWeight(int32_t m) {
    // Quadratic ease-in-out, continuous at the midpoint: 1024 gives 512, 2048 gives 2048, and 3072
    // gives 3584.
    if (m < 2048) return 2 * (m * m / 4096);
    const int32_t rest = 4096 - m;
    return 4096 - 2 * (rest * rest / 4096);
}

Quaternion rotationOf(const AnimationKey& key) {
    return Quaternion{key.values[0], key.values[1], key.values[2], key.values[3]};
}

psyqo::Vec3 positionOf(const AnimationKey& key) {
    return psyqo::Vec3::fromRaw(key.values[0], key.values[1], key.values[2]);
}

// The difference is widened to 64 bits before it is scaled by w. A w of 0 gives a and 4096 gives
// b; for example 1000 to 2000 at 1024 gives 1250.
psyqo::Vec3 lerp(const psyqo::Vec3& a, const psyqo::Vec3& b, int32_t w) {
    auto mix = [w](Fixed from, Fixed to) {
        return Fixed::fromRaw(int32_t(from.raw() + (int64_t(to.raw()) - from.raw()) * w / 4096));
    };
    return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z)};
}

// hasRotation is set for translation tracks too, because it marks the joint as changed so that
// updateJointPose rebuilds its pose. The weight goes to nlerp as a Fixed, so 4096 is the full
// second key.
void setJoint(Joint& joint, const AnimationTrack& track, const AnimationKey& from, const AnimationKey& to,
              int32_t weight) {
    if (track.kind == AnimationTrack::Rotation)
        joint.rotation = Quaternion::nlerp(rotationOf(from), rotationOf(to), Fixed::fromRaw(weight));
    else
        joint.position = lerp(positionOf(from), positionOf(to), weight);
    joint.hasRotation = 1;
}

void setJoint(Joint& joint, const AnimationTrack& track, const AnimationKey& key) {
    if (track.kind == AnimationTrack::Rotation)
        joint.rotation = rotationOf(key);
    else
        joint.position = positionOf(key);
    joint.hasRotation = 1;
}

// Only rotation and translation tracks count, and only those with keys and with a joint index the
// skeleton holds, which keeps joints[track.joint] in range.
bool drivesJoint(const AnimationTrack& track, size_t jointCount) {
    return (track.kind == AnimationTrack::Rotation || track.kind == AnimationTrack::Translation) &&
           track.joint < jointCount && !track.keys.empty();
}

// The first track of the same kind on the same joint that has keys; null when the other clip does
// not animate that joint in that way.
const AnimationTrack* matchingTrack(const Animation& clip, const AnimationTrack& track) {
    for (const AnimationTrack& other : clip.tracks)
        if (other.kind == track.kind && other.joint == track.joint && !other.keys.empty()) return &other;
    return nullptr;
}

// Forces every joint to be rebuilt, including joints that no track touched this frame.
void markAll(eastl::vector<Joint>& joints) {
    for (Joint& joint : joints) joint.hasRotation = 1;
}

// The pose of a joint under its parent's pose, then of its children.
void updateJointPose(eastl::vector<Transform>& poses, const eastl::vector<Joint>& joints, const Joint& joint,
                     const Transform& parentPose, bool parentChanged, size_t depth) {
    // The depth bound stops the recursion on child and sibling links that form a cycle.
    if (depth > joints.size() || joint.index >= poses.size()) return;
    Transform& pose = poses[joint.index];
    bool changed = false;
    // A joint is rebuilt when it changed or its parent did. Otherwise its pose stays invalid for
    // this frame, so its vertex groups are not skinned again.
    if (parentChanged || joint.hasRotation) {
        Matrix33 local;
        joint.rotation.toMatrix(local);
        gteLoadRotation(parentPose.rotation);
        Matrix33::multiply(local, pose.rotation);
        // The parent rotation is loaded again so that the transform below turns the joint's offset
        // by it, together with the parent's translation.
        gteLoadRotation(parentPose.rotation);
        gteLoadTranslation(parentPose.position.x.raw(), parentPose.position.y.raw(), parentPose.position.z.raw());
        gteSetVertex(0, joint.position);
        gte.mvmva(0, 0, 0, true, false);
        // The joint's model-space position: the parent position plus the joint's offset turned by
        // the parent rotation, read back from IR1 to IR3.
        pose.position = psyqo::Vec3::fromRaw(gte.IR[1], gte.IR[2], gte.IR[3]);
        pose.valid = 1;
        changed = true;
    }
    size_t visited = 0;
    // Walks the child list through nextSibling; the visited count stops a sibling loop.
    for (uint8_t child = joint.firstChild; child != Joint::kNone && child < joints.size() && visited <= joints.size();
         child = joints[child].nextSibling, ++visited)
        updateJointPose(poses, joints, joints[child], pose, changed, depth + 1);
}
}  // namespace

void CharacterObject::evaluatePose() {
    eastl::vector<Joint>& joints = model.joints;
    Animator& a = animator;
    if (!joints.empty() && a.current) {
        // Cleared first, so that only joints set during this call count as changed.
        for (Joint& joint : joints) joint.hasRotation = 0;
        bool sampled = false;
        // The cross-fade path runs while the weight is below full. It samples fixed frames, not
        // the clip time: the key at toFrame on the new clip and the key at fromFrame on the
        // previous clip, mixed by the eased weight.
        if (a.blending && a.blendWeight < Animator::kFullWeight && a.previous) {
            const int32_t w = easedWeight(a.blendWeight);
            for (const AnimationTrack& track : a.current->tracks) {
                if (!drivesJoint(track, joints.size())) continue;
                Joint& joint = joints[track.joint];
                const AnimationKey& to = track.keys[segmentKeyByBisection(track, a.toFrame)];
                const AnimationTrack* before = matchingTrack(*a.previous, track);
                // A joint the previous clip does not animate snaps to the new clip's key.
                if (!before) {
                    setJoint(joint, track, to);
                    std::puts("has no fromFrame");
                    continue;
                }
                setJoint(joint, track, before->keys[segmentKeyByBisection(*before, a.fromFrame)], to, w);
            }
            if (a.poseDirty) markAll(joints);
            sampled = true;
        } else if (a.blending) {
            a.poseDirty = 1;
            a.blending = 0;
        }
        if (!sampled) {
            // Frames x 4096, because time runs from 0 to 4096. For example, a 30-frame clip at
            // time 2048 gives 61440, which is frame 15.
            const int64_t frame = int64_t(a.current->frameCount) * a.time;
            for (const AnimationTrack& track : a.current->tracks) {
                // Single-key tracks are skipped because keysAround needs two keys. Their constant
                // value is applied only when the whole pose is dirty.
                if (!drivesJoint(track, joints.size()) || track.keys.size() < 2) continue;
                const KeyPair keys = keysAround(track, frame);
                setJoint(joints[track.joint], track, track.keys[keys.first], track.keys[keys.second], keys.weight);
            }
            if (a.poseDirty) {
                for (const AnimationTrack& track : a.current->tracks)
                    if (drivesJoint(track, joints.size()) && track.keys.size() == 1)
                        setJoint(joints[track.joint], track, track.keys[0]);
                markAll(joints);
            }
        }
    } else if (a.poseDirty) {
        markAll(joints);
    }

    // Applied after sampling, so the look-at rotation replaces whatever the animation gave the
    // head.
    if (lookAtActive && headJoint != kNoHead) {
        for (Joint& joint : joints)
            if (joint.index == headJoint) {
                joint.rotation = lookAtRotation;
                joint.hasRotation = 1;
                break;
            }
    }

    if (!joints.empty() && !poses.empty()) {
        // Every pose is invalidated; only the rebuilt ones become valid again, and skinning uses
        // that flag.
        for (Transform& pose : poses) pose.valid = 0;
        const Joint& root = joints[0];
        if (root.index < poses.size()) {
            Transform& rootPose = poses[root.index];
            // The root has no parent, so its pose is its own rotation and position. When it has
            // not changed, its previous pose is still the parent of its children.
            const bool rootChanged = root.hasRotation != 0;
            if (rootChanged) {
                root.rotation.toMatrix(rootPose.rotation);
                rootPose.position = root.position;
                rootPose.valid = 1;
            }
            size_t visited = 0;
            for (uint8_t child = root.firstChild;
                 child != Joint::kNone && child < joints.size() && visited <= joints.size();
                 child = joints[child].nextSibling, ++visited)
                updateJointPose(poses, joints, joints[child], rootPose, rootChanged, 1);
        }
        skinChangedGroups();
    }
    a.poseDirty = 0;
}

// jointGroups is a run of groups, each a pose index, a vertex count, then that many vertex
// indices. For example, [2, 3, 10, 11, 12, 5, 1, 40] moves vertices 10, 11 and 12 by pose 2 and
// vertex 40 by pose 5.
void CharacterObject::skinChangedGroups() {
    for (ModelPart& part : model.parts) {
        if (part.vertexCopy.empty() || !part.mesh) continue;
        const Mesh& mesh = *part.mesh;
        const eastl::vector<uint16_t>& groups = mesh.jointGroups;
        size_t at = 0;
        while (at + 2 <= groups.size()) {
            const uint16_t poseIndex = groups[at];
            const size_t count = groups[at + 1];
            const size_t first = at + 2;
            // Advanced before the validity check, so a skipped group still moves the cursor on to
            // the next group.
            at = first + count;
            if (poseIndex >= poses.size() || !poses[poseIndex].valid) continue;
            const Transform& pose = poses[poseIndex];
            gteLoadRotation(pose.rotation);
            gteLoadTranslation(pose.position.x.raw(), pose.position.y.raw(), pose.position.z.raw());
            for (size_t i = first; i < at && i < groups.size(); ++i) {
                const uint16_t vertex = groups[i];
                if (vertex >= mesh.vertices.size() || vertex >= part.vertexCopy.size()) continue;
                gteSetVertex(0, mesh.vertices[vertex]);
                gte.mvmva(0, 0, 0, true, false);
                // The results are read from IR, so each component is saturated to 16 bits.
                part.vertexCopy[vertex] = ShortVector{gte.IR[1], gte.IR[2], gte.IR[3]};
            }
        }
    }
}
