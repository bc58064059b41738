/*
 * Puts the game's process-wide state back to its start values in one call, so a process that
 * builds several games in turn gives each the same fog, random seed, video memory, GTE registers,
 * strings, debug text, mesh depth bounds, voices and frame packets.
 */
#include "ProcessGlobals.h"

#include <game/Game.h>
#include <game/render/DebugText.h>

#include <engine/core/Random.h>
#include <engine/core/StringTable.h>
#include <engine/draw/ModelMeshDraw.h>
#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/Fog.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gte/Gte.h>

void resetProcessGlobals() {
    resetFogState();
    randomState = kRandomSeed;
    vramManager = VramManager();
    gte = Gte{};
    stringTable.clear();
    debugTextEnabled = false;
    debugTextLines = DebugTextRing();
    defaultFont = nullptr;
    spriteSemiTransparency = false;
    meshNearestDepth = 0xFFFFF;
    meshFarthestDepth = 0;
    meshNearestIr0 = 0;
    meshScreenBounds = MeshScreenBounds();
    voiceSoundIds.fill(-1);
    voiceFades = {};
    gameFramePackets.reset();
}
