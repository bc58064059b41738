// Every format written by the data writer reads back as described.
#include "SampleFiles.h"

#include <datawriter/DataWriter.h>

#include <engine/model/Animation.h>
#include <engine/draw2d/Font.h>
#include <engine/level/Level.h>
#include <engine/model/Model.h>
#include <engine/core/StringTable.h>
#include <engine/vram/TimImage.h>
#include <engine/vram/VramManager.h>

#include <gtest/gtest.h>

#include <libopenmpt/libopenmpt.hpp>

#include <cstring>

using namespace datawriter;

namespace {

// Wraps the written bytes in a reader tagged with the file name and runs the format's read. It
// then fails if any bytes remain, so a writer that emits extra data or a reader that stops short
// is caught here.
template <class Read>
void readAll(const WrittenFile& file, const char* name, Read read) {
    ByteReader reader(file.bytes.data(), file.bytes.size(), name);
    read(reader);
    EXPECT_TRUE(reader.atEnd()) << name << ": " << reader.remaining() << " bytes not read";
}

// fromRaw takes the integers unscaled, so expectations compare the raw fixed-point values written.
psyqo::Vec3 vecOf(const Position& p) { return psyqo::Vec3::fromRaw(p[0], p[1], p[2]); }
ShortVector shortVec(const VertexDesc& v) { return {v.x, v.y, v.z}; }

// A texel of an image as the texture store sees it: packed into words.
uint8_t texelAt(const TimImage& tim, int x, int y) {
    // For example, a 4-bit image at x=5 gives 4 texels per word: word index 5/4=1, shift
    // 4*(5%4)=4, mask 0xF, which is bits 4 to 7 of the row's second word. An 8-bit image at x=3
    // gives word 1 and shift 8.
    const int perWord = tim.fourBit() ? 4 : 2, bits = tim.fourBit() ? 4 : 8;
    // Rows are widthWords words apart, so y selects the row and x/perWord the word within it.
    const uint16_t word = tim.pixels[size_t(y) * tim.widthWords + x / perWord];
    return uint8_t((word >> (bits * (x % perWord))) & ((1 << bits) - 1));
}

TEST(RoundTrip, Textures) {
    for (const TimDesc& d : {sampleTim4(), sampleTim8()}) {
        TimImage tim;
        readAll(writeTim(d), "t.tim", [&](ByteReader& r) { tim = TimImage::read(r); });
        EXPECT_EQ(tim.id, d.id);
        EXPECT_EQ(tim.fourBit(), d.bitsPerPixel == 4);
        // Words times texels per word recovers the width: sampleTim4 is 8 wide in 2 words,
        // sampleTim8 is 6 wide in 3 words.
        EXPECT_EQ(tim.widthWords * (d.bitsPerPixel == 4 ? 4 : 2), d.width);
        EXPECT_EQ(tim.height, d.height);
        ASSERT_EQ(tim.cluts.size(), d.cluts.size());
        for (size_t t = 0; t < d.cluts.size(); ++t) {
            // Each table reads back at full size for its depth, 16 or 256 entries, though the
            // sample tables hold only 3, 2 and 40.
            EXPECT_EQ(tim.cluts[t].size(), d.bitsPerPixel == 4 ? 16u : 256u);
            // Tables are written as wide as the widest; the rest reads as zero.
            for (size_t i = 0; i < tim.cluts[t].size(); ++i)
                EXPECT_EQ(tim.cluts[t][i], i < d.cluts[t].size() ? d.cluts[t][i] : 0) << t << ":" << i;
        }
        for (int y = 0; y < d.height; ++y)
            for (int x = 0; x < d.width; ++x)
                EXPECT_EQ(texelAt(tim, x, y), d.texels[size_t(y) * d.width + x]) << x << "," << y;
    }
}

TEST(RoundTrip, Fonts) {
    const FontDesc d = sampleFont();
    Font font;
    readAll(writeFont(d), "f.fnt", [&](ByteReader& r) { font.read(r); });
    // Bit 0 of the description's flags is what the font exposes as clutChoice.
    EXPECT_EQ(font.clutChoice, bool(d.flags & 1));
    EXPECT_EQ(font.lineHeight, d.lineHeight);
    EXPECT_EQ(font.header1, d.header1);
    EXPECT_EQ(font.header2, d.header2);
    // Only the described glyphs are checked, each looked up by its code point.
    for (const GlyphDesc& g : d.glyphs) {
        const Glyph& read = font.glyphs[g.codePoint];
        EXPECT_EQ(read.u, g.u);
        EXPECT_EQ(read.v, g.v);
        EXPECT_EQ(read.width, g.width);
        EXPECT_EQ(read.height, g.height);
        EXPECT_EQ(read.xOffset, g.xOffset);
        EXPECT_EQ(read.yOffset, g.yOffset);
        EXPECT_EQ(read.advance, g.advance);
    }
}

TEST(RoundTrip, Strings) {
    const StringTableDesc d = sampleStrings();
    // The table reader reports its count on stdout. Capturing it checks that all three sample
    // strings were counted, and lookups by hashed id then check each text, including the empty and
    // the 300-character one.
    testing::internal::CaptureStdout();
    readAll(writeStringTable(d), "strings.edt", [](ByteReader& r) { readStringTable(r); });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Num strings: 3\n");
    for (const StringDesc& s : d.strings) EXPECT_EQ(getString(StringHash(s.id)), eastl::string(s.text));
}

TEST(RoundTrip, Animations) {
    const AnimationFileDesc d = sampleAnimations();
    eastl::vector<Animation> list;
    readAll(writeAnimations(d), "a.anm", [&](ByteReader& r) { readAnimations(r, list); });
    ASSERT_EQ(list.size(), d.animations.size());
    for (size_t a = 0; a < list.size(); ++a) {
        const AnimationDesc& want = d.animations[a];
        const Animation& got = list[a];
        EXPECT_EQ(got.name.hash, want.name);
        EXPECT_EQ(got.flags, want.flags);
        EXPECT_EQ(got.frameCount, want.frames);
        ASSERT_EQ(got.tracks.size(), want.tracks.size());
        for (size_t t = 0; t < want.tracks.size(); ++t) {
            EXPECT_EQ(got.tracks[t].kind, want.tracks[t].kind);
            EXPECT_EQ(got.tracks[t].joint, want.tracks[t].joint);
            ASSERT_EQ(got.tracks[t].keys.size(), want.tracks[t].keys.size());
            for (size_t k = 0; k < want.tracks[t].keys.size(); ++k) {
                const auto& key = want.tracks[t].keys[k];
                EXPECT_EQ(got.tracks[t].keys[k].time, key.time);
                // The values kept per key depend on track kind: kind 0 keeps 4, kind 1 keeps 3,
                // any other kind keeps none, and every slot not kept must read as zero.
                const int kept = want.tracks[t].kind == 0 ? 4 : want.tracks[t].kind == 1 ? 3 : 0;
                for (int v = 0; v < 4; ++v)
                    EXPECT_EQ(got.tracks[t].keys[k].values[v], v < kept ? key.values[size_t(v)] : 0);
            }
        }
        ASSERT_EQ(got.events.size(), want.events.size());
        // Events are stored by frame, so each described event is looked up at its frame; at()
        // fails the test by throwing when none exists there.
        for (const auto& e : want.events) EXPECT_EQ(got.events.at(e.frame).hash, e.name);
    }
}

// The writer takes one colour for all corners, and grey or uv 0 when none is given.
Uv uvOf(const TexturedFaceDesc& face, size_t corner) { return face.uvs.empty() ? Uv{0, 0} : face.uvs[corner]; }
// A list longer than one is indexed per corner, so it must have an entry for every corner.
Rgb colorOf(const TexturedFaceDesc& face, size_t corner) {
    if (face.colors.empty()) return {128, 128, 128};
    return face.colors.size() == 1 ? face.colors[0] : face.colors[corner];
}

// Shared by triangles and quads. The caller gathers each corner's uv and colour pointer in corner
// order, and each colour is compared as three bytes against the expected Rgb.
template <class Face, size_t N>
void expectFace(const Face& got, const TexturedFaceDesc& want, const TexelCoord (&uvs)[N],
                const uint8_t* const (&colors)[N]) {
    EXPECT_EQ(got.textureId, want.textureId);
    EXPECT_EQ(got.clutIndex, want.clutIndex);
    EXPECT_EQ(got.tpage, want.tpage);
    EXPECT_EQ(got.depthBias, want.depthBias);
    EXPECT_EQ(got.faceFlags, want.faceFlags);
    EXPECT_EQ(got.code0, want.code);
    for (size_t i = 0; i < N; ++i) {
        EXPECT_EQ(uvs[i], (TexelCoord{uvOf(want, i)[0], uvOf(want, i)[1]}));
        EXPECT_EQ(0, std::memcmp(colors[i], colorOf(want, i).data(), 3));
    }
}

void expectTriangle(const TexturedTriangle& got, const TexturedFaceDesc& want) {
    // The braced lists build three-element arrays, so N is 3 here and 4 for quads.
    expectFace(got, want, {got.uv0, got.uv1, got.uv2}, {got.color0, got.color1, got.color2});
}

void expectQuad(const TexturedQuad& got, const TexturedFaceDesc& want) {
    expectFace(got, want, {got.uv0, got.uv1, got.uv2, got.uv3}, {got.color0, got.color1, got.color2, got.color3});
    // Only quads carry a scroll value.
    EXPECT_EQ(got.scroll, want.scroll);
}

// Vertices share one array: textured triangle corners first, then textured quad corners, in
// description order. The corner counter walks that layout, and gouraud corners follow at the end.
void expectModel(const Model& got, const ModelDesc& want) {
    ASSERT_EQ(got.meshes.size(), want.meshes.size());
    for (size_t m = 0; m < want.meshes.size(); ++m) {
        SCOPED_TRACE("mesh " + std::to_string(m));
        const Mesh& mesh = got.meshes[m];
        const MeshDesc& d = want.meshes[m];
        EXPECT_EQ(mesh.name.hash, d.name);
        // A mesh with joint groups reads back with kNoJoint in place of its single joint.
        EXPECT_EQ(mesh.joint, d.hasJointGroups ? Mesh::kNoJoint : d.joint);
        EXPECT_EQ(std::vector<uint16_t>(mesh.jointGroups.begin(), mesh.jointGroups.end()), d.jointGroups);
        ASSERT_EQ(mesh.texturedTriangles.size(), d.triangles.size());
        ASSERT_EQ(mesh.texturedQuads.size(), d.quads.size());
        ASSERT_EQ(mesh.gouraudTriangles.size(), d.gouraudTriangles.size());
        ASSERT_EQ(mesh.gouraudQuads.size(), d.gouraudQuads.size());
        size_t corner = 0;
        for (size_t i = 0; i < d.triangles.size(); ++i) {
            expectTriangle(mesh.texturedTriangles[i], d.triangles[i]);
            for (const VertexDesc& v : d.triangles[i].vertices) EXPECT_EQ(mesh.vertices[corner++], shortVec(v));
        }
        for (size_t i = 0; i < d.quads.size(); ++i) {
            expectQuad(mesh.texturedQuads[i], d.quads[i]);
            for (const VertexDesc& v : d.quads[i].vertices) EXPECT_EQ(mesh.vertices[corner++], shortVec(v));
        }
        // Gouraud faces are compared word for word, 6 per triangle and 8 per quad, so the writer
        // must pass their words through unchanged.
        for (size_t i = 0; i < d.gouraudTriangles.size(); ++i)
            for (size_t w = 0; w < 6; ++w) EXPECT_EQ(mesh.gouraudTriangles[i].words[w], d.gouraudTriangles[i].words[w]);
        for (size_t i = 0; i < d.gouraudQuads.size(); ++i)
            for (size_t w = 0; w < 8; ++w) EXPECT_EQ(mesh.gouraudQuads[i].words[w], d.gouraudQuads[i].words[w]);
        // Gouraud vertices are not compared by value here, only counted at 3 and 4 per face.
        EXPECT_EQ(mesh.vertices.size(), corner + 3 * d.gouraudTriangles.size() + 4 * d.gouraudQuads.size());
        // Normals exist only when asked for: one per textured face, triangles before quads, each
        // equal to faceNormal of the described face.
        ASSERT_EQ(mesh.normals.size(), d.hasNormals ? d.triangles.size() + d.quads.size() : 0u);
        for (size_t i = 0; i < mesh.normals.size(); ++i) {
            const auto& face = i < d.triangles.size() ? d.triangles[i] : d.quads[i - d.triangles.size()];
            EXPECT_EQ(mesh.normals[i], shortVec(faceNormal(face)));
        }
    }
    ASSERT_EQ(got.joints.size(), want.joints.size());
    for (size_t j = 0; j < want.joints.size(); ++j) {
        const JointDesc& d = want.joints[j];
        EXPECT_EQ(got.joints[j].name.hash, d.name);
        EXPECT_EQ(got.joints[j].position, psyqo::Vec3::fromRaw(d.position.x, d.position.y, d.position.z));
        // Link values are compared as given, including the 255s the sample uses.
        EXPECT_EQ(got.joints[j].rotation, (Quaternion{d.rotation[0], d.rotation[1], d.rotation[2], d.rotation[3]}));
        EXPECT_EQ(got.joints[j].firstChild, d.firstChild);
        EXPECT_EQ(got.joints[j].nextSibling, d.nextSibling);
    }
}

TEST(RoundTrip, Models) {
    const ModelDesc d = sampleModel();
    Model model;
    readAll(writeModel(d), "m.fm", [&](ByteReader& r) { model.read(r); });
    expectModel(model, d);
}

TEST(RoundTrip, Levels) {
    const LevelDesc d = sampleLevel();
    const WrittenFile file = writeLevel(d);
    Level level;
    // Loading prints to stdout; any line marked [WARNING] fails the test.
    testing::internal::CaptureStdout();
    level.load(file.bytes.data(), file.bytes.size(), "room.lvl");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.find("[WARNING]"), std::string::npos);

