// The emulated console GPU: the frame's packet list, the frame cycle, and the
// OpenGL back end that draws decoded packets into two 1024x512 video-memory
// render targets. One target is drawn into during a frame while the other is
// the copy primitives sample from, so nothing samples the surface it draws to.
#pragma once

#include "Fragment.h"
#include "GpuCommandDecoder.h"
#include "GpuCommandSink.h"
#include "StreamedVertexBuffer.h"
#include "VertexBatch.h"
#include "VramRect.h"

#include <pc/gl/GlHandle.h>

#include <EASTL/span.h>
#include <EASTL/vector.h>
#include <glad/gl.h>

#include <chrono>
#include <cstdint>

// GL blending of one draw call (PsxGpu.cpp).
struct GpuBlendState;

// An ordering table to relink when the frame ends: its entry 0 and the number
// of entries above it.
struct OrderingTableRange {
    Fragment* first = nullptr;
    uint64_t count = 0;
};

class PsxGpu final : public GpuCommandSink {
public:
    // A walk of the frame's list stops after this many fragments: a list that
    // was turned into a loop after it was chained cannot hang the frame.
    static constexpr int32_t kMaxFragmentsPerFrame = 1 << 20;

    PsxGpu() = default;
    PsxGpu(const PsxGpu&) = delete;
    PsxGpu& operator=(const PsxGpu&) = delete;

    // The two video memories; released with the GPU.
    GlFramebufferName vramFramebuffer[2];
    GlTexture vramTexture[2];
    GlTexture vramDepth[2];
    int32_t vramWidth = 0;
    int32_t vramHeight = 0;
    uint16_t drawMode = 0;
    Fragment* head = nullptr;
    Fragment* tail = nullptr;
    GlProgram program;
    int32_t bufferIndex = 0;
    int32_t primitiveIndex = 0;
    int32_t frameCounter = 0;
    eastl::vector<OrderingTableRange> tablesToClear;
    bool blendEnabled = false;
    bool maskSet = false;
    bool maskCheck = false;
    // Makes every draw visible to the primitives after it that sample video
    // memory (a cutscene effect samples what the frame drew). The sampling
    // copy catches up only when a primitive is about to read a block drawn
    // since it last did, so a frame that never samples its own drawing costs
    // no more than without.
    bool syncAfterDraw = false;
    // False for a headless run that never reads its frames back (the game's
    // tests): packets are still decoded and batched, but batches are not
    // handed to GL, whose software vertex work and buffer churn were most of
    // such a run's time (several times more under AddressSanitizer).
    bool submitsDraws = true;

    // Creates the video memories, the programs and the vertex buffer; needs
    // the GL context current and the shaders under "shaders/".
    void init();

    // Appends a null-terminated list to the frame's list. Throws
    // std::runtime_error "detected loop in fragments!" when the list loops or
    // runs into a fragment already in the frame's list; the frame's list is
    // left as it was.
    void chain(Fragment* list);
    // Executes the frame's list into the video memory of bufferIndex.
    void renderFrame();
    // Copies the finished frame into the other video memory, flips
    // bufferIndex, relinks the registered ordering tables and empties the list.
    void endFrame();
    // Microseconds since init, truncated to 32 bits.
    uint32_t now() const;

    // A fill of the current display area with a 24-bit colour (three words).
    void buildClearCommand(uint32_t* words, uint32_t colour) const;
    // The E3, E4, E5 commands of the current display area (three words).
    void buildDrawEnvironment(uint32_t* words) const;
    VramRect displayRect() const;
    // The display area of the other buffer index: the picture composed in the
    // frame before this one.
    VramRect previousDisplayRect() const;

    // Writes a block of 16-bit console pixels into both video memories; false
    // (nothing written) when the block leaves video memory or the buffer is
    // smaller than the block.
    bool uploadToVram(eastl::span<const uint16_t> pixels, const VramRect& rect);

