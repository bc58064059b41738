// A character in the scene, the player or an NPC: its transform and timed
// turns, its model and skeleton played by an animator, a face with blinking,
// a head that turns toward what it looks at, the state that picks its
// animation, movement and collision against the level, and the behaviour
// that moves an NPC on its own. Drawing comes from the engine's CharacterBody.
//
// Lengths are 4.12 world units (a character is 1024 high), angles 2048 per
// turn, times seconds in 4.12 (one 60 Hz frame is about 68).
#pragma once

#include <characters/ai/AIBehaviour.h>
#include <characters/animation/Animator.h>
#include <characters/states/ICharacterState.h>

#include <engine/core/StringHash.h>
#include <engine/level/GridPartition.h>
#include <engine/math/Quaternion.h>
#include <engine/math/Vector.h>
#include <engine/model/CharacterBody.h>

#include <pc/Audio/SoundRegistry.h>

#include <EASTL/map.h>
#include <EASTL/unique_ptr.h>

#include <cstdint>

class Level;

struct CharacterObject : CharacterBody {
    static constexpr uint8_t kNoHead = 255;
    static constexpr int32_t kNoGround = 40960000;

    // Timed turn: start and end yaw (wrapped into [-1024, 1024]), its clock,
    // the last speed given and the signed shortest angle. No turn runs while
    // turnDuration is 0.
    Angle turnStartYaw = 0;
    Angle turnTargetYaw = 0;
    Fixed turnElapsed;
    Fixed turnDuration;
    int32_t turnSpeed = 4096;
    Angle turnDelta = 0;

    uint8_t hasModel = 0;
    // The NPC is near enough to be updated and drawn.
    bool active = true;
    // The level NPC tag, or "Player".
    StringHash tag;
    StringHash modelName;
    Animator animator;

    // Blinking, counted in updates; blinkOpenFrames 0 turns it off.
    int32_t blinkCounter = 0;
    int32_t blinkNext = 0;
    uint8_t eyesClosed = 0;
    int32_t blinkOpenFrames = 0;
    int32_t blinkClosedFrames = 0;
    // The remembered face; each face's texture offset (u low byte, v high
    // byte) and its eyes-closed face.
    StringHash face;
    eastl::map<uint32_t, uint16_t> faceOffsets;
    eastl::map<uint32_t, uint32_t> blinkFaces;
    // Low 5 bits pick the textured polygons that belong to the face.
    uint16_t faceSelector = 0;
    uint8_t hasFaces = 0;
    // Non-zero: polygons carrying the mesh's face mark move as well.
    uint16_t faceByFlag = 0;
    // The offset the face polygons carry now.
    uint16_t faceOffset = 0;
    // A face's texture offset: u in the low byte, v in the high byte.
    static constexpr uint16_t faceOffsetOf(uint8_t u, uint8_t v) { return uint16_t(u | (v << 8)); }

    // Desired horizontal velocity (goTo or the player's stick), and velocity
    // in units per second.
    psyqo::Vec3 moveInput;
    psyqo::Vec3 velocity;

    // Head look-at.
    Quaternion lookAtRotation;
    uint8_t headJoint = kNoHead;
    Angle headYaw = 0;
    Angle headPitch = 0;
    // Eye height above `position`.
    Fixed lookAtHeight = Fixed::fromRaw(614);
    uint8_t lookAtActive = 0;
    uint8_t lookAtEnabled = 1;
    psyqo::Vec3 lookAtPoint;
    uint8_t lookAtFixed = 0;
    uint8_t slowHeadTurn = 0;

    // goTo movement.
    Fixed walkSpeed = Fixed::fromRaw(614);
    Fixed runSpeed = Fixed::fromRaw(1720);
    uint8_t running = 0;
    psyqo::Vec3 target;
    uint8_t hasTarget = 0;

    // On ground after the last moveAndCollide.
    uint8_t grounded = 1;
    // The collision sphere (model-space centre, world centre, radius) and a
    // second point the game uses for the player's interaction reach.
    psyqo::Vec3 sphereOffset;
    psyqo::Vec3 sphereCentre;
    Fixed sphereRadius;
    psyqo::Vec3 upperOffset;
    psyqo::Vec3 upperCentre;
    Fixed upperRadius;

