// TIM images: read, placed automatically or on a page, released.
#include <engine/vram/TimImage.h>
#include <engine/vram/VramManager.h>

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader reader(data, size, "fuzz.tim");
    try {
        const TimImage tim = TimImage::read(reader);
        VramManager vram;
        // The upload target reports success without storing pixels, so only placement and release
        // are run.
        vram.uploadTarget = [](eastl::span<const uint16_t>, const VramRect&) { return true; };
        // A last byte below 40 picks that page and anything else asks for automatic placement: a
        // last byte of 7 gives page 7, 200 gives kAutomaticPage.
        const int32_t page = size > 0 && data[size - 1] < 40 ? data[size - 1] : VramManager::kAutomaticPage;
        const TextureInfo info = vram.uploadTexture("fuzz.tim", tim, page);
        // Releasing the same texture twice runs a repeated release as well.
        vram.releaseTexture(info);
        vram.releaseTexture(info);
    } catch (const std::exception&) {
    }
    return 0;
}
