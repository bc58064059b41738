// Reads file descriptions from JSON. Names (tags, hashes) may be given as
// text, hashed as the game hashes names, or as numbers; colours as "#RRGGBB"
// or as 15-bit console colours.
#pragma once

#include "Descriptions.h"

#include <nlohmann/json.hpp>

namespace datawriter {

TimDesc timFromJson(const nlohmann::json& j);
FontDesc fontFromJson(const nlohmann::json& j);
BitmapFontDesc bitmapFontFromJson(const nlohmann::json& j);
BitmapFontSheetDesc bitmapFontSheetFromJson(const nlohmann::json& j);
StringTableDesc stringTableFromJson(const nlohmann::json& j);
AnimationFileDesc animationsFromJson(const nlohmann::json& j);
ModelDesc modelFromJson(const nlohmann::json& j);
LevelDesc levelFromJson(const nlohmann::json& j);
SoundDesc soundFromJson(const nlohmann::json& j);
SongDesc songFromJson(const nlohmann::json& j);

uint32_t nameFromJson(const nlohmann::json& j);
uint16_t colourFromJson(const nlohmann::json& j);

}  // namespace datawriter