    ASSERT_EQ(level.textureNames.size(), d.textures.size());
    for (size_t i = 0; i < d.textures.size(); ++i) EXPECT_STREQ(level.textureNames[i].text.c_str(), d.textures[i].c_str());
    EXPECT_STREQ(level.modelNames[0].text.c_str(), d.models[0].c_str());
    EXPECT_STREQ(level.songName.c_str(), d.song.c_str());
    expectModel(level.model, d.model);

    ASSERT_EQ(level.staticObjects.size(), d.staticObjects.size());
    for (size_t i = 0; i < d.staticObjects.size(); ++i) {
        const StaticObject& o = level.staticObjects[i];
        const StaticObjectDesc& w = d.staticObjects[i];
        EXPECT_EQ(o.position, vecOf(w.position));
        EXPECT_EQ(o.flags, w.flags);
        // Yaw reads back shifted right by 2; the wall object's 1024 becomes 256.
        EXPECT_EQ(o.yaw, w.yaw >> 2);
        EXPECT_EQ(o.localBounds.min, psyqo::Vec3::fromRaw(w.bounds[0], w.bounds[1], w.bounds[2]));
        EXPECT_EQ(o.localBounds.max, psyqo::Vec3::fromRaw(w.bounds[3], w.bounds[4], w.bounds[5]));
        // Flag bit 0 makes the mesh index refer to a block mesh. Otherwise it must resolve to a
        // pointer into the level's own model meshes.
        if (w.flags & 1) {
            EXPECT_EQ(o.blockMeshIndex, w.mesh);
        } else {
            EXPECT_EQ(o.part.mesh, &level.model.meshes[w.mesh]);
        }
    }
    for (const ObjectTagDesc& t : d.objectTags) EXPECT_EQ(level.objectTags.at(t.tag), t.object);
    ASSERT_EQ(level.colliders.size(), d.colliders.size());
    EXPECT_EQ(level.colliders[0].tag.hash, d.colliders[0].tag);
    EXPECT_EQ(level.colliders[0].position, vecOf(d.colliders[0].position));
    EXPECT_EQ(level.colliders[0].boxMin, vecOf(d.colliders[0].min));
    EXPECT_EQ(level.colliders[0].boxMax, vecOf(d.colliders[0].max));
    EXPECT_EQ(level.npcs[0].tag.hash, d.npcs[0].tag);
    EXPECT_EQ(level.npcs[0].position, vecOf(d.npcs[0].position));
    EXPECT_EQ(level.npcs[0].yaw, d.npcs[0].yaw >> 2);
    ASSERT_EQ(level.triggers.size(), 2u);
    EXPECT_EQ(level.triggers[1].type, 3u);
    EXPECT_EQ(level.triggers[1].tag.hash, d.triggers[1].tag);
    EXPECT_EQ(level.triggers[1].target.hash, d.triggers[1].target);
    EXPECT_EQ(level.triggers[1].boxMin, vecOf(d.triggers[1].min));
    EXPECT_EQ(level.spawners[0].position, vecOf(d.spawns[0].position));
    EXPECT_EQ(level.defaultSpawn.hash, d.defaultSpawn);
    EXPECT_EQ(level.points[0].tag.hash, d.points[0].tag);
    EXPECT_EQ(level.cameras[0].transform.position, vecOf(d.cameras[0].position));
    // The camera's two angles swap places, each shifted right by 2: angles[0]=8 becomes
    // rotation[1]=2, and angles[1]=-400 becomes rotation[0]=-100.
    EXPECT_EQ(level.cameras[0].transform.rotation[1], d.cameras[0].angles[0] >> 2);
    EXPECT_EQ(level.cameras[0].transform.rotation[0], d.cameras[0].angles[1] >> 2);
    EXPECT_EQ(level.lights[0].size.raw(), d.lights[0].size);
    EXPECT_EQ(level.lights[0].color, d.lights[0].color);

