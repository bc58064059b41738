/*
 * Converts JSON descriptions into the writer's description structs. Every integer goes through one
 * checked reader, so a wrong type or out-of-range value throws invalid_argument naming the field.
 * Readers for nested parts (texels, faces, meshes, level records, song notes) sit in an anonymous
 * namespace and are combined by the public *FromJson functions that DataSet's writers call. Names
 * are hashed strings or raw integers, and colours are "#RRGGBB" strings or raw 16-bit words. Level
 * reading also cuts the faces of every model mesh and expands block cuboids into faces.
 */
#include "DescriptionJson.h"

#include "BlockShapes.h"
#include "DataWriter.h"
#include "FaceCutting.h"
#include "ModelShapes.h"

#include <engine/core/StringHash.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace datawriter {

using nlohmann::json;

namespace {
// Floats such as 1.0 and strings are refused as not integers. The value is widened to int64 before
// the range test, so 300 for uint8_t or -1 for uint16_t throws instead of wrapping.
template <class T>
T integer(const json& v, const char* what) {
    if (!v.is_number_integer())
        throw std::invalid_argument(std::string(what) + ": an integer is needed, got " + v.dump());
    const auto value = v.get<int64_t>();
    if (value < int64_t(std::numeric_limits<T>::min()) || value > int64_t(std::numeric_limits<T>::max()))
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(value) + " is out of range");
    return T(value);
}

// An absent key returns the fallback unchecked. A present key is checked with the key as the error
// label, so a null value there throws.
template <class T>
T integer(const json& j, const char* key, T fallback) {
    return j.contains(key) ? integer<T>(j.at(key), key) : fallback;
}

// Exactly N entries are required, each checked like a single integer, so a two-value vertex or a
// five-value uv throws.
template <class T, size_t N>
std::array<T, N> integers(const json& v, const char* what) {
    if (!v.is_array() || v.size() != N)
        throw std::invalid_argument(std::string(what) + ": " + std::to_string(N) + " values are needed");
    std::array<T, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = integer<T>(v[i], what);
    return out;
}

// A missing key gives an empty vector, not an error. Items are read in order, and any exception
// from the reader passes straight out.
template <class T>
std::vector<T> list(const json& j, const char* key, T (*read)(const json&)) {
    std::vector<T> out;
    if (!j.contains(key)) return out;
    for (const json& item : j.at(key)) out.push_back(read(item));
    return out;
}

// An absent name reads as 0.
uint32_t name(const json& j, const char* key) { return j.contains(key) ? nameFromJson(j.at(key)) : 0; }

Position position(const json& j, const char* key) {
    // An absent position reads as all zeros.
    return j.contains(key) ? integers<int32_t, 3>(j.at(key), key) : Position{};
}

VertexDesc vertex(const json& v) {
    const auto a = integers<int16_t, 3>(v, "vertex");
    return {a[0], a[1], a[2]};
}

Rgb rgb(const json& v) { return integers<uint8_t, 3>(v, "colour"); }

// ---- textures ----
// Small pictures drawn over the texels at their own places: rows of hex
// digits (one per texel), '.' leaving the texel below as it is.
void applyPatches(const json& patches, std::vector<uint8_t>& texels, int width, int height) {
    for (const json& patch : patches) {
        // Patches apply in list order, so a later patch overwrites an earlier one where they
        // overlap.
        const auto at = integers<int, 2>(patch.at("at"), "patch at");
        const json& rows = patch.at("rows");
        for (size_t y = 0; y < rows.size(); ++y) {
            const std::string line = rows[y].get<std::string>();
            for (size_t x = 0; x < line.size(); ++x) {
                // The '.' skip comes before the bounds test, so transparent parts of a patch may
                // hang past the image edge; only texels actually written must lie inside.
                if (line[x] == '.') continue;
                const int tx = at[0] + int(x), ty = at[1] + int(y);
                if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                    throw std::invalid_argument("texture: patch at " + patch.at("at").dump() + " leaves the image");
                // Each character is one hex digit, so patch values range from 0 to 15. A non-hex
                // character makes stoi throw invalid_argument.
                texels[size_t(ty) * width + tx] = uint8_t(std::stoi(std::string(1, line[x]), nullptr, 16));
            }
        }
    }
}

