// An image file loaded into memory through stb_image, and a block copy of one
// image into another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PixelImage {
public:
    explicit PixelImage(const std::string& path);
    ~PixelImage();
    // The pixels belong to stb_image's allocator; a copy would free them twice.
    PixelImage(const PixelImage&) = delete;
    PixelImage& operator=(const PixelImage&) = delete;

    // Copies the source with its top-left corner at (x, y). Throws
    // std::out_of_range when it does not fit.
    void copyFrom(int x, int y, const PixelImage& source);

    uint8_t* pixels = nullptr;
    std::vector<uint32_t> packedPixels;
    int width = 0;
    int height = 0;
    int channels = 0;
    int fileChannels = 0;
    float* hdrPixels = nullptr;
    bool isHdr = false;
    bool ownsPixels = true;
};