    // The automatic partition lists every floor face in the cells it touches.
    ASSERT_EQ(level.gridPartitions.size(), 1u);
    const GridPartition& grid = level.gridPartitions[0];
    // The partition is attached to mesh 0, as the description's partition.mesh asks.
    EXPECT_EQ(level.model.meshes[0].gridPartition, 0);
    EXPECT_EQ(grid.cellSize.raw(), 1024);
    // Cell (0,0) must list the floor's triangle and four quads, and cell (-1,-1) one quad.
    const GridCell& centre = grid.cells.at(GridPartition::cellKey(0, 0));
    EXPECT_EQ(centre.triangleCount, 1);
    EXPECT_EQ(centre.quadCount, 4);
    EXPECT_EQ(grid.cells.at(GridPartition::cellKey(-1, -1)).quadCount, 1);

    // These values come straight from sampleLevel. The block face checked is the second one: y
    // 512, colour {40,50,60} with b 60, and face type 5.
    EXPECT_EQ(level.billboardTypes[0].textureId, 42);
    EXPECT_EQ(level.billboardTypes[0].texU1, 15);
    EXPECT_EQ(level.billboards[0].height.raw(), 2048);
    ASSERT_EQ(level.texts.size(), 2u);
    EXPECT_EQ(level.texts[0].text, "centre");
    ASSERT_EQ(level.blockMeshes[0].faces.size(), 2u);
    EXPECT_EQ(level.blockMeshes[0].faces[1].y, 512);
    EXPECT_EQ(level.blockMeshes[0].faces[1].b, 60);
    EXPECT_EQ(level.blockMeshes[0].faces[1].faceType, 5);
}

