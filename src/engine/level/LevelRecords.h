// The placed things a level file lists besides its static objects: boxes that
// block, boxes the game tests the player against, characters to spawn, named
// points and cameras, lights, billboards and debug labels.
#pragma once

#include <engine/math/CameraTransform.h>
#include <engine/math/FixedPoint.h>
#include <engine/core/StringHash.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <EASTL/string.h>

#include <cstdint>

// A box that blocks movement, turned about the vertical axis.
struct Collider {
    StringHash tag;
    psyqo::Vec3 position;
    Angle angle = 0;
    psyqo::Vec3 boxMin;  // relative to position
    psyqo::Vec3 boxMax;
    // Only active colliders block and are drawn by the debug overlay.
    bool active = true;
};

// A world-space box; a point is inside when min <= p <= max on every axis.
struct Trigger {
    enum Type : uint32_t { EnterLeave = 0, Interact = 1, SwitchLevel = 2, Door = 3 };
    static constexpr uint8_t kTypeMask = 0x7;

    StringHash tag;     // for doors also the target level
    StringHash target;  // for doors the spawn to use; 0 when none
    psyqo::Vec3 boxMin;
    psyqo::Vec3 boxMax;
    uint32_t type = EnterLeave;
    bool wasInside = false;
    bool isInside = false;

    // Whether a point lies in the box, every bound included.
    bool contains(const psyqo::Vec3& p) const {
        return boxMin.x.raw() <= p.x.raw() && p.x.raw() <= boxMax.x.raw() && boxMin.y.raw() <= p.y.raw() &&
               p.y.raw() <= boxMax.y.raw() && boxMin.z.raw() <= p.z.raw() && p.z.raw() <= boxMax.z.raw();
    }
};

struct LevelNpc {
    StringHash tag;
    StringHash type;  // selects the character's model and setup
    psyqo::Vec3 position;
    Angle yaw = 0;
};

struct Spawner {
    StringHash tag;
    psyqo::Vec3 position;
    Angle angle = 0;
};

struct LevelPoint {
    StringHash tag;
    psyqo::Vec3 position;
    Angle angle = 0;
};

struct LevelCamera {
    StringHash tag;
    CameraTransform transform;
};

struct Light {
    StringHash tag;
    psyqo::Vec3 position;
    Fixed size;
    uint32_t color = 0;  // 0x00BBGGRR
};

// A billboard picture: as in the file, byte for byte. Relocation puts the
// texture's page into `tpage`, its colour table into `clut` and its page
// offsets into the texel corners.
struct BillboardType {
    static constexpr uint16_t kCentred = 0x1;

    uint16_t tpage;
    uint16_t clut;  // an index into the texture's colour tables until relocation
    uint16_t textureId;
    uint16_t flags;
    uint8_t texU0;
    uint8_t texV0;
    uint8_t texU1;
    uint8_t texV1;
};
static_assert(sizeof(BillboardType) == 12);

struct Billboard {
    uint16_t typeIndex = 0;
    psyqo::Vec3 position;
    Fixed width;
    Fixed height;
};

// A label the debug overlay shows in the world.
struct LevelText {
    psyqo::Vec3 position;
    eastl::string text;
};
