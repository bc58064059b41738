// The block world: its music and foggy sky, the twelve figures that drift
// across the wrap-around world, the bed, the door back to the house, the
// toilet with its cutscene, the hat and scarf found there, a locked door, and
// Mafu, who takes the player to a random place of the world when talked to
// and back again the next time.
#pragma once

#include <game/LevelScript.h>
#include <game/levels/Wandering.h>

#include <engine/core/HashedString.h>

#include <EASTL/string.h>
#include <EASTL/vector.h>

#include <cstdint>

struct StaticObject;

class BlockWorldLevelScript : public LevelScript {
public:
    static constexpr int kDudeCount = 12;
    // How long Mafu stands between his wanders, at home or after a teleport.
    static constexpr WanderPauses kMafuPauses{Fixed::fromRaw(2048), Fixed::fromRaw(20480)};

    explicit BlockWorldLevelScript(Game& owner);

    void onLevelStart() override;
    void onNpcInteract(CharacterObject& npc) override;
    bool onTriggerInteract(StringHash tag) override;
    void update(Fixed dt) override;
    void loadResources(Game& owner) override;

    // The player walks into the toilet stall, the door shuts, the toilet
    // flushes, and the player walks out again (BlockWorldToilet.cpp).
    void playToiletCutscene();
    // Mafu's part of a talk (MafuTeleport.cpp): the player is taken to a
    // teleport point, or back among the after-teleport points.
    void doMafuTeleport();

    HashedString musicName;
    int32_t musicSound = 0;
    int32_t toiletSound = 0;
    // "Dude" and a number: the figures' tags.
    eastl::string dudeName;
    // Mafu has taken the player to a teleport point and waits there.
    bool mafuTeleported = false;
    // A .Min and a .Max point per teleport point, in that order.
    eastl::vector<StringHash> teleportBoxTags;
    eastl::vector<StringHash> teleportPointTags;
    eastl::vector<StringHash> afterTeleportPointTags;
    // The teleport point last chosen, 0 to 4.
    int32_t teleportIndex = 0;

private:
    StaticObject& dude(int n);
    // Runs once the teleport has placed the player.
    void onMafuTeleportDone();
};