// Solid rectangles [x, y, w, h] of one texel value over the base texels
// (swatches of an atlas), drawn before the patches.
void fillRects(const json& rects, std::vector<uint8_t>& texels, int width, int height) {
    for (const json& r : rects) {
        const auto rect = integers<int, 4>(r.at("rect"), "rect");
        const auto index = integer<uint8_t>(r.at("index"), "rect index");
        // Zero width or height is allowed and draws nothing. For example, [6, 0, 3, 1] on an
        // 8-wide image throws because 6 + 3 > 8.
        if (rect[0] < 0 || rect[1] < 0 || rect[2] < 0 || rect[3] < 0 || rect[0] + rect[2] > width ||
            rect[1] + rect[3] > height)
            throw std::invalid_argument("texture: rect " + r.at("rect").dump() + " leaves the image");
        for (int y = rect[1]; y < rect[1] + rect[3]; ++y)
            for (int x = rect[0]; x < rect[0] + rect[2]; ++x) texels[size_t(y) * width + x] = index;
    }
}

// Only the first base source found is used, in the order fill, rows, checker, gradient, bricks;
// any others are ignored. Rects, then patches, then the border are drawn over it in that order, so
// the border wins wherever they overlap.
std::vector<uint8_t> texelsFromJson(const json& source, int width, int height) {
    // Texels start at zero, so rows shorter than the image and patch-only textures leave index 0
    // elsewhere.
    std::vector<uint8_t> texels(size_t(width) * size_t(height), 0);
    auto at = [&](int x, int y) -> uint8_t& { return texels[size_t(y) * width + x]; };
    if (source.contains("fill")) {
        std::fill(texels.begin(), texels.end(), integer<uint8_t>(source.at("fill"), "fill"));
    } else if (source.contains("rows")) {
        const json& rows = source.at("rows");
        // With "digits": 2, the line "0A1F" gives texels 0x0A and 0x1F, which 8-bit textures need.
        const int digits = source.value("digits", 1);  // hex digits per texel
        for (int y = 0; y < height && y < int(rows.size()); ++y) {
            const std::string line = rows[size_t(y)].get<std::string>();
            // The loop stops at the first incomplete digit group, so trailing digits that do not
            // fill a group are ignored, and so are texels past the width.
            for (int x = 0; x < width && size_t((x + 1) * digits) <= line.size(); ++x) {
                const std::string digitText = line.substr(size_t(x * digits), size_t(digits));
                // A '.' anywhere in a group makes the whole texel 0.
                at(x, y) = digitText.find('.') != std::string::npos ? 0 : uint8_t(std::stoi(digitText, nullptr, 16));
            }
        }
    } else if (source.contains("checker")) {
        const json& c = source.at("checker");
        // The size is clamped to at least 1 to avoid dividing by zero. With size 8, texel (9, 0)
        // gives 9/8 + 0 = 1, which is odd, so it takes indices[1].
        const int size = std::max(1, c.value("size", 8));
        const auto indices = integers<uint8_t, 2>(c.at("indices"), "checker indices");
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) at(x, y) = indices[size_t((x / size + y / size) % 2)];
    } else if (source.contains("gradient")) {
        const json& g = source.at("gradient");
        const bool alongX = g.value("direction", std::string("y")) == "x";
        const int from = g.value("from", 0), to = g.value("to", 15);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Along x with width 4 and range 0 to 15, the span is 3, so x = 0, 1, 2, 3 give 0,
                // 5, 10, 15. The span floor of 1 keeps a one-texel image from dividing by zero.
                const int t = alongX ? x : y, span = std::max(1, (alongX ? width : height) - 1);
                at(x, y) = uint8_t(from + (to - from) * t / span);
            }
    } else if (source.contains("bricks")) {
        const json& b = source.at("bricks");
        // The minimum of 2 keeps the first and last column and row of a brick apart, so mortar and
        // shade both show.
        const int bw = std::max(2, b.value("width", 16)), bh = std::max(2, b.value("height", 8));
        const auto brick = integer<uint8_t>(b, "brick", 1), mortar = integer<uint8_t>(b, "mortar", 2);
        const auto shade = integer<uint8_t>(b, "shade", brick);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Odd brick rows shift by half a brick. With width 16 and height 8, texel (0, 8)
                // is in row 1 with offset 8, so bx = 8; by is 0, so the texel is mortar.
                const int row = y / bh, offset = (row % 2) * bw / 2;
                const int bx = (x + offset) % bw, by = y % bh;
                // Mortar is tested first, so it wins at a brick's corners. The shade takes each
                // brick's last row and last column and defaults to the brick index.
                at(x, y) = (bx == 0 || by == 0) ? mortar : (by == bh - 1 || bx == bw - 1) ? shade : brick;
            }
    } else if (!source.contains("patches")) {
        // Patches alone are a valid source, drawn over all-zero texels.
        throw std::invalid_argument("texture: texels need fill, rows, checker, gradient, bricks or patches");
    }
    if (source.contains("rects")) fillRects(source.at("rects"), texels, width, height);
    if (source.contains("patches")) applyPatches(source.at("patches"), texels, width, height);
    if (source.contains("border")) {
        const auto border = integer<uint8_t>(source.at("border"), "border");
        // The border overwrites the outermost ring after rects and patches have been drawn.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) at(x, y) = border;
    }
    return texels;
}

