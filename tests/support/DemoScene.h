// The demo level as the game loads a level (through the loader queue, its
// textures placed in video memory), with the demo figure standing in it, and
// one frame of it drawn the way the game's frame draw does: arena reset,
// screen set-up, level objects, the figure and its shadow, billboards, the
// ordering table chained, then a line of text. Header-only: the engine tests
// and the benchmarks include it; both link the engine.
#pragma once

#include "GameCamera.h"
#include "TestFiles.h"

#include <engine/loading/CDLoader.h>
#include <engine/model/CharacterBody.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/GteLoad.h>
#include <engine/level/Level.h>
#include <engine/draw/LevelMeshDraw.h>
#include <engine/draw/ModelMeshDraw.h>
#include <engine/view/ObjectCulling.h>
#include <engine/loading/ResourceCache.h>
#include <engine/draw2d/TextDraw.h>
#include <engine/vram/VramManager.h>
#include <pc/gte/Gte.h>
#include <pc/gpu/PsxGpu.h>

#include <glad/gl.h>

#include <engine/math/Trigonometry.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace demo {

inline constexpr int kWidth = 320;
inline constexpr int kHeight = 240;
inline constexpr const char* kCaption = "KORUM VELSA PS";

// Which files a scene loads. The defaults are the frame test's small scene
// with its figure; a game level is drawn without one.
struct SceneFiles {
    const char* level = "demo.lvl";
    const char* fontTexture = "demo/font.tim";
    const char* font = "demo/font.fnt";
    const char* caption = kCaption;
    bool figure = true;
};

class Scene {
public:
    // Needs a current GL context; changes into the build's bin folder, where
    // the shaders and the demo data are.
    explicit Scene(const SceneFiles& files = {}) : files(files) {
        std::filesystem::current_path(binaryDir() / "bin");
        gpu.init();
        ::gpu = &gpu;
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        // A fresh video memory holds none of the textures an earlier scene placed.
        vramManager = VramManager();
        vramManager.gpu = &gpu;
        gte = Gte{};
        gteSetGameScreen();
        gte.DQA = -1387;
        gte.DQB = 0x012D2000;
        fogNear = 737;
        fogFar = 4915;
        fogDqa = -1387;
        fogDqb = 0x012D2000;
        load();
        if (files.figure) placeFigure();
        camera = testcamera::gameCamera(200, 1024 + 60, psyqo::Vec3::fromRaw(-500, 1300, 1500));
        testcamera::setFrustumPlanes(camera);
    }

    // A camera behind and above the level's default spawn, looking the way
    // the player arriving there faces: where the game's follow camera stands
    // when she arrives (1147 from a point 532 above her feet, pitched 102).
    void viewFromDefaultSpawn() {
        const Spawner* spawn = nullptr;
        for (const Spawner& s : level.spawners)
            if (s.tag == level.defaultSpawn) spawn = &s;
        if (!spawn && !level.spawners.empty()) spawn = &level.spawners[0];
        if (!spawn) throw std::runtime_error("the level has no spawn");
        const int32_t sy = fixedSin(spawn->angle), cy = fixedCos(spawn->angle);
        const psyqo::Vec3 eye = psyqo::Vec3::fromRaw(spawn->position.x.raw() - sy * 1091 / 4096,
                                                     spawn->position.y.raw() + 884,
                                                     spawn->position.z.raw() - cy * 1091 / 4096);
        camera = testcamera::gameCamera(102, spawn->angle, eye);
        testcamera::setFrustumPlanes(camera);
    }
    ~Scene() {
        ::gpu = nullptr;
        framePackets = nullptr;
        vramManager.gpu = nullptr;
    }

    // The frame's packets, chained on the GPU.
    void drawFrame() {
        PrimitiveBuffer& arena = packets->currentBuffer();
        arena.reset();
        chainScreenSetUp(arena);
        reloadFogDepthCue();
        drawLevel();
        if (files.figure) drawFigure(figure);
        if (character) drawFigure(*character);
        drawBillboards();
        packets->chainCurrentTable(gpu);
        drawTextWithTPage(arena, gpu, files.caption, std::strlen(files.caption), gpuprim::xy(8, 8), 0x808080, font);
    }

    // Draws the chained frame and hands the list back for the next one.
    void renderFrame() {
        gpu.renderFrame();
        gpu.head = gpu.tail = nullptr;
        for (const OrderingTableRange& t : gpu.tablesToClear) OrderingTable::clear(t.first, t.count);
        gpu.tablesToClear.clear();
    }

    // The frame as 24-bit RGB rows, top to bottom.
    std::vector<uint8_t> readFrame() {
        std::vector<uint16_t> raw(size_t(kWidth) * kHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.vramFramebuffer[gpu.bufferIndex]);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        const VramRect display = gpu.displayRect();
        glReadPixels(display.x, display.y, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, raw.data());
        std::vector<uint8_t> rgb;
        rgb.reserve(raw.size() * 3);
        for (uint16_t p : raw)
            for (int shift : {0, 5, 10}) {
                const uint8_t c = uint8_t((p >> shift) & 31);
                rgb.push_back(uint8_t(c << 3 | c >> 2));
            }
        return rgb;
    }

