#include <engine/draw2d/Font.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size, "fuzz.fnt");
    try {
        Font font;
        font.read(reader);
    } catch (const std::exception&) {
    }
    return 0;
}
