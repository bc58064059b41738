// Names the game looks up in the player's model and animation set: her plain
// model (without a costume), the animations cutscenes and the photo pose play
// on her, the hand that shows the peace sign, and the cutscene that stands
// her up from the chair.
#pragma once

#include <engine/core/StringHash.h>

inline constexpr StringHash kPlayerPlainModel = "sefa.fm";
inline constexpr StringHash kIdleAnimation = "Idle";
inline constexpr StringHash kWalkAnimation = "Walk";
inline constexpr StringHash kSitChairAnimation = "SitChair";
inline constexpr StringHash kWalkChairAnimation = "WalkChair";
inline constexpr StringHash kSitStartAnimation = "SitStart";
inline constexpr StringHash kCameraPoseAnimation = "CameraPose";
inline constexpr StringHash kHandPeacePart = "HandPeace.R";
// The cutscene that stands her up from the desk chair.
inline constexpr StringHash kStandUpList = "stand_up_cutscene";