    // The level's static objects as the frame draw walks them.
    void drawLevel() {
        camera.loadRotation();
        for (const StaticObject& object : level.staticObjects) {
            if (object.isBlockObject() || !object.part.enabled) continue;
            if (cullObject(object, camera)) continue;
            object.loadTransform(camera, object.yaw != 0 || object.pitch != 0);
            drawLevelPart(object.part);
        }
    }

    void drawFigure(const CharacterBody& body) {
        if (!cullObject(body, camera)) body.draw(camera);
        // The player's shadow: the wider of its two sizes, at the figure's far depth.
        camera.drawShadow(body.position, 286, int32_t(meshFarthestDepth));
    }

    void drawBillboards() {
        camera.loadRotation();
        gteClearV0();
        for (const Billboard& b : level.billboards) {
            if (b.typeIndex >= level.billboardTypes.size()) continue;
            const BillboardType& t = level.billboardTypes[b.typeIndex];
            camera.drawBillboard(t.tpage, t.clut, b.position, b.width, b.height, t.texU0, t.texV0, t.texU1, t.texV1,
                                 t.flags & BillboardType::kCentred, 0x808080);
        }
    }

    SceneFiles files;
    PsxGpu gpu;
    std::unique_ptr<FramePackets> packets;
    CDLoader loader;
    ResourceCache cache;
    Level level;
    Font font;
    CharacterBody figure;
    // A character of the caller's, drawn like the figure when set.
    const CharacterBody* character = nullptr;
    Camera camera;

private:
    void load() {
        loader.resourceCache = &cache;
        loader.vramManager = &vramManager;
        eastl::function<void()> none;
        loader.loadLayout(none);
        auto request = [](const char* name, CDLoader::RequestKind kind, void* target, int32_t page = 0) {
            LoadRequest r;
            r.name = name;
            r.kind = kind;
            r.target = target;
            r.texturePage = page;
            return r;
        };
        loader.queueRequest(request(files.fontTexture, CDLoader::RequestKind::Texture, &font.texture, 31));
        loader.queueFont(files.font, std::strlen(files.font), &font);
        loader.queueRequest(request(files.level, CDLoader::RequestKind::Level, &level));
        loader.queueCallback([this, request] {
            for (const HashedString& name : level.textureNames)
                loader.queueRequest(
                    request(name.text.c_str(), CDLoader::RequestKind::Texture, nullptr, VramManager::kAutomaticPage));
            for (const HashedString& name : level.modelNames)
                loader.queueRequest(request(name.text.c_str(), CDLoader::RequestKind::Model, nullptr));
            loader.queueCallback([this] { level.relocateTextures(vramManager); });
        });
        loader.processNextFileToLoad();
        if (!loader.queue.empty()) throw std::runtime_error(std::string(files.level) + " did not load");
    }

    // The demo figure at the level's first NPC, standing in its rest pose.
    void placeFigure() {
        if (cache.models.empty() || level.npcs.empty()) throw std::runtime_error("the demo figure is missing");
        figure.model = ModelInstance(cache.models.begin()->second.model, false);
        const LevelNpc& npc = level.npcs[0];
        figure.position = npc.position;
        figure.yaw = npc.yaw;
        Matrix33::fromAngles(figure.rotation, figure.yaw, 0);
        figure.localBounds = {psyqo::Vec3::fromRaw(-512, -51, -512), psyqo::Vec3::fromRaw(512, 1024, 512)};
        figure.updateWorldBounds();
        figure.boundsValid = true;
        // Each joint's pose: its offsets from the root added up, unturned.
        const eastl::vector<Joint>& joints = figure.model.joints;
        figure.poses.resize(joints.size());
        std::vector<psyqo::Vec3> offsets(joints.size());
        for (size_t i = 0; i < joints.size(); ++i) {
            for (uint8_t c = joints[i].firstChild; c != Joint::kNone && c < joints.size(); c = joints[c].nextSibling)
                offsets[c] = offsets[i] + joints[c].position;
        }
        for (size_t i = 0; i < joints.size(); ++i) {
            Transform& pose = figure.poses[joints[i].index < joints.size() ? joints[i].index : i];
            pose.rotation = Matrix33::identity();
            pose.position = offsets[i];
        }
    }

    void chainScreenSetUp(PrimitiveBuffer& arena) {
        auto* environment = arena.allocate<ScreenWords>();
        auto* clear = arena.allocate<ScreenWords>();
        gpu.buildDrawEnvironment(environment->body.words);
        gpu.buildClearCommand(clear->body.words, 0x302018);
        environment->header.next = &clear->header;
        gpu.chain(&environment->header);
    }
    struct ScreenWords {
        uint32_t words[3];
    };
};

}  // namespace demo
