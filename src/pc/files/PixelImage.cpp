/*
 * Loads an image file through stb_image with four channels forced. HDR files go to float pixels;
 * others go to 8-bit pixels plus a packed 32-bit copy of each pixel. A failed 8-bit load leaves
 * width and height zero and the pixel pointers null. copyFrom writes the source, row by row, into
 * both the packed and the 8-bit buffers.
 */
#include "PixelImage.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

PixelImage::PixelImage(const std::string& path) {
    // A file that cannot be opened stays non-HDR and then fails in stbi_load.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        isHdr = stbi_is_hdr_from_file(f) != 0;
        std::fclose(f);
    }
    if (isHdr) {
        hdrPixels = stbi_loadf(path.c_str(), &width, &height, &fileChannels, 4);
        channels = 4;
        return;
    }
    pixels = stbi_load(path.c_str(), &width, &height, &fileChannels, 4);
    if (!pixels) {
        width = height = 0;
        return;
    }
    // Each packed element holds one pixel's four bytes in their memory order.
    packedPixels.resize(size_t(width) * size_t(height));
    std::memcpy(packedPixels.data(), pixels, packedPixels.size() * 4);
    channels = 4;
}

PixelImage::~PixelImage() {
    if (!ownsPixels) return;
    // Both kinds of pixel memory come from stb_image's allocator.
    stbi_image_free(pixels);
    stbi_image_free(hdrPixels);
}

void PixelImage::copyFrom(int x, int y, const PixelImage& source) {
    // HDR images and failed loads have no packed pixels, so copying to or from them does nothing.
    if (packedPixels.empty() || source.packedPixels.empty()) return;
    if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return;
    if (x < 0 || y < 0 || x + source.width > width || y + source.height > height)
        throw std::out_of_range("Attempted to copy image out of bounds of the destination.");
    for (int r = 0; r < source.height; ++r) {
        const size_t dst = size_t(y + r) * size_t(width) + size_t(x);
        const size_t src = size_t(r) * size_t(source.width);
        if (dst + size_t(source.width) > packedPixels.size() || src + size_t(source.width) > source.packedPixels.size())
            throw std::runtime_error("Internal error during bounds check: vector access would be out of range.");
        std::memcpy(&packedPixels[dst], &source.packedPixels[src], size_t(source.width) * 4);
    }
    if (pixels && source.pixels) {
        for (int r = 0; r < source.height; ++r)
            std::memcpy(pixels + (size_t(x) + size_t(y + r) * size_t(width)) * 4,
                        source.pixels + size_t(r) * size_t(source.width) * 4, size_t(source.width) * 4);
    }
}
