// Cutting a level's large faces into small ones. The level draw drops or
// distorts a face whose corners project far outside the screen or behind the
// camera, so console levels are built from faces small enough that none of
// them ever covers much of the view; the data writer does the cutting so
// that descriptions can speak of whole walls and floors. Under overlay fog
// the draw splits no face near the camera, so what stands there is described
// in pieces shorter than the cut.
#pragma once

#include "Descriptions.h"

namespace datawriter {

// The longest edge a face of a level may keep; longer ones are cut.
constexpr int kMaxLevelFaceEdge = 768;

// Cuts every textured face of the mesh whose edges are longer than
// `maxEdge` into a grid of pieces (quads) or by halving its edges
// (triangles), texture coordinates and colours following the corners; every
// piece keeps its face's texture, flags and given normal. Translucent faces
// (flag 0x02 or 0x04) and faces of the first pass (0x08 or 0x40) aside,
// every face gets the near-pass flag, so that the draw splits it further when
// the camera comes close.
void cutLevelFaces(MeshDesc& mesh, int maxEdge = kMaxLevelFaceEdge);

}  // namespace datawriter
