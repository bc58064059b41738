/*
 * Checks that destroying a PsxGpu deletes its GL objects. Each of the two video memories has a
 * colour texture, a depth texture and a framebuffer. The GPU is initialised with the working
 * directory switched to sourceDir() and then switched back, so that it can load its shaders.
 */
#include <GlTestContext.h>
#include <pc/gpu/PsxGpu.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace {

TEST(PsxGpuLifetime, VideoMemoriesGoWithTheGpu) {
    GlTestContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    auto gpu = std::make_unique<PsxGpu>();
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(sourceDir());
    gpu->init();
    std::filesystem::current_path(previous);

    // The names are copied out first, because after gpu.reset() nothing is left to ask.
    // glIsTexture and glIsFramebuffer then report whether those names are still live.
    std::vector<GLuint> textures, framebuffers;
    for (int i = 0; i < 2; ++i) {
        textures.push_back(gpu->vramTexture[i]);
        textures.push_back(gpu->vramDepth[i]);
        framebuffers.push_back(gpu->vramFramebuffer[i]);
    }
    for (GLuint t : textures) ASSERT_TRUE(glIsTexture(t));
    for (GLuint f : framebuffers) ASSERT_TRUE(glIsFramebuffer(f));

    gpu.reset();
    for (GLuint t : textures) EXPECT_FALSE(glIsTexture(t)) << t;
    for (GLuint f : framebuffers) EXPECT_FALSE(glIsFramebuffer(f)) << f;
}

}  // namespace
