// Model blocks: read, relocated against a few placed textures, instanced.
#include <engine/model/Model.h>
#include <engine/model/ModelInstance.h>
#include <engine/vram/VramManager.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size, "fuzz.fm");
    try {
        Model model;
        model.read(reader);
        VramManager vram;
        // One record is reused and only its id is changed, so each of the five ids gets an entry.
        TextureInfo listed{0x225, 0, 64, 64, 64, 64, 0, 0, {0x100000, 0x100001}};
        for (uint16_t id : {0, 1, 10, 12, 42}) {
            listed.id = id;
            vram.textures[id] = listed;
        }
        model.relocateTextures(vram);
        // The same relocated model is instanced with true and with false, so both constructor
        // paths run on one input.
        ModelInstance copied(model, true);
        ModelInstance shared(model, false);
    } catch (const std::exception&) {
    }
    return 0;
}
