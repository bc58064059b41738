/*
 * Writes and reads 3-channel PNGs through stb and compares a picture with a stored reference. The
 * actual picture is always written beside the build. When KORUM_UPDATE_REFERENCE is set, the
 * reference is overwritten instead of compared.
 */
#include "ReferencePicture.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// The image loader's implementation lives with the program's own image class.
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace reference {

bool writePng(const std::filesystem::path& path, const Picture& picture) {
    // Creates missing folders so the first write into a fresh build or reference folder succeeds.
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_png(path.c_str(), picture.width, picture.height, 3, picture.rgb.data(), picture.width * 3) != 0;
}

Picture readPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The final 3 forces RGB whatever the file holds; `n` still receives the file's own channel
    // count.
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    // A missing file yields a 0x0 picture, which the size check in compareWithReference reports as
    // no reference.
    if (!data) return {};
    Picture picture{w, h, std::vector<uint8_t>(data, data + size_t(w) * h * 3)};
    stbi_image_free(data);
    return picture;
}

Comparison compareWithReference(const Picture& picture, const std::string& folder, const std::string& name) {
    const std::filesystem::path referencePath = sourceDir() / "tests" / folder / "reference" / (name + ".png");
    const std::filesystem::path actualPath = binaryDir() / "tests" / (name + "_actual.png");
    if (!writePng(actualPath, picture)) return {"cannot write " + actualPath.string()};
    if (std::getenv("KORUM_UPDATE_REFERENCE")) {
        if (!writePng(referencePath, picture)) return {"cannot write " + referencePath.string()};
        return {{}, true};
    }
    const Picture expected = readPng(referencePath);
    if (expected.width != picture.width || expected.height != picture.height)
        return {"no " + std::to_string(picture.width) + "x" + std::to_string(picture.height) + " reference at " +
                referencePath.string()};
    size_t nearlyEqual = 0, different = 0;
    for (size_t i = 0; i + 2 < picture.rgb.size(); i += 3) {
        int worst = 0;
        // Takes the largest channel difference, so a pixel counts by its worst channel.
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(picture.rgb[i + c]) - int(expected.rgb[i + c])));
        if (worst > kOneColourStep)
            ++different;
        else if (worst > 0)
            ++nearlyEqual;
    }
    const size_t pixels = size_t(picture.width) * picture.height;
    // Any pixel beyond one step fails the check. At 320x240 = 76800 pixels, up to 384 pixels may
    // be off by one step.
    if (different > 0 || nearlyEqual > pixels / 200)
        return {std::to_string(different) + " pixels differ and " + std::to_string(nearlyEqual) +
                " nearly; see " + actualPath.string()};
    return {};
}

}  // namespace reference
