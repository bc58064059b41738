// The faces of a block object (the block world's cubes): 512-unit squares
// projected one by one, flat-coloured or depth-cued in fog, sorted by depth.
#pragma once

struct BlockMesh;
struct Camera;
struct StaticObject;

// Skips an object farther than 0xC000 on x or z or culled; a face is
// dropped (its arena space given back) when its first corner lies far off
// screen, it faces away, it is at depth 0 or beyond the table, or it lies
// wholly off screen. Expects the camera rotation in the GTE.
void drawBlockObject(const StaticObject& object, const BlockMesh& mesh, const Camera& camera);
