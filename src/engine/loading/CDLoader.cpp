/*
 * Works through a queue of load requests in order. For each file request, the disc file is read
 * through the file table, the bytes go to a reader chosen by the request kind, and the request is
 * popped only after that reader returns. Callback requests run in place and may append further
 * requests. Requests without a target put their sound, texture or model into the resource cache,
 * keyed by the hash of the disc name. Textures are placed in video memory through the VRAM
 * manager.
 */
#include "CDLoader.h"

#include <engine/model/Animation.h>
#include <engine/core/ByteReader.h>
#include <engine/draw2d/Font.h>
#include <engine/core/HashedString.h>
#include <engine/level/Level.h>
#include <engine/model/Model.h>
#include "SongSlot.h"
#include <engine/core/StringTable.h>
#include <engine/vram/TimImage.h>
#include <engine/vram/VramManager.h>

#include <pc/Audio/SoundRegistry.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <fmt/format.h>

#include <cstdio>
#include <iostream>
#include <stdexcept>

// An empty continuation is skipped.
void CDLoader::loadLayout(eastl::function<void()>& continuation) {
    files.loadLayout();
    if (continuation) continuation();
}

// The name length is ignored, and the file table is given the C string alone.
void CDLoader::readFile(const char* discName, size_t,
                        const eastl::function<void(eastl::span<const unsigned char>&&)>& callback) const {
    files.readFile(discName, callback);
}

void CDLoader::queueCallback(eastl::function<void()> callback) {
    queue.push_back(LoadRequest{{}, RequestKind::Callback, nullptr, std::move(callback)});
}

void CDLoader::queueSound(const char* name, size_t length, int32_t* target) {
    queue.push_back(LoadRequest{eastl::string(name, length), RequestKind::Sound, target});
}

void CDLoader::queueFont(const char* name, size_t length, Font* target) {
    queue.push_back(LoadRequest{eastl::string(name, length), RequestKind::Font, target});
}

const char* CDLoader::kindName(RequestKind kind) {
    // Model requests have never had a printed name.
    static constexpr const char* kNames[] = {"", "strings", "sound", "texture", "font", "???", "animations",
                                             "level", "song"};
    const auto index = uint32_t(kind);
    return index < std::size(kNames) ? kNames[index] : "???";
}

// handleLoadedFile calls back in here after each file. The draining flag makes that nested call
// return at once, so this loop goes on instead of recursing once per file. The guard's destructor
// clears the flag even when an exception leaves the loop.
void CDLoader::processNextFileToLoad() {
    if (draining) return;
    draining = true;
    struct DrainingReset {
        bool& flag;
        ~DrainingReset() { flag = false; }
    } reset{draining};

    while (!queue.empty()) {
        LoadRequest& front = queue.front();
        if (front.kind == RequestKind::Callback) {
            // The request stays at the front while its callback runs; what the
            // callback queues goes behind everything already queued.
            if (front.callback) front.callback();
            queue.pop_front();
            continue;
        }
        std::printf("[!] Load %s from %s\n", kindName(front.kind), front.name.c_str());
        // This loop does not pop file requests. They are popped in handleLoadedFile, which the
        // readFile callback reaches.
        readFile(front.name.c_str(), front.name.size(),
                 [this](eastl::span<const unsigned char>&& bytes) { handleLoadedFile(bytes); });
    }
}

// The front reference is used only before pop_front. The nested processNextFileToLoad returns at
// once while the outer loop is draining.
void CDLoader::handleLoadedFile(eastl::span<const unsigned char> bytes) {
    LoadRequest& request = queue.front();
    if (bytes.empty()) {
        std::printf("[!] Failed to load file from %s: doesn't exist?\n", request.name.c_str());
        // Waiting for a queue that never empties would hang the game's
        // loading state, so the caller hears of it.
        throw std::runtime_error(fmt::format("{}: the file is empty", request.name));
    }
    readFront(request, bytes);
    queue.pop_front();
    processNextFileToLoad();
}

namespace {
// Casts the untyped target to the type the request kind implies. A null target throws a logic
// error, for example "font request for <name> has no target".
template <class T>
T& targetOf(const LoadRequest& request) {
    if (!request.target)
        throw std::logic_error(fmt::format("{} request for {} has no target", CDLoader::kindName(request.kind),
                                           request.name));
    return *static_cast<T*>(request.target);
}

void readSong(const LoadRequest& request, eastl::span<const unsigned char> bytes) {
    SongSlot& slot = targetOf<SongSlot>(request);
    // The player must let go of the module before the slot destroys it.
    if (trackerMusicPlayer && slot.module && trackerMusicPlayer->usesModule(slot.module.get()))
        trackerMusicPlayer->setModule(nullptr);
    // Built off the main thread: the game starts it once it is there.
    slot.build.start(std::span(bytes.data(), bytes.size()), std::string(request.name.c_str()));
    // The old module is destroyed here, after the player has been detached above.
    slot.module.reset();
    slot.name = request.name;
}
}  // namespace

