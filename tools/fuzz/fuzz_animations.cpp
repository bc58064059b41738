/*
 * Fuzz target that feeds each raw input to readAnimations and ignores any std::exception it
 * throws, so only crashes and sanitizer findings count.
 */
#include <engine/model/Animation.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size, "fuzz.anm");
    try {
        eastl::vector<Animation> animations;
        readAnimations(reader, animations);
    } catch (const std::exception&) {
    }
    return 0;
}
