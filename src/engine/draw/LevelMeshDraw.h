// The level's scenery meshes as GPU packets: every textured face of a static
// object's part projected through the GTE (which holds the object's
// transform relative to the camera), tested against the screen and its back
// side, and sorted by depth into the current ordering table. Faces flagged
// for it that come near the camera are subdivided. One draw per fog state:
// fog off, depth-cue fog and overlay fog.
#pragma once

#include <engine/model/ModelPart.h>

void drawLevelMesh(const ModelPart& part);
void drawLevelMeshFog(const ModelPart& part);
void drawLevelMeshFogOverlay(const ModelPart& part);

// The draw the fog state selects.
void drawLevelPart(const ModelPart& part);
