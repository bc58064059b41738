// Loads game files by disc name through one queue, in order: each file is
// read through the file table (the disc stand-in) and handed to the reader of
// its kind; callback requests between the files tell the game that a batch
// is in and let it queue the next one.
#pragma once

#include "ResourceCache.h"
#include <engine/vram/TextureInfo.h>

#include <pc/files/CdFileTable.h>

#include <EASTL/deque.h>
#include <EASTL/functional.h>
#include <EASTL/span.h>
#include <EASTL/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

struct Font;
class VramManager;

class CDLoader {
public:
    enum class RequestKind : uint32_t {
        Callback = 0,
        Strings = 1,
        Sound = 2,     // target: int32_t sound handle, or none (cached)
        Texture = 3,   // target: TextureInfo, or none (cached)
        Font = 4,      // target: Font
        Model = 5,     // target: Model, or none (cached)
        Animations = 6,  // target: eastl::vector<Animation>
        Level = 7,     // target: Level
        Song = 8,      // target: SongSlot
    };

    struct LoadRequest {
        // Disc name as listed in the layout; empty for callbacks.
        eastl::string name;
        RequestKind kind = RequestKind::Callback;
        void* target = nullptr;
        eastl::function<void()> callback;
        // Texture requests: 0-31 = that page's origin, kAutomaticPage = first fit.
        int32_t texturePage = 0;
        // Kept by the cache when the game evicts unused resources.
        bool persistent = false;
    };

    // Reads the disc layout, then calls the continuation.
    void loadLayout(eastl::function<void()>& continuation);
    const std::string& hostPath(const char* discName) const { return files.hostPath(discName); }
    void readFile(const char* discName, size_t nameLength,
                  const eastl::function<void(eastl::span<const unsigned char>&&)>& callback) const;

    void queueRequest(LoadRequest&& request) { queue.push_back(std::move(request)); }
    void queueCallback(eastl::function<void()> callback);
    // The handle is written to `target` when the request is processed; with
    // no target the sound goes to the resource cache.
    void queueSound(const char* name, size_t length, int32_t* target);
    void queueFont(const char* name, size_t length, Font* target);

    // Works through the whole queue, including what callbacks append on the
    // way, and returns when it is empty. An error of the file table, of a
    // reader or of a callback propagates with its request still at the front
    // and everything behind it still queued.
    void processNextFileToLoad();

    // Hands the front request's file to the reader of its kind, removes the
    // request and goes on with the queue. An empty file is an error.
    void handleLoadedFile(eastl::span<const unsigned char> bytes);

    // Reads a TIM image and places it on `page` (0-31, or automatically).
    // Throws for a bad file and for a texture that cannot be placed.
    void uploadTexture(const char* name, size_t length, eastl::span<const unsigned char> bytes, TextureInfo& out,
                       int32_t page);

    static const char* kindName(RequestKind kind);

    CdFileTable files;
    ResourceCache* resourceCache = nullptr;
    VramManager* vramManager = nullptr;
    eastl::deque<LoadRequest> queue;

private:
    void readFront(LoadRequest& request, eastl::span<const unsigned char> bytes);
    // Set while processNextFileToLoad drains the queue; the parser's call to
    // go on then returns to that loop instead of nesting.
    bool draining = false;
};

using LoadRequest = CDLoader::LoadRequest;