GlyphDesc glyph(const json& g) {
    GlyphDesc d;
    // A string code takes only its first byte, so "A" gives 65 and a multi-byte UTF-8 character
    // gives just its lead byte. An empty string throws out_of_range from at(0).
    d.codePoint = g.at("code").is_string() ? uint16_t(uint8_t(g.at("code").get<std::string>().at(0)))
                                            : integer<uint16_t>(g.at("code"), "code");
    d.u = integer<uint8_t>(g, "u", 0);
    d.v = integer<uint8_t>(g, "v", 0);
    d.width = integer<uint8_t>(g, "width", 0);
    d.height = integer<uint8_t>(g, "height", 0);
    d.xOffset = integer<int8_t>(g, "xOffset", 0);
    d.yOffset = integer<int8_t>(g, "yOffset", 0);
    // Advance defaults to the width read just above, so this line must stay after it.
    d.advance = integer<uint8_t>(g, "advance", d.width);
    return d;
}

// ---- models ----
SurfaceDesc surface(const json& j) {
    SurfaceDesc s;
    s.textureId = integer<uint16_t>(j, "texture", 0);
    s.clutIndex = integer<uint16_t>(j, "clutIndex", 0);
    s.tpage = integer<uint16_t>(j, "tpage", 0);
    s.faceFlags = integer<uint8_t>(j, "flags", 0);
    // The uv and colour keep the struct's defaults unless given.
    if (j.contains("uv")) s.uv = integers<uint8_t, 4>(j.at("uv"), "uv");
    if (j.contains("color")) s.color = rgb(j.at("color"));
    return s;
}

TexturedFaceDesc texturedFace(const json& f) {
    TexturedFaceDesc d;
    // "vertices" is required; at() throws when it is absent.
    for (const json& v : f.at("vertices")) d.vertices.push_back(vertex(v));
    if (f.contains("uvs"))
        for (const json& t : f.at("uvs")) d.uvs.push_back(integers<uint8_t, 2>(t, "uv"));
    if (f.contains("colors"))
        for (const json& c : f.at("colors")) d.colors.push_back(rgb(c));
    // A single "color" replaces any "colors" list read just above.
    if (f.contains("color")) d.colors = {rgb(f.at("color"))};
    d.textureId = integer<uint16_t>(f, "texture", 0);
    d.clutIndex = integer<uint16_t>(f, "clutIndex", 0);
    d.tpage = integer<uint16_t>(f, "tpage", 0);
    d.depthBias = integer<int8_t>(f, "depthBias", 0);
    d.faceFlags = integer<uint8_t>(f, "flags", 0);
    d.code = integer<uint8_t>(f, "code", 0);
    d.faceMark = integer<uint8_t>(f, "faceMark", 0);
    d.scroll = integer<uint16_t>(f, "scroll", 0);
    return d;
}

GouraudFaceDesc gouraudFace(const json& f) {
    GouraudFaceDesc d;
    if (f.contains("vertices"))
        for (const json& v : f.at("vertices")) d.vertices.push_back(vertex(v));
    if (f.contains("words"))
        for (const json& w : f.at("words")) d.words.push_back(integer<uint32_t>(w, "word"));
    return d;
}

