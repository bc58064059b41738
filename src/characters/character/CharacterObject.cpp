/*
 * Timed yaw turns, the character's rotation matrix and derived collision centres, model binding
 * and the per-frame update. rotateTowards plans a turn and updateRotation advances it each frame,
 * then rebuilds the rotation matrix. updateTransform uses that matrix and must run after it.
 * setModel takes the model's parts and joints, sizes the pose list, finds the head joint and
 * forces a full pose.
 */
#include "CharacterObject.h"

#include <engine/view/GteLoad.h>

#include <pc/gte/Gte.h>

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

namespace {
constexpr uint32_t kHeadJointName = hashName("Head");
// Local bounds from just below the feet to 1024 up, 512 to each side.
const Aabb kCharacterBounds{psyqo::Vec3::fromRaw(-512, -51, -512), psyqo::Vec3::fromRaw(512, 1024, 512)};

// `position` plus `offset` turned by the GTE's RT, each turned component
// saturated to 16 bits before the position is added.
psyqo::Vec3 turnedOffset(const psyqo::Vec3& position, const psyqo::Vec3& offset) {
    gteSetVertex(0, offset);
    // This rotates by whatever RT holds; updateTransform loads the character's rotation before
    // both calls.
    gteRotate(0);
    return position + psyqo::Vec3::fromRaw(gte.IR[1], gte.IR[2], gte.IR[3]);
}
}  // namespace

CharacterObject::~CharacterObject() = default;

psyqo::Vec3 CharacterObject::getForwardVector() const {
    return psyqo::Vec3::fromRaw(fixedSin(yaw), 0, fixedCos(yaw));
}

void CharacterObject::updateRotationMatrix() {
    if (yaw == 0 && pitch == 0) {
        rotation = Matrix33::identity();
        return;
    }
    const int32_t cy = fixedCos(yaw), sy = fixedSin(yaw), cp = fixedCos(pitch), sp = fixedSin(pitch);
    gteLoadRotation(Matrix33{{cy, 0, sy, 0, 4096, 0, -sy, 0, cy}});
    Matrix33::multiply(Matrix33{{4096, 0, 0, 0, cp, -sp, 0, sp, cp}}, rotation);
}

void CharacterObject::rotateTowards(Angle angle, int32_t speed) {
    const Angle wrappedTarget = wrapAngle(angle);
    // The same heading, however it is written: restarting would freeze a turn
    // that goTo asks for again every frame.
    if (turnDuration.raw() != 0 && ((wrappedTarget - turnTargetYaw) & (kFullTurn - 1)) == 0) return;
    if (speed == 0)
        speed = turnSpeed;
    else
        turnSpeed = speed;
    turnStartYaw = wrapAngle(yaw);
    turnTargetYaw = wrappedTarget;
    Angle d = turnTargetYaw - turnStartYaw;
    // The shortest way round: a start of 900 and a target of -900 give -1800, which becomes 248.
    if (d > kHalfTurn) d -= kFullTurn;
    if (d < -kHalfTurn) d += kFullTurn;
    // No speed at all turns at once, like a negative one: a turn of no speed
    // would never end.
    if (d == 0 || speed <= 0) {
        yaw = turnTargetYaw;
        turnDuration = Fixed();
        return;
    }
    turnElapsed = Fixed();
    // Duration = |4d| / speed seconds. A half turn (1024) at speed 4096 gives 4096 raw, which is
    // one second.
    turnDuration = Fixed::fromRaw(int32_t(uint64_t(std::abs(4 * int64_t(d))) * 4096u / uint64_t(speed)));
    turnDelta = d;
}

void CharacterObject::updateRotation(Fixed dt) {
    if (turnDuration.raw() != 0) {
        turnElapsed += dt;
        // Past the duration the yaw lands exactly on the target and the turn ends.
        if (turnElapsed > turnDuration) {
            yaw = turnTargetYaw;
            turnDuration = Fixed();
        } else {
            const int64_t t = int64_t(turnElapsed.raw()) * 4096 / turnDuration.raw();
            // t is the turn's fraction, 0 to 4096, quartered to keep the product small. At t =
            // 2048, half of turnDelta is added.
            yaw = turnStartYaw + Angle(int64_t(turnDelta) * (t >> 2) / 1024);
        }
    }
    updateRotationMatrix();
}

void CharacterObject::updateTransform() {
    gteLoadRotation(rotation);
    sphereCentre = turnedOffset(position, sphereOffset);
    upperCentre = turnedOffset(position, upperOffset);
}

ModelPart& CharacterObject::getPart(uint32_t hash, const char* name) {
    for (ModelPart& part : model.parts)
        if (part.mesh && part.mesh->name.hash == hash) return part;
    throw std::runtime_error(fmt::format("getMesh - mesh was not found:{}", name ? name : StringHash::nameOf(hash)));
}

void CharacterObject::setModel(ModelInstance&& source, AnimationSet* animations) {
    if (&source != &model) {
        // After the swaps the source holds this model's old parts and joints, which are then
        // cleared.
        model.parts.swap(source.parts);
        model.joints.swap(source.joints);
        // What the source receives back is released with it, not kept.
        source.parts.clear();
        source.joints.clear();
        model.flag = source.flag;
    }
    hasModel = 1;
    animator.animations = animations;
    localBounds = kCharacterBounds;
    animator.poseDirty = 1;
    headJoint = kNoHead;
    if (model.joints.empty()) return;
    const size_t before = poses.size();
    poses.resize(model.joints.size());
    // Only newly added poses are initialised; existing ones keep their transforms.
    for (size_t i = before; i < poses.size(); ++i) poses[i] = Transform{Matrix33{}, 0, {}, 1};
    for (const Joint& joint : model.joints)
        if (joint.name.hash == kHeadJointName) {
            // Stores the joint's index field, which evaluatePose matches against joint.index
            // rather than against the vector position.
            headJoint = joint.index;
            break;
        }
}

void CharacterObject::update(Fixed dt) {
    updateRotation(dt);
    updateWorldBounds();
    // Only a model with a skeleton advances its animation.
    if (!model.joints.empty()) animator.advance(dt);
    if (state) state->update(*this, dt);
    blink();
}
