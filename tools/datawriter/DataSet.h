// A data set: the files a manifest lists, written from their descriptions,
// and the disc layout that names them.
#pragma once

#include "ByteWriter.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace datawriter {

// Writes one file of a kind: texture, font, bitmapFont (the .fnt of a font
// drawn from glyph bitmaps), bitmapFontTexture (its .tim), strings,
// animations, model, level, sound, song.
WrittenFile writeFromJson(const std::string& kind, const nlohmann::json& description);

// Reads the manifest {"layout": path, "files": [{name, path, kind, source}],
// "includes": [manifests beside it whose files join the set]}
// (a source is a description, the name of a JSON file beside the manifest,
// or "file.json#member" for one member of such a file), writes every file under `outDir` at its host path (with the
// console extensions rewritten as the disc table reads them) and the layout.
// Returns the paths written.
std::vector<std::filesystem::path> buildDataSet(const std::filesystem::path& manifest,
                                                const std::filesystem::path& outDir);

void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace datawriter