MeshDesc mesh(const json& m) {
    MeshDesc d;
    d.name = name(m, "name");
    d.joint = integer<uint16_t>(m, "joint", 0);
    if (m.contains("jointGroups")) {
        // An empty "jointGroups" array still sets hasJointGroups.
        d.hasJointGroups = true;
        for (const json& v : m.at("jointGroups")) d.jointGroups.push_back(integer<uint16_t>(v, "joint group"));
    }
    d.triangles = list<TexturedFaceDesc>(m, "triangles", texturedFace);
    d.quads = list<TexturedFaceDesc>(m, "quads", texturedFace);
    d.gouraudTriangles = list<GouraudFaceDesc>(m, "gouraudTriangles", gouraudFace);
    d.gouraudQuads = list<GouraudFaceDesc>(m, "gouraudQuads", gouraudFace);
    if (m.contains("boxes")) {
        for (const json& b : m.at("boxes")) {
            std::vector<std::string> skip;
            if (b.contains("skip")) skip = b.at("skip").get<std::vector<std::string>>();
            // Box and plane faces are appended by addBox and addPlane after the faces listed
            // above.
            addBox(d, vertex(b.at("min")), vertex(b.at("max")), surface(b), b.value("inward", false), skip);
        }
    }
    if (m.contains("planes")) {
        for (const json& p : m.at("planes")) {
            const auto lo = integers<int16_t, 2>(p.at("min"), "plane min");
            const auto hi = integers<int16_t, 2>(p.at("max"), "plane max");
            // Planes default to one tile in each direction.
            const auto tiles = p.contains("tiles") ? integers<int, 2>(p.at("tiles"), "tiles") : std::array<int, 2>{1, 1};
            addPlane(d, integer<int16_t>(p, "y", 0), lo[0], lo[1], hi[0], hi[1], tiles[0], tiles[1], surface(p));
        }
    }
    if (m.contains("normals")) {
        const json& n = m.at("normals");
        // Any value other than false (true, an array, even an object) sets hasNormals. Only an
        // array also supplies explicit normals.
        d.hasNormals = n.is_boolean() ? n.get<bool>() : true;
        if (n.is_array())
            for (const json& v : n) d.normals.push_back(vertex(v));
    }
    return d;
}

JointDesc joint(const json& j) {
    JointDesc d;
    d.name = name(j, "name");
    if (j.contains("position")) d.position = vertex(j.at("position"));
    if (j.contains("rotation")) d.rotation = integers<int16_t, 4>(j.at("rotation"), "rotation");
    d.firstChild = integer<uint8_t>(j, "firstChild", 255);
    d.nextSibling = integer<uint8_t>(j, "nextSibling", 255);
    return d;
}