void CDLoader::readFront(LoadRequest& request, eastl::span<const unsigned char> bytes) {
    const char* name = request.name.c_str();
    ByteReader reader(bytes, name);
    // The cache and VRAM checks are deferred until a kind needs them. A Strings, Font or
    // Animations request therefore goes through with neither set.
    auto cache = [this]() -> ResourceCache& {
        if (!resourceCache) throw std::logic_error("the loader has no resource cache");
        return *resourceCache;
    };
    auto vram = [this]() -> VramManager& {
        if (!vramManager) throw std::logic_error("the loader has no texture store");
        return *vramManager;
    };

    switch (request.kind) {
    case RequestKind::Strings:
        readStringTable(reader);
        break;
    case RequestKind::Sound: {
        const int32_t handle = registerSound(hostPath(name));
        if (request.target) {
            *static_cast<int32_t*>(request.target) = handle;
            break;
        }
        const HashedString key(request.name.data(), request.name.size());
        auto& sounds = cache().sounds;
        // try_emplace keeps an entry already cached under this hash, so the new handle is not
        // stored. The persistent flag still takes the latest request's value.
        auto it = sounds.try_emplace(key.id.hash, CachedSound{StringHash(key.id.hash), handle}).first;
        it->second.persistent = request.persistent;
        break;
    }
    case RequestKind::Texture: {
        if (request.target) {
            uploadTexture(name, request.name.size(), bytes, *static_cast<TextureInfo*>(request.target),
                          request.texturePage);
            break;
        }
        TextureInfo texture;
        uploadTexture(name, request.name.size(), bytes, texture, request.texturePage);
        const HashedString key(request.name.data(), request.name.size());
        auto& textures = cache().textures;
        // A texture already cached under this hash keeps its stored info and use count, and only
        // persistent is updated. A new entry starts with a use count of 1.
        auto it = textures.try_emplace(key.id.hash, CachedTexture{StringHash(key.id.hash), texture, 1}).first;
        it->second.persistent = request.persistent;
        break;
    }
    case RequestKind::Font:
        targetOf<Font>(request).read(reader);
        break;
    case RequestKind::Model: {
        if (request.target) {
            Model& model = *static_cast<Model*>(request.target);
            model.read(reader);
            model.relocateTextures(vram());
            break;
        }
        Model model;
        model.read(reader);
        model.relocateTextures(vram());
        const HashedString key(request.name.data(), request.name.size());
        auto& models = cache().models;
        // The model is moved into the cache only when no entry exists for the hash. Otherwise only
        // persistent changes.
        auto it = models.find(key.id.hash);
        if (it == models.end())
            it = models.emplace(key.id.hash, CachedModel{StringHash(key.id.hash), std::move(model), 1}).first;
        it->second.persistent = request.persistent;
        break;
    }
    case RequestKind::Animations:
        readAnimations(reader, targetOf<eastl::vector<Animation>>(request));
        break;
    case RequestKind::Level:
        targetOf<Level>(request).load(bytes.data(), bytes.size(), name);
        break;
    case RequestKind::Song:
        readSong(request, bytes);
        break;
    // Unknown kinds are only logged, and the caller still pops the request. Callbacks never reach
    // this switch.
    default:
        std::printf("\x1b[31mUnexpected resource type: %d\x1b[0m\n", int(request.kind));
        break;
    }
}

void CDLoader::uploadTexture(const char* name, size_t length, eastl::span<const unsigned char> bytes,
                             TextureInfo& out, int32_t page) {
    if (!vramManager) throw std::logic_error("the loader has no texture store");
    ByteReader reader(bytes, name);
    // Errors from reading the TIM propagate as they are. Only errors from placing it in video
    // memory get the name prefixed.
    const TimImage tim = TimImage::read(reader);
    // The target keeps what it held unless the texture is placed.
    TextureInfo placed;
    try {
        placed = vramManager->uploadTexture(std::string_view(name, length), tim, page);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(fmt::format("{}: {}", std::string_view(name, length), e.what()));
    }
    // A result that was not placed throws too, so `out` is assigned only when placement succeeded.
    if (!placed.placed())
        throw std::runtime_error(fmt::format("{}: the texture could not be placed in video memory", name));
    out = std::move(placed);
}
