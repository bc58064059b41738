// Writes every game file format from its plain description.
#pragma once

#include "ByteWriter.h"
#include "Descriptions.h"

namespace datawriter {

WrittenFile writeTim(const TimDesc& tim);
WrittenFile writeFont(const FontDesc& font);
WrittenFile writeStringTable(const StringTableDesc& table);
WrittenFile writeAnimations(const AnimationFileDesc& file);
// A model block at the writer's position (a model file is exactly one).
void writeModel(ByteWriter& out, const ModelDesc& model);
WrittenFile writeModel(const ModelDesc& model);
WrittenFile writeLevel(const LevelDesc& level);
WrittenFile writeSound(const SoundDesc& sound);
WrittenFile writeSong(const SongDesc& song);

// Lays glyph bitmaps out in a 4-bit texture and describes the font over it.
void buildBitmapFont(const BitmapFontDesc& source, FontDesc& font, TimDesc& texture);
// The one texture of fonts that share it; throws when their cells overlap.
TimDesc buildBitmapFontSheet(const BitmapFontSheetDesc& sheet);

// The cells of a grid over the mesh's textured faces, each face listed in
// every cell its ground-plane extent touches (cells truncate toward zero, as
// the game's cell lookup does).
void buildGridPartition(const MeshDesc& mesh, GridPartitionDesc& partition);

// The unit normal (4096) of a face's first three corners, pointing out of
// its visible side.
VertexDesc faceNormal(const TexturedFaceDesc& face);

}  // namespace datawriter