// ---- levels ----
StaticObjectDesc staticObject(const json& o) {
    StaticObjectDesc d;
    d.position = position(o, "position");
    // "block": true forces flags to 1, and "flags" is then not read.
    d.flags = o.value("block", false) ? 1u : integer<uint32_t>(o, "flags", 0);
    d.mesh = integer<uint16_t>(o, "mesh", 0);
    d.yaw = integer<int16_t>(o, "yaw", 0);
    if (o.contains("bounds")) d.bounds = integers<int16_t, 6>(o.at("bounds"), "bounds");
    return d;
}
ObjectTagDesc objectTag(const json& t) { return {name(t, "tag"), integer<uint32_t>(t, "object", 0)}; }
ColliderDesc collider(const json& c) {
    return {name(c, "tag"), position(c, "position"), integer<int16_t>(c, "angle", 0), position(c, "min"),
            position(c, "max")};
}
NpcDesc npc(const json& n) {
    return {name(n, "tag"), name(n, "type"), position(n, "position"), integer<int16_t>(n, "yaw", 0)};
}
TriggerDesc trigger(const json& t) {
    return {integer<uint8_t>(t, "type", 0), name(t, "tag"), name(t, "target"), position(t, "min"),
            position(t, "max")};
}
TaggedPointDesc taggedPoint(const json& p) {
    return {name(p, "tag"), position(p, "position"), integer<int16_t>(p, "angle", 0)};
}
CameraDesc camera(const json& c) {
    CameraDesc d{name(c, "tag"), position(c, "position")};
    if (c.contains("angles")) d.angles = integers<int16_t, 2>(c.at("angles"), "angles");
    return d;
}
LightDesc light(const json& l) {
    // A colour array is packed red in the low byte: [255, 128, 0] gives 0x0080FF. A number is
    // taken as the packed word.
    const uint32_t color = l.contains("color") && l.at("color").is_array()
                               ? uint32_t(rgb(l.at("color"))[0]) | uint32_t(rgb(l.at("color"))[1]) << 8 |
                                     uint32_t(rgb(l.at("color"))[2]) << 16
                               : integer<uint32_t>(l, "color", 0);
    // Size defaults to 4096 when absent.
    return {name(l, "tag"), position(l, "position"), integer<int32_t>(l, "size", 4096), color};
}
GridPartitionDesc gridPartition(const json& g) {
    GridPartitionDesc d;
    d.mesh = integer<uint32_t>(g, "mesh", 0);
    d.cellSize = integer<int32_t>(g, "cellSize", 4096);
    d.automatic = g.value("automatic", false);
    if (g.contains("cells")) {
        for (const json& c : g.at("cells")) {
            GridCellDesc cell;
            if (c.contains("cell")) {
                const auto xz = integers<int16_t, 2>(c.at("cell"), "cell");
                // The key packs z into the high half and x into the low half as 16-bit two's
                // complement: cell [-1, 2] gives 0x0002FFFF.
                cell.key = int32_t(uint32_t(uint16_t(xz[1])) << 16 | uint16_t(xz[0]));
            } else {
                cell.key = integer<int32_t>(c, "key", 0);
            }
            // An absent range gives start 0 and count 0.
            const auto tri = c.contains("triangles") ? integers<uint16_t, 2>(c.at("triangles"), "triangles")
                                                     : std::array<uint16_t, 2>{};
            const auto quad =
                c.contains("quads") ? integers<uint16_t, 2>(c.at("quads"), "quads") : std::array<uint16_t, 2>{};
            cell.triangleStart = tri[0], cell.triangleCount = tri[1];
            cell.quadStart = quad[0], cell.quadCount = quad[1];
            d.cells.push_back(cell);
        }
    }
    if (g.contains("faceIndices"))
        for (const json& i : g.at("faceIndices")) d.faceIndices.push_back(integer<uint16_t>(i, "face index"));
    return d;
}
BillboardTypeDesc billboardType(const json& t) {
    BillboardTypeDesc d;
    d.tpage = integer<uint16_t>(t, "tpage", 0);
    d.clut = integer<uint16_t>(t, "clut", 0);
    d.textureId = integer<uint16_t>(t, "texture", 0);
    d.flags = integer<uint16_t>(t, "flags", 0);
    if (t.contains("uv")) {
        const auto uv = integers<uint8_t, 4>(t.at("uv"), "uv");
        d.u0 = uv[0], d.v0 = uv[1], d.u1 = uv[2], d.v1 = uv[3];
    }
    return d;
}
BillboardDesc billboard(const json& b) {
    return {integer<uint32_t>(b, "type", 0), position(b, "position"), integer<int16_t>(b, "width", 4096),
            integer<int16_t>(b, "height", 4096)};
}
TextDesc text(const json& t) { return {position(t, "position"), t.value("text", std::string())}; }
BlockFaceDesc blockFace(const json& f) {
    BlockFaceDesc d;
    const auto p = integers<int16_t, 3>(f.at("position"), "block face position");
    d.x = p[0], d.y = p[1], d.z = p[2];
    if (f.contains("color")) d.color = rgb(f.at("color"));
    d.faceType = integer<uint8_t>(f, "faceType", 0);
    return d;
}
// Listed faces first, then the faces of each cuboid of blocks.
std::vector<BlockFaceDesc> blockMesh(const json& m) {
    std::vector<BlockFaceDesc> faces = list<BlockFaceDesc>(m, "faces", blockFace);
    if (m.contains("cuboids")) {
        for (const json& c : m.at("cuboids")) {
            BlockCuboidDesc cuboid;
            cuboid.min = integers<int16_t, 3>(c.at("min"), "cuboid min");
            // Without "blocks" the cuboid is one block each way; addBlockCuboid throws on
            // non-positive counts or faces past 16-bit coordinates.
            if (c.contains("blocks")) cuboid.blocks = integers<int, 3>(c.at("blocks"), "cuboid blocks");
            if (c.contains("top")) cuboid.topColor = rgb(c.at("top"));
            if (c.contains("side")) cuboid.sideColor = rgb(c.at("side"));
            addBlockCuboid(faces, cuboid);
        }
    }
    return faces;
}