    // Results of the last moveAndCollide. Hits are in the local space of the
    // object or collider they belong to (world space for the floor).
    int32_t testCount = 0;
    uint8_t groundFound = 0;
    psyqo::Vec3 groundHit;
    Fixed lowestDistance;
    psyqo::Vec3 lowestHit;
    Fixed groundDistance = Fixed::fromRaw(kNoGround);
    int32_t groundObject = -1;
    int32_t groundFace = -1;
    uint8_t groundFaceIsTriangle = 0;
    int32_t groundCollider = -1;
    uint8_t ceilingFound = 0;
    Fixed ceilingHeight;
    int32_t ceilingObject = -1;
    int32_t ceilingCollider = -1;
    // Where the ceiling search starts above the feet.
    Fixed headHeight = Fixed::fromRaw(410);
    int32_t wallObject = -1;
    uint8_t wallPushed = 0;
    Fixed airTime;

    eastl::unique_ptr<ICharacterState> state;
    // The game runs the NPC's behaviour, goTo and collision only while it has
    // a target.
    uint8_t onlyWhenMoving = 1;
    eastl::unique_ptr<AIBehaviour> behaviour;
    uint8_t seated = 0;
    uint8_t atDesk = 0;
    uint8_t sleeping = 0;

    CharacterObject() = default;
    CharacterObject(CharacterObject&&) = default;
    CharacterObject& operator=(CharacterObject&&) = default;
    ~CharacterObject();

    // ---- transform and turning ----
    // (sin yaw, 0, cos yaw).
    psyqo::Vec3 getForwardVector() const;
    // rotation = Ry(yaw) x Rx(pitch); the identity when both are 0.
    void updateRotationMatrix();
    // Turns toward `angle` over a time set by `speed` (4096: half a turn per
    // second); 0 reuses the last speed, a negative one turns at once.
    void rotateTowards(Angle angle, int32_t speed);
    // Advances the turn and rebuilds `rotation`.
    void updateRotation(Fixed dt);
    // sphereCentre and upperCentre for the current position and rotation.
    void updateTransform();

    // ---- model and face ----
    // The first part whose mesh is named `hash`; throws std::runtime_error
    // when none is.
    ModelPart& getPart(uint32_t hash, const char* name);
    // Shows or hides a named part; a part the model lacks is getPart's error.
    void showPart(StringHash name, bool shown) { getPart(name.hash, name.text).enabled = shown; }
    // Takes the model's parts and joints (the model keeps the old ones) and
    // binds the animation set.
    void setModel(ModelInstance&& model, AnimationSet* animations);
    // Moves the face polygons' texture coordinates to the face's offset.
    void setFace(uint32_t hash, const char* name, bool remember);
    void setFace(StringHash id, bool remember = true) { setFace(id.hash, id.text, remember); }
    // Turns the head toward `point`.
    void updateHeadLookAt(const psyqo::Vec3& point, Fixed dt);
    // Turn, bounds, animation, state and blinking for one frame.
    void update(Fixed dt);

    // ---- animation ----
    // Samples the animation into the joints, builds every changed joint's
    // pose and skins the changed vertex groups.
    void evaluatePose();

    // ---- states ----
    // Whether the current state is the one named `name` (a state's kName).
    bool isInState(StringHash name) const { return state && state->getName() == name; }
    template <typename T>
    void switchState();
    // Stops where it stands: idle, or seated idle on a chair.
    void goToIdle();
    // The state that velocity and ground contact call for.
    void updateState();

    // ---- movement ----
    // Turns the goTo target (or moveInput) into velocity and a turn.
    void updateGoTo();
    // One frame of velocity against the level. `stepSound` is the landing
    // sound, played after a long enough time in the air.
    void moveAndCollide(const Level& level, Fixed dt, SoundHandle stepSound);
    // The cells of `grid` (of an object at `objectPosition` turned by
    // `objectYaw`) that the collision sphere covers.
    ColliderSpan getSphereCells(const GridPartition& grid, const psyqo::Vec3& objectPosition, Angle objectYaw) const;

private:
    void blink();
    void skinChangedGroups();
    // Parts of moveAndCollide.
    bool landsOnEdge(const Level& level);
    void findCeiling(const Level& level, int32_t reach);
    void pushOutOfWalls(const Level& level);
    void pushOutOfColliders(const Level& level);
    void pushOutOfBlockSides(const Level& level);
};

template <typename T>
void CharacterObject::switchState() {
    if (isInState(T::kName)) return;
    if (state) state->exit(*this);
    state = eastl::unique_ptr<ICharacterState>(new T());
    state->enter(*this);
}
