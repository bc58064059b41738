// Model meshes (characters and props) as GPU packets: one pass per face kind,
// a choice of back-face rule, no subdivision and no screen tests, and
// statistics of the depths and screen area the faces covered, which the
// character draw and the shadows read. The GTE holds the mesh's transform
// relative to the camera; the vertex array is the mesh's own or a part's
// private copy, consumed in step with the faces.
#pragma once

#include <engine/model/Mesh.h>

#include <EASTL/vector.h>

#include <cstdint>

struct MeshScreenBounds {
    int16_t minX = 500;
    int16_t minY = 500;
    int16_t maxX = -500;
    int16_t maxY = -500;
};

// Smallest depth index of a face drawn (all three draws).
extern uint32_t meshNearestDepth;
// Largest depth index of a face drawn (flat and fog draws).
extern uint32_t meshFarthestDepth;
// IR0 of vertex 0 of the face that last lowered meshNearestDepth (lit draw).
extern int32_t meshNearestIr0;
// Screen box of the faces drawn (lit draw).
extern MeshScreenBounds meshScreenBounds;

// The values a character draw starts from; the screen box only with
// `screenBounds`.
void resetMeshStatistics(bool screenBounds);

// cullMode 0 treats faces with NCLIP < 0 as back faces, 1 those with
// NCLIP > 0, any other value both. A back face is drawn only when it is
// double-sided and the part is opaque.
void drawMeshFlat(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                  uint8_t cullMode);
void drawMeshFog(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                 uint8_t cullMode);
void drawMeshLit(const Mesh& mesh, const eastl::vector<ShortVector>& vertices);

// The draw the fog state selects.
void drawModelMesh(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                   uint8_t cullMode);