// ---- animations, strings, sounds, songs ----
AnimationKeyDesc animationKey(const json& k) {
    AnimationKeyDesc d;
    d.time = integer<uint32_t>(k, "time", 0);
    // Key times are frames x 4096; "frame" gives a whole frame instead.
    if (k.contains("frame")) d.time = integer<uint32_t>(k, "frame", 0) * 4096u;
    if (k.contains("values")) {
        const json& v = k.at("values");
        // Values beyond the fourth are ignored; missing ones keep their default.
        for (size_t i = 0; i < v.size() && i < 4; ++i) d.values[i] = integer<int16_t>(v[i], "key value");
    }
    return d;
}
AnimationTrackDesc animationTrack(const json& t) {
    return {integer<uint8_t>(t, "kind", 0), integer<uint8_t>(t, "joint", 0),
            list<AnimationKeyDesc>(t, "keys", animationKey)};
}
AnimationEventDesc animationEvent(const json& e) { return {name(e, "name"), integer<int32_t>(e, "frame", 0)}; }
AnimationDesc animation(const json& a) {
    AnimationDesc d;
    d.name = name(a, "name");
    // "loops": true forces flags to 1, and "flags" is then not read.
    d.flags = a.value("loops", false) ? 1u : integer<uint32_t>(a, "flags", 0);
    d.frames = integer<uint16_t>(a, "frames", 0);
    d.tracks = list<AnimationTrackDesc>(a, "tracks", animationTrack);
    d.events = list<AnimationEventDesc>(a, "events", animationEvent);
    return d;
}
StringDesc stringRecord(const json& s) { return {name(s, "id"), s.value("text", std::string())}; }
SoundDesc::Tone tone(const json& t) {
    SoundDesc::Tone d;
    // These fields are read with json::value rather than integer(), so they get no range check
    // here.
    d.frequency = t.value("frequency", d.frequency);
    d.seconds = t.value("seconds", d.seconds);
    d.volume = t.value("volume", d.volume);
    d.shape = t.value("shape", d.shape);
    return d;
}
SongSampleDesc songSample(const json& s) {
    SongSampleDesc d;
    d.name = s.value("name", d.name);
    d.wave = s.value("wave", d.wave);
    d.length = s.value("length", d.length);
    d.volume = s.value("volume", d.volume);
    return d;
}
// "C-2 1" or "C-2 1 F06" (effect and parameter in hex); "" or "---" for none.
SongNoteDesc songNote(const json& n) {
    SongNoteDesc d;
    const std::string textValue = n.get<std::string>();
    // An empty note and "---" both give a default note with nothing set.
    if (textValue.empty() || textValue == "---") return d;
    d.note = textValue.substr(0, 3);
    // For "C-2 1 F06" the sample text runs from index 4 to the next space, giving 1. Without a
    // later space, the rest of the string is the sample.
    if (textValue.size() > 4) d.sample = std::stoi(textValue.substr(4, textValue.find(' ', 4) - 4));
    const size_t effect = textValue.find(' ', 4);
    // An effect needs one digit plus two parameter digits after the space; "F06" gives effect 15
    // and parameter 6. Shorter trailing text is ignored.
    if (effect != std::string::npos && textValue.size() >= effect + 4) {
        d.effect = std::stoi(textValue.substr(effect + 1, 1), nullptr, 16);
        d.effectParam = std::stoi(textValue.substr(effect + 2, 2), nullptr, 16);
    }
    // The note "..." means no note, but its sample and effect are still kept.
    if (d.note == "...") d.note.clear();
    return d;
}
SongPatternDesc songPattern(const json& p) {
    SongPatternDesc d;
    // Row keys are decimal numbers parsed with stoi, so a non-numeric key throws. Channels past
    // the fourth are dropped.
    for (const auto& [row, notes] : p.at("rows").items()) {
        std::array<SongNoteDesc, 4> channels{};
        for (size_t c = 0; c < notes.size() && c < 4; ++c) channels[c] = songNote(notes[c]);
        d.rows[std::stoi(row)] = channels;
    }
    return d;
}
}  // namespace

