// The game: everything the console game holds, on top of the PC host.
#pragma once

#include <engine/loading/CDLoader.h>
#include <engine/loading/ResourceCache.h>
#include <pc/app/PCApplication.h>

class Game : public PCApplication {
public:
    static constexpr const char* kTitle = "Korum Velsa PS";

    void prepare() override;
    void update() override;

    CDLoader cdLoader;
    ResourceCache resourceCache;
};
