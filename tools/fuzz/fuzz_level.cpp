// Level files: loaded, relocated, looked up.
#include <engine/level/Level.h>
#include <engine/vram/VramManager.h>

#include <cstdint>
#include <exception>

// Hidden tags and block mesh indices both come from the loaded input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        Level level;
        level.load(data, size, "fuzz.lvl");
        VramManager vram;
        // Only texture id 10 is placed, so relocation meets one known id alongside whatever ids
        // the level names.
        vram.textures[10] = TextureInfo{0x225, 10, 64, 0, 64, 64, 0, 16, {}};
        level.relocateTextures(vram);
        for (const auto& [tag, index] : level.objectTags) level.hideObject(tag, nullptr);
        // at() throws std::out_of_range for a block mesh index past the list; the catch below
        // takes it.
        for (const StaticObject& object : level.staticObjects)
            if (object.isBlockObject()) (void)level.blockMeshes.at(object.blockMeshIndex);
    } catch (const std::exception&) {
    }
    return 0;
}
