// Objects of the house that its script and its cutscenes both show, hide or
// move: the desk chair's parts and the game console with its cables and pad.
#pragma once

#include <engine/core/StringHash.h>

// The desk chair: the seat turns, the base and shadow stay.
inline constexpr StringHash kChairTop = "ChairTop";
inline constexpr StringHash kChairBottom = "ChairBottom";
inline constexpr StringHash kChairShadow = "ChairShadow";
inline constexpr StringHash kChairParts[] = {kChairTop, kChairBottom, kChairShadow};
// The TV's halo.
inline constexpr StringHash kTvLight = "TVLight";
// The console and what belongs to it: not in the dream house, back on waking.
inline constexpr StringHash kConsoleParts[] = {"Console", "ZIBOCables", "Gamepad"};
