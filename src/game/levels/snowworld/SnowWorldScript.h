// The snow world: its music, the flat fog sky and falling snow, the endless
// snow ground it draws itself, seven igloos walked into and out of through
// short fade cutscenes (Kama asleep in one, the pink sea in the last), Yuki
// and Tori wandering, the item Yuki gives, Tori posing for photo mode, the
// bed and the door back to the house.
#pragma once

#include "SnowGround.h"

#include <game/LevelScript.h>

#include <engine/core/HashedString.h>

#include <EASTL/vector.h>

#include <cstdint>

struct TextureInfo;

class SnowWorldScript : public LevelScript {
public:
    static constexpr int32_t kIglooCount = 7;
    static constexpr StringHash kKama{"Kama"};

    explicit SnowWorldScript(Game& owner);

    void onLevelStart() override;
    void onNpcInteract(CharacterObject& npc) override;
    bool onTriggerInteract(StringHash tag) override;
    bool onTriggerEnter(StringHash tag) override;
    void update(Fixed dt) override;
    void draw() override;
    void loadResources(Game& owner) override;

    // Walking into an igloo's doorway and out of its inside (IglooCutscenes.cpp).
    void onIglooEnter(StringHash tag);
    void onIglooExit();
    // The igloo an entry trigger belongs to; -1 for any other tag.
    static int32_t iglooEntered(StringHash tag);

    // The ground cells of the last draw.
    GroundCells groundCells;
    eastl::vector<GroundTile> groundTiles;
    // Where the tile set sits in video memory; null while it is not loaded.
    const TextureInfo* tileset = nullptr;
    bool drawGround = true;
    int32_t musicSound = 0;
    // -1 when the music did not start.
    int32_t musicVoice = -1;
    HashedString musicName;
    HashedString tilesetName;
    // The igloo last entered, 0 to 6.
    int32_t iglooId = 0;
    // Photo mode as the previous update saw it.
    bool photoModeSeen = false;
    // What the last draw put into the frame.
    GroundDrawCounts groundDrawn;

private:
    void faceTheCamera(CharacterObject& tori);
};