uint32_t nameFromJson(const json& j) {
    // A string is hashed; an integer is taken as the hash itself.
    if (j.is_string()) return hashName(j.get<std::string>());
    return integer<uint32_t>(j, "name");
}

uint16_t colourFromJson(const json& j) {
    if (j.is_string()) {
        // A trailing '~' sets the semi-transparency bit: the GPU blends such
        // texels of a semi-transparent polygon and draws the others opaque.
        const std::string text = j.get<std::string>();
        // For example, "#E8F0F8~" is eight characters ending in '~', so it is read as translucent.
        const bool translucent = text.size() == 8 && text[7] == '~';
        // The colour needs a '#' followed by exactly six hex digits, then either nothing or '~' at
        // index 7. "#E8F0FG" fails because its first non-hex character is at 6.
        if ((text.size() != 7 && !translucent) || text[0] != '#' ||
            text.find_first_not_of("0123456789abcdefABCDEF", 1) != (translucent ? 7 : std::string::npos))
            throw std::invalid_argument("colour: #RRGGBB or #RRGGBB~ expected: " + text);
        const auto value = std::stoul(text.substr(1, 6), nullptr, 16);
        // 0xE8F0F8 splits into red 0xE8, green 0xF0, blue 0xF8 before packing.
        return rgb15(int(value >> 16 & 0xFF), int(value >> 8 & 0xFF), int(value & 0xFF), translucent);
    }
    // A number is stored as the raw word: 0x1234 stays 0x1234, and anything above 65535 throws.
    return integer<uint16_t>(j, "colour");
}

static std::vector<std::vector<uint16_t>> coloursFromJson(const json& tables) {
    std::vector<std::vector<uint16_t>> out;
    for (const json& table : tables) {
        std::vector<uint16_t> colours;
        for (const json& c : table) colours.push_back(colourFromJson(c));
        out.push_back(colours);
    }
    return out;
}

TimDesc timFromJson(const json& j) {
    TimDesc d;
    // bpp is read without a range check.
    d.bitsPerPixel = j.value("bpp", 4);
    d.id = integer<uint16_t>(j, "id", 0);
    // Width and height are required and read without a range check.
    d.width = j.at("width").get<int>();
    d.height = j.at("height").get<int>();
    if (j.contains("cluts")) {
        for (const json& table : j.at("cluts")) {
            std::vector<uint16_t> colours;
            for (const json& c : table) colours.push_back(colourFromJson(c));
            d.cluts.push_back(colours);
        }
    }
    // Texels must be read after width and height, which size them.
    d.texels = texelsFromJson(j.at("texels"), d.width, d.height);
    return d;
}

FontDesc fontFromJson(const json& j) {
    FontDesc d;
    d.flags = integer<uint16_t>(j, "flags", 0);
    d.lineHeight = integer<uint8_t>(j, "lineHeight", 0);
    d.header1 = integer<uint8_t>(j, "header1", 0);
    d.header2 = integer<uint8_t>(j, "header2", 0);
    d.glyphs = list<GlyphDesc>(j, "glyphs", glyph);
    return d;
}

BitmapFontDesc bitmapFontFromJson(const json& j) {
    BitmapFontDesc d;
    d.textureId = integer<uint16_t>(j, "textureId", 0);
    d.cellWidth = j.value("cellWidth", d.cellWidth);
    d.cellHeight = j.value("cellHeight", d.cellHeight);
    d.textureWidth = j.value("textureWidth", d.textureWidth);
    d.lineHeight = integer<uint8_t>(j, "lineHeight", d.lineHeight);
    d.flags = integer<uint16_t>(j, "flags", d.flags);
    d.spacing = j.value("spacing", d.spacing);
    if (j.contains("colours"))
        for (const json& c : j.at("colours")) d.colours.push_back(colourFromJson(c));
    if (j.contains("extraColours")) d.extraColours = coloursFromJson(j.at("extraColours"));
    if (j.contains("origin")) {
        const auto origin = integers<uint8_t, 2>(j.at("origin"), "origin");
        d.originU = origin[0], d.originV = origin[1];
    }
    d.yOffset = integer<int8_t>(j, "yOffset", 0);
    // An absent header1 stores -1.
    d.header1 = j.contains("header1") ? integer<uint8_t>(j.at("header1"), "header1") : -1;
    d.fixedAdvance = integer<uint8_t>(j, "fixedAdvance", 0);
    for (const auto& [key, rows] : j.at("glyphs").items()) {
        // One-character keys are read as their byte, longer ones as decimal: "A" and "65" both
        // give 65, but "7" gives 55, not 7.
        const uint16_t code = key.size() == 1 ? uint16_t(uint8_t(key[0])) : uint16_t(std::stoi(key));
        d.glyphs[code] = rows.get<std::vector<std::string>>();
    }
    return d;
}

