// A PsxGpu on a hidden GL context, with helpers to run frames of packets and
// read video memory back as 1-5-5-5 console pixels.
#pragma once

#include "GpuPackets.h"

#include <GlTestContext.h>
#include <pc/gpu/PsxGpu.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

class PsxGpuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ok()) << context.error();
        // The GPU loads its shaders from "shaders/", as the program does from
        // its own folder.
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(sourceDir());
        gpu.init();
        std::filesystem::current_path(previous);
        ASSERT_NE(gpu.program, 0u);
    }

    // Chains the packets and draws them as one frame into the draw target
    // (bufferIndex); the list is emptied again, nothing is flipped.
    void frame(const std::vector<std::vector<uint32_t>>& packets) {
        for (const auto& p : packets) gpu.chain(arena.add(p));
        gpu.renderFrame();
        gpu.head = gpu.tail = nullptr;
    }
    // A frame drawing anywhere in video memory without offset.
    void frameInVram(std::vector<std::vector<uint32_t>> packets) {
        packets.insert(packets.begin(), gputest::wholeVram());
        frame(packets);
    }

    std::vector<uint16_t> read(int index, int x, int y, int width, int height) {
        std::vector<uint16_t> out(size_t(width) * size_t(height));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.vramFramebuffer[index]);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, out.data());
        return out;
    }
    // One pixel of the draw target.
    uint16_t at(int x, int y) { return read(gpu.bufferIndex, x, y, 1, 1)[0]; }
    std::vector<uint16_t> row(int x, int y, int width) { return read(gpu.bufferIndex, x, y, width, 1); }

    bool upload(const std::vector<uint16_t>& pixels, int x, int y, int width, int height) {
        return gpu.uploadToVram(pixels, VramRect{int16_t(x), int16_t(y), int16_t(width), int16_t(height)});
    }

    GlTestContext context;
    PsxGpu gpu;
    gputest::PacketArena arena;
};