TEST(RoundTrip, SoundsAreMonoPcmWaves) {
    const WrittenFile file = writeSound({8000, {{440, 0.5, 0.5, "sine"}, {0, 0.25, 0.2, "noise"}}});
    const auto& b = file.bytes;
    ASSERT_GE(b.size(), 44u);
    // The header is read as little-endian fields at fixed offsets of a 44-byte header.
    auto u32 = [&](size_t at) { return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24); };
    auto u16 = [&](size_t at) { return uint16_t(b[at] | b[at + 1] << 8); };
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), b.size() - 8);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 8000u);
    EXPECT_EQ(u16(34), 16);
    // The data size is 2 bytes times 6000 samples, which is 0.75 s at 8000 Hz, the sum of the two
    // parts' second fields.
    EXPECT_EQ(u32(40), 2u * 6000);
    int16_t loudest = 0;
    // Only the positive peak is found, since loudest starts at 0; it must land within 200 of
    // 16384, half of full scale.
    for (size_t i = 44; i + 1 < b.size(); i += 2) loudest = std::max<int16_t>(loudest, int16_t(u16(i)));
    EXPECT_NEAR(loudest, 16384, 200);
}

TEST(RoundTrip, SongsOpenAsTrackerModules) {
    SongDesc d;
    d.title = "round trip";
    d.samples = {{"a", "square", 32, 40}, {"b", "sine", 64, 64}};
    SongPatternDesc p;
    p.rows[0] = {SongNoteDesc{"C-2", 1, 0xF, 6}, {"E-2", 2}, {}, {}};
    p.rows[32] = {SongNoteDesc{"G-3", 1}, {}, {}, {}};
    d.patterns = {p, p};
    d.order = {0, 1, 0};
    const WrittenFile file = writeSong(d);
    openmpt::module module(file.bytes.data(), file.bytes.size());
    // The module must parse as a tracker module with the described title, four channels, the three
    // order entries and the two patterns.
    EXPECT_EQ(module.get_metadata("title"), "round trip");
    EXPECT_EQ(module.get_num_channels(), 4);
    EXPECT_EQ(module.get_num_orders(), 3);
    EXPECT_EQ(module.get_num_patterns(), 2);
    EXPECT_EQ(module.get_num_samples(), 31);
    EXPECT_GT(module.get_duration_seconds(), 1.0);
    // Interleaved stereo needs two values per frame. Rendering 0.1 s at 48 kHz must return all
    // 4800 frames and must not be silent.
    std::vector<int16_t> frames(2 * 4800);
    EXPECT_EQ(module.read_interleaved_stereo(48000, 4800, frames.data()), 4800u);
    EXPECT_NE(*std::max_element(frames.begin(), frames.end()), 0);
}

}  // namespace