    void executeCommand(const Fragment* fragment);
    // Draws and empties the batches.
    void flush();
    // Draw calls the last renderFrame handed to GL.
    int32_t drawCallsLastFrame() const { return lastFrameDrawCalls; }
    // The vertex buffer the batches are streamed into.
    const StreamedVertexBuffer& vertexStream() const { return vertexBuffer; }
    // Copies the draw target whole into the sampling copy.
    void syncVram();
    void setBlendMode(uint16_t word);
    void resetDrawOffset();

    // GpuCommandSink
    uint16_t currentDrawMode() const override { return drawMode; }
    DrawArea currentDrawArea() const override { return drawArea; }
    void setDrawMode(uint16_t mode) override;
    void setSemiTransparent(bool on) override;
    void setTextureWindow(const gp0::TextureWindow& window) override;
    void setDrawArea(const DrawArea& area) override;
    void setDrawOffset(int32_t x, int32_t y) override;
    void setMask(bool setMask, bool checkMask) override;
    void fill(const VramRect& rect, uint32_t colour) override;
    void copy(const VramCopy& copy) override;
    void pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) override;

private:
    // Which fragments a draw writes (see psx.frag).
    enum class SemiPass : GLint { Solid = 0, Blending = 1, RestoreMasked = 2 };
    // Semi-transparent triangles of the blended batch that share a blend mode.
    struct BlendRun {
        int32_t first = 0;
        int32_t count = 0;
        int32_t mode = 0;
    };

    GLuint drawTarget() const { return vramFramebuffer[bufferIndex]; }
    GLuint samplingCopy() const { return vramFramebuffer[1 - bufferIndex]; }
    void applyScissor();
    // Both batches test their triangles against the draw area and offset.
    void clipBatches();
    // Whether the solid and the blending draws of semi-transparent
    // primitives may be gathered across opaque ones (see flush()).
    bool gathersBlending() const { return !maskCheck; }
    // What the draw target holds that the sampling copy lacks, the batches
    // waiting to be drawn included.
    VramRect unsyncedWithBatches() const;
    // Copies what was drawn since the last sync into the sampling copy.
    void syncUnsynced();
    // Copies a block of the draw target into the sampling copy; the copy
    // then lacks nothing drawn (callers pass a block holding all of it).
    void syncBlock(const VramRect& block);
    // One draw call; no blend state means blending off.
    void draw(SemiPass pass, const GpuBlendState* blend, GLenum depthFunc, int32_t first, int32_t count);
    void setSemiMode(int32_t mode);

    GpuCommandDecoder decoder{*this};
    // What is drawn without blending: opaque primitives, and the texels of
    // semi-transparent ones that do not blend.
    VertexBatch solid;
    // What is blended: semi-transparent primitives, in runs by blend mode.
    VertexBatch blended;
    eastl::vector<BlendRun> blendRuns;
    GlVertexArray vertexArray;
    StreamedVertexBuffer vertexBuffer;
    // The block of the draw target written since the sampling copy last
    // caught up (a bounding box).
    VramRect unsynced;
    int32_t frameDrawCalls = 0;
    int32_t lastFrameDrawCalls = 0;
    DrawArea drawArea;
    int32_t drawOffsetX = 0;
    int32_t drawOffsetY = 0;
    float primitiveDepth = 0.0f;
    int32_t blendMode = -1;
    gp0::TextureWindow textureWindow;
    SemiPass lastPass = SemiPass::Solid;
    int32_t semiModeSet = 0;
    std::chrono::steady_clock::time_point startTime{};

    GLint vertexOffsetsLocation = -1;
    GLint vramTexLocation = -1;
    GLint texWindowLocation = -1;
    GLint forceSetStpLocation = -1;
    GLint maskCheckLocation = -1;
    GLint semiPassLocation = -1;
    GLint semiModeLocation = -1;
};

// The GPU every packet writer draws through; set by the game's preparation.
extern PsxGpu* gpu;