// The sheet names its fonts; each is a member of the same description.
BitmapFontSheetDesc bitmapFontSheetFromJson(const json& j) {
    const json& sheet = j.at("sheet");
    BitmapFontSheetDesc d;
    d.textureId = integer<uint16_t>(sheet, "textureId", 0);
    d.width = sheet.value("width", d.width);
    d.height = sheet.value("height", d.height);
    d.cluts = coloursFromJson(sheet.at("cluts"));
    // Each listed font name is a member of the same JSON object, and at() throws when it is
    // missing.
    for (const json& name : sheet.at("fonts")) d.fonts.push_back(bitmapFontFromJson(j.at(name.get<std::string>())));
    return d;
}

StringTableDesc stringTableFromJson(const json& j) { return {list<StringDesc>(j, "strings", stringRecord)}; }

AnimationFileDesc animationsFromJson(const json& j) { return {list<AnimationDesc>(j, "animations", animation)}; }

ModelDesc modelFromJson(const json& j) {
    ModelDesc d;
    d.meshes = list<MeshDesc>(j, "meshes", mesh);
    // The "joints" key alone sets hasJoints, even when the list is empty.
    d.hasJoints = j.contains("joints");
    d.joints = list<JointDesc>(j, "joints", joint);
    return d;
}

LevelDesc levelFromJson(const json& j) {
    LevelDesc d;
    if (j.contains("textures")) d.textures = j.at("textures").get<std::vector<std::string>>();
    if (j.contains("models")) d.models = j.at("models").get<std::vector<std::string>>();
    d.song = j.value("song", std::string());
    if (j.contains("model")) d.model = modelFromJson(j.at("model"));
    // Faces are cut after the whole model is read. Without "model" the mesh list is empty and
    // nothing is cut.
    for (MeshDesc& mesh : d.model.meshes) cutLevelFaces(mesh);
    d.staticObjects = list<StaticObjectDesc>(j, "staticObjects", staticObject);
    d.objectTags = list<ObjectTagDesc>(j, "objectTags", objectTag);
    d.colliders = list<ColliderDesc>(j, "colliders", collider);
    d.npcs = list<NpcDesc>(j, "npcs", npc);
    d.triggers = list<TriggerDesc>(j, "triggers", trigger);
    d.spawns = list<TaggedPointDesc>(j, "spawns", taggedPoint);
    // The default spawn reads as 0 when absent.
    d.defaultSpawn = name(j, "defaultSpawn");
    d.points = list<TaggedPointDesc>(j, "points", taggedPoint);
    d.cameras = list<CameraDesc>(j, "cameras", camera);
    d.lights = list<LightDesc>(j, "lights", light);
    d.gridPartitions = list<GridPartitionDesc>(j, "gridPartitions", gridPartition);
    d.billboardTypes = list<BillboardTypeDesc>(j, "billboardTypes", billboardType);
    d.billboards = list<BillboardDesc>(j, "billboards", billboard);
    d.texts = list<TextDesc>(j, "texts", text);
    d.blockMeshes = list<std::vector<BlockFaceDesc>>(j, "blockMeshes", blockMesh);
    return d;
}

SoundDesc soundFromJson(const json& j) {
    SoundDesc d;
    d.sampleRate = j.value("sampleRate", d.sampleRate);
    d.tones = list<SoundDesc::Tone>(j, "tones", tone);
    return d;
}

SongDesc songFromJson(const json& j) {
    SongDesc d;
    d.title = j.value("title", std::string());
    d.samples = list<SongSampleDesc>(j, "samples", songSample);
    d.patterns = list<SongPatternDesc>(j, "patterns", songPattern);
    // "order" is required; at() throws when it is absent.
    d.order = j.at("order").get<std::vector<int>>();
    return d;
}

}  // namespace datawriter
