// Plain descriptions of every game file format, one struct per file kind.
// The writers turn them into files; DescriptionJson reads them from JSON.
// Values are the file's own: angles in the file's 8192 steps per turn,
// positions and sizes in raw 4.12 units, names as their 32-bit hashes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace datawriter {

// ---- Textures (.tim) ----
struct TimDesc {
    int bitsPerPixel = 4;  // 4 or 8
    uint16_t id = 0;
    int width = 0;  // texels; a multiple of 4 (4-bit) or 2 (8-bit)
    int height = 0;
    // Colour tables as 15-bit console colours (0 is transparent).
    std::vector<std::vector<uint16_t>> cluts;
    // width x height colour-table indices, row by row.
    std::vector<uint8_t> texels;
};

// A console colour from 8-bit channels.
constexpr uint16_t rgb15(int r, int g, int b, bool stp = false) {
    return uint16_t((r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (stp ? 0x8000 : 0));
}

// ---- Fonts (.fnt) ----
struct GlyphDesc {
    uint16_t codePoint = 0;
    uint8_t u = 0, v = 0, width = 0, height = 0;
    int8_t xOffset = 0, yOffset = 0;
    uint8_t advance = 0;
};
struct FontDesc {
    uint16_t flags = 0;  // bit 0: use the texture's first colour table
    uint8_t lineHeight = 0;
    uint8_t header1 = 0;
    uint8_t header2 = 0;
    std::vector<GlyphDesc> glyphs;
};

// A font drawn from glyph bitmaps: gives both the .fnt and its .tim.
struct BitmapFontDesc {
    uint16_t textureId = 0;
    int cellWidth = 8;
    int cellHeight = 8;
    int textureWidth = 128;  // texels, 4-bit
    uint8_t lineHeight = 10;
    uint16_t flags = 1;
    std::vector<uint16_t> colours;  // colour table; index 1 draws the glyphs
    // Rows of '#' (ink) and anything else (empty), one string per line.
    std::map<uint16_t, std::vector<std::string>> glyphs;
    int spacing = 1;  // advance = glyph width + spacing
    // Further colour tables after `colours` (icon glyphs drawn with their own).
    std::vector<std::vector<uint16_t>> extraColours;
    // Where the cells start, for fonts that share one texture.
    int originU = 0;
    int originV = 0;
    int8_t yOffset = 0;     // every glyph's
    int header1 = -1;       // -1: the cell height
    int fixedAdvance = 0;   // above 0: every glyph advances by it (monospaced)
};

// Several bitmap fonts laid out in one texture at their own origins.
struct BitmapFontSheetDesc {
    uint16_t textureId = 0;
    int width = 256;
    int height = 0;  // 0: just below the lowest font
    std::vector<std::vector<uint16_t>> cluts;
    std::vector<BitmapFontDesc> fonts;
};

// ---- String table (strings.edt) ----
struct StringDesc {
    uint32_t id = 0;
    std::string text;
};
struct StringTableDesc {
    std::vector<StringDesc> strings;
};

// ---- Animations (.anm) ----
struct AnimationKeyDesc {
    uint32_t time = 0;
    std::array<int16_t, 4> values{};  // rotation: w, x, y, z; translation: x, y, z, unread
};
struct AnimationTrackDesc {
    uint8_t kind = 0;  // 0 rotation, 1 translation, others: times only
    uint8_t joint = 0;
    std::vector<AnimationKeyDesc> keys;
};
struct AnimationEventDesc {
    uint32_t name = 0;
    int32_t frame = 0;
};
struct AnimationDesc {
    uint32_t name = 0;
    uint32_t flags = 0;
    uint16_t frames = 0;
    // Written into the high byte of the track count, which readers ignore.
    uint8_t trackCountHighByte = 0;
    std::vector<AnimationTrackDesc> tracks;
    std::vector<AnimationEventDesc> events;
};
struct AnimationFileDesc {
    std::vector<AnimationDesc> animations;
};

// ---- Models (.fm, and the level model) ----
struct VertexDesc {
    int16_t x = 0, y = 0, z = 0;
};
using Rgb = std::array<uint8_t, 3>;
using Uv = std::array<uint8_t, 2>;

// A textured triangle (3 corners) or quad (4 corners, in the GPU's order:
// 0 and 1 along one edge, 2 and 3 along the opposite edge).
struct TexturedFaceDesc {
    std::vector<VertexDesc> vertices;
    std::vector<Uv> uvs;
    std::vector<Rgb> colors;
    uint16_t textureId = 0;
    uint16_t clutIndex = 0;
    uint16_t tpage = 0;
    int8_t depthBias = 0;
    uint8_t faceFlags = 0;
    uint8_t code = 0;     // the byte after the first colour (GP0 command bits)
    // The byte after the second colour: non-zero marks the polygons of a
    // character's face, whose texture coordinates move with the face.
    uint8_t faceMark = 0;
    uint16_t scroll = 0;  // quads only
};
// Copied GP0 packets: colour/command words alternating with xy words.
struct GouraudFaceDesc {
    std::vector<VertexDesc> vertices;
    std::vector<uint32_t> words;
};
struct MeshDesc {
    uint32_t name = 0;
    uint16_t joint = 0;
    bool hasJointGroups = false;
    std::vector<uint16_t> jointGroups;
    std::vector<TexturedFaceDesc> triangles;
    std::vector<TexturedFaceDesc> quads;
    std::vector<GouraudFaceDesc> gouraudTriangles;
    std::vector<GouraudFaceDesc> gouraudQuads;
    bool hasNormals = false;
    // One per textured face; computed from the faces when left empty.
    std::vector<VertexDesc> normals;
};
struct JointDesc {
    uint32_t name = 0;
    VertexDesc position;
    int16_t skipped = 0;  // the record's unread value
    std::array<int16_t, 4> rotation{4096, 0, 0, 0};
    uint8_t firstChild = 255;
    uint8_t nextSibling = 255;
};
struct ModelDesc {
    bool hasJoints = false;
    uint16_t extraHeaderFlags = 0;  // header bits the reader ignores
    std::vector<MeshDesc> meshes;
    std::vector<JointDesc> joints;
};

// ---- Levels (.lvl) ----
using Position = std::array<int32_t, 3>;
struct StaticObjectDesc {
    Position position{};
    uint32_t flags = 0;  // bit 0: block object
    uint16_t mesh = 0;   // level model mesh, or block mesh for a block object
    int16_t yaw = 0;
    std::array<int16_t, 6> bounds{};  // min x, y, z, max x, y, z
};
struct ObjectTagDesc {
    uint32_t tag = 0;
    uint32_t object = 0;
};
struct ColliderDesc {
    uint32_t tag = 0;
    Position position{};
    int16_t angle = 0;
    Position min{}, max{};
};
struct NpcDesc {
    uint32_t tag = 0, type = 0;
    Position position{};
    int16_t yaw = 0;
};
struct TriggerDesc {
    uint8_t type = 0;
    uint32_t tag = 0, target = 0;
    Position min{}, max{};
};
struct TaggedPointDesc {  // spawns and points
    uint32_t tag = 0;
    Position position{};
    int16_t angle = 0;
};
struct CameraDesc {
    uint32_t tag = 0;
    Position position{};
    std::array<int16_t, 2> angles{};  // as in the file: yaw, then pitch
};
struct LightDesc {
    uint32_t tag = 0;
    Position position{};
    int32_t size = 0;
    uint32_t color = 0;
};
struct GridCellDesc {
    int32_t key = 0;
    uint16_t triangleStart = 0, triangleCount = 0, quadStart = 0, quadCount = 0;
};
struct GridPartitionDesc {
    uint32_t mesh = 0;
    int32_t cellSize = 4096;
    // Computed from the mesh's textured faces when `automatic` is set.
    bool automatic = false;
    std::vector<GridCellDesc> cells;
    std::vector<uint16_t> faceIndices;
};
struct BillboardTypeDesc {
    uint16_t tpage = 0, clut = 0, textureId = 0, flags = 0;
    uint8_t u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};
struct BillboardDesc {
    uint32_t type = 0;
    Position position{};
    int16_t width = 0, height = 0;
};
struct TextDesc {
    Position position{};
    std::string text;
};
struct BlockFaceDesc {
    int16_t x = 0, y = 0, z = 0;
    Rgb color{};
    uint8_t faceType = 0;
};
struct LevelDesc {
    std::vector<std::string> textures;
    std::vector<std::string> models;
    std::string song;
    ModelDesc model;
    std::vector<StaticObjectDesc> staticObjects;
    std::vector<ObjectTagDesc> objectTags;
    std::vector<ColliderDesc> colliders;
    std::vector<NpcDesc> npcs;
    std::vector<TriggerDesc> triggers;
    std::vector<TaggedPointDesc> spawns;
    uint32_t defaultSpawn = 0;
    std::vector<TaggedPointDesc> points;
    std::vector<CameraDesc> cameras;
    std::vector<LightDesc> lights;
    std::vector<GridPartitionDesc> gridPartitions;
    std::vector<BillboardTypeDesc> billboardTypes;
    std::vector<BillboardDesc> billboards;
    std::vector<TextDesc> texts;
    std::vector<std::vector<BlockFaceDesc>> blockMeshes;
};

// ---- Sounds (.wav) ----
struct SoundDesc {
    int sampleRate = 22050;
    struct Tone {
        double frequency = 440;
        double seconds = 0.2;
        double volume = 0.5;  // 0-1
        std::string shape = "sine";  // sine, square, triangle, noise
    };
    std::vector<Tone> tones;  // played one after another, each with a short fade
};

// ---- Songs (tracker modules) ----
struct SongSampleDesc {
    std::string name;
    std::string wave = "square";  // square, sine, saw, triangle, noise
    int length = 32;              // bytes of one cycle (even), looped
    int volume = 48;              // 0-64
};
struct SongNoteDesc {
    std::string note;  // "C-2", "F#3"; empty for none
    int sample = 0;    // 1-based; 0 keeps the channel's
    int effect = 0;
    int effectParam = 0;
};
struct SongPatternDesc {
    // Row number -> the four channels' notes.
    std::map<int, std::array<SongNoteDesc, 4>> rows;
};
struct SongDesc {
    std::string title;
    std::vector<SongSampleDesc> samples;
    std::vector<SongPatternDesc> patterns;
    std::vector<int> order;
};

}  // namespace datawriter
