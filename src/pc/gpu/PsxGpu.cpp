#include "PsxGpu.h"

#include "TextureFootprint.h"

#include <pc/gl/GlFramebuffer.h>
#include <pc/gl/ShaderProgram.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <utility>

PsxGpu* gpu = nullptr;

// GL blending for one draw. B is the pixel in video memory, F the fragment,
// Da the mask bit of the pixel; colour and alpha have factors of their own,
// and the alpha channel (the mask bit) is only ever added.
struct GpuBlendState {
    GLenum colourEquation;
    GLenum sourceColour, destColour;
    GLenum sourceAlpha, destAlpha;
    GLfloat constant;
};

namespace {

// A fragment's depth is its primitive's place in the frame: later primitives
// lie deeper, and a fill or the start of a frame resets video memory to 0.
// Only the blending draws of semi-transparent primitives test it (psx.frag).
constexpr float kDepthUnit = 1.0f / 16777216.0f;
constexpr int32_t kLastOrderedPrimitive = (1 << 24) - 2;

float depthOfPrimitive(int32_t index) { return float(std::clamp(index, 0, kLastOrderedPrimitive) + 1) * kDepthUnit; }

// The four semi-transparency modes. The mask bit written is F's.
constexpr GpuBlendState kBlendModes[4] = {
    {GL_FUNC_ADD, GL_CONSTANT_COLOR, GL_CONSTANT_COLOR, GL_ONE, GL_ZERO, 0.5f},    // B/2 + F/2
    {GL_FUNC_ADD, GL_ONE, GL_ONE, GL_ONE, GL_ZERO, 0.0f},                          // B + F
    {GL_FUNC_REVERSE_SUBTRACT, GL_ONE, GL_ONE, GL_ONE, GL_ZERO, 0.0f},             // B - F
    {GL_FUNC_ADD, GL_CONSTANT_COLOR, GL_ONE, GL_ONE, GL_ZERO, 0.25f},              // B + F/4
};

// The same with the mask checked: F counts only where Da is 0 (the shader
// has already scaled F by the mode's half or quarter), and a masked pixel
// keeps its mask bit. Mode 0 halves masked pixels too; kRestoreMasked
// doubles them back in a second draw.
constexpr GpuBlendState kBlendModesChecked[4] = {
    {GL_FUNC_ADD, GL_ONE_MINUS_DST_ALPHA, GL_CONSTANT_COLOR, GL_ZERO, GL_ONE, 0.5f},
    {GL_FUNC_ADD, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE, 0.0f},
    {GL_FUNC_REVERSE_SUBTRACT, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE, 0.0f},
    {GL_FUNC_ADD, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ONE_MINUS_DST_ALPHA, GL_ONE, 0.0f},
};
constexpr GpuBlendState kRestoreMasked = {GL_FUNC_ADD, GL_DST_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE, 0.0f};

// Opaque drawing with the mask checked: F where Da is 0, B where it is 1.
constexpr GpuBlendState kOpaqueChecked = {GL_FUNC_ADD, GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
                                       GL_ONE, 0.0f};

// The vertex buffer's layout, attribute by attribute (GpuVertex).
struct VertexAttribute {
    GLuint location;
    GLint components;
    GLenum type;
    bool integer;
    size_t offset;
};
constexpr VertexAttribute kVertexAttributes[] = {
    {0, 2, GL_INT, true, offsetof(GpuVertex, x)},
    {1, 1, GL_FLOAT, false, offsetof(GpuVertex, depth)},
    {2, 1, GL_UNSIGNED_INT, true, offsetof(GpuVertex, colour)},
    {3, 1, GL_UNSIGNED_INT, true, offsetof(GpuVertex, clut)},
    {4, 1, GL_UNSIGNED_INT, true, offsetof(GpuVertex, mode)},
    {5, 2, GL_UNSIGNED_INT, true, offsetof(GpuVertex, u)},
};

// A 24-bit packet colour as the 15-bit colour video memory stores.
float channel5(uint32_t colour, int shift) { return float(((colour >> shift) & 0xFF) >> 3) / 31.0f; }

void blit(const VramRect& from, const VramRect& to) {
    glBlitFramebuffer(from.x, from.y, from.x + from.width, from.y + from.height, to.x, to.y, to.x + to.width,
                      to.y + to.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Finds the last fragment of a list about to be chained. Brent's cycle check
// keeps the walk finite; meeting the frame's current tail means the list is
// already part of the frame's list, and linking it again would close a loop.
Fragment* findListEnd(Fragment* list, const Fragment* frameTail) {
    Fragment* saved = list;
    size_t steps = 0, limit = 2;
    for (Fragment* f = list;;) {
        if (f == frameTail) throw std::runtime_error("detected loop in fragments!");
        Fragment* next = f->next;
        if (!next) return f;
        if (next == saved) throw std::runtime_error("detected loop in fragments!");
        f = next;
        if (++steps == limit) {
            saved = f;
            limit *= 2;
            steps = 0;
        }
    }
}

}  // namespace

void PsxGpu::init() {
    startTime = std::chrono::steady_clock::now();

    program = GlProgram(linkProgram("shaders/psx.vert", "shaders/psx.frag"));
    vertexOffsetsLocation = glGetUniformLocation(program, "u_vertexOffsets");
    vramTexLocation = glGetUniformLocation(program, "u_vramTex");
    texWindowLocation = glGetUniformLocation(program, "u_texWindow");
    forceSetStpLocation = glGetUniformLocation(program, "u_forceSetSTP");
    maskCheckLocation = glGetUniformLocation(program, "u_maskCheck");
    semiPassLocation = glGetUniformLocation(program, "u_semiPass");
    semiModeLocation = glGetUniformLocation(program, "u_semiMode");

    vramWidth = kVramWidth;
    vramHeight = kVramHeight;
    glDisable(GL_SCISSOR_TEST);
    for (int i = 0; i < 2; ++i) {
        GlFramebuffer fb = createFramebuffer(vramWidth, vramHeight, true, true);
        vramFramebuffer[i] = std::move(fb.framebuffer);
        vramTexture[i] = std::move(fb.colorTexture);
        vramDepth[i] = std::move(fb.depthTexture);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, vramFramebuffer[i]);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClearDepth(0.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    vertexBuffer.init();
    vertexArray = GlVertexArray::generate();
    glBindVertexArray(vertexArray);
    for (const VertexAttribute& a : kVertexAttributes) {
        glEnableVertexAttribArray(a.location);
        const void* offset = reinterpret_cast<const void*>(a.offset);
        if (a.integer)
            glVertexAttribIPointer(a.location, a.components, a.type, sizeof(GpuVertex), offset);
        else
            glVertexAttribPointer(a.location, a.components, a.type, GL_FALSE, sizeof(GpuVertex), offset);
    }
    glBindVertexArray(0);

    glUseProgram(program);
    glUniform1i(vramTexLocation, 0);
    // Until the first texture-window command there is no window.
    textureWindow = gp0::TextureWindow{};
    glUniform4i(texWindowLocation, textureWindow.andU, textureWindow.andV, textureWindow.orU, textureWindow.orV);
    glUniform1i(forceSetStpLocation, 0);
    glUniform1i(maskCheckLocation, 0);
    glUniform1i(semiPassLocation, GLint(SemiPass::Solid));
    lastPass = SemiPass::Solid;
    glUniform1i(semiModeLocation, 0);
    semiModeSet = 0;
    glUniform2f(vertexOffsetsLocation, 0, 0);

    blendMode = -1;
    blendEnabled = maskSet = maskCheck = false;
}

void PsxGpu::chain(Fragment* list) {
    if (!list) return;
    Fragment* last = findListEnd(list, tail);
    if (!head) head = list;
    if (tail) tail->next = list;
    tail = last;
}

void PsxGpu::renderFrame() {
    glUseProgram(program);
    glUniform1i(vramTexLocation, 0);
    glUniform1i(semiPassLocation, GLint(SemiPass::Solid));
    lastPass = SemiPass::Solid;
    frameDrawCalls = 0;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, vramTexture[1 - bufferIndex]);
    glViewport(0, 0, vramWidth, vramHeight);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samplingCopy());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawTarget());
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The console draws without any depth test: every primitive covers what
    // came before it, in chain order. The test stays on (with the function
    // GL_ALWAYS for everything but the blending draws of semi-transparent
    // primitives, which come after the solid draw of the primitives around
    // them and must not blend over what a later one covered) because those
    // draws need each fragment's primitive order; clearing the whole depth
    // buffer once a frame is what keeps that order per frame.
    glEnable(GL_DEPTH_TEST);

    // Depth orders the primitives of this frame only.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);

    blendMode = -1;
    setBlendMode(drawMode);
    blendEnabled = false;

    drawArea = {0, displayTop(bufferIndex), kDisplayWidth - 1, displayTop(bufferIndex) + kDisplayHeight - 1};
    resetDrawOffset();
    applyScissor();

    primitiveIndex = 0;
    int32_t visited = 0;
    for (const Fragment* f = head; f; f = f->next) {
        if (++visited > kMaxFragmentsPerFrame) {
            std::printf("[ERROR] GPU packet list longer than %d fragments (a loop?); rest of the frame skipped\n",
                        kMaxFragmentsPerFrame);
            break;
        }
        if (f->count == 0) continue;
        executeCommand(f);
        ++primitiveIndex;
    }

    flush();
    lastFrameDrawCalls = frameDrawCalls;
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Hands the frame's draws to the driver now. A window's swap does this
    // anyway, but a headless run never swaps, and a software GL then keeps
    // the binned draws of frame after frame (some 40 MB more at the peak of
    // a playthrough, most of it in the bedtime cutscenes).
    glFlush();
    vertexBuffer.endFrame();
    ++frameCounter;
}

void PsxGpu::endFrame() {
    syncVram();
    bufferIndex = 1 - bufferIndex;
    for (const OrderingTableRange& table : tablesToClear) relinkOrderingTable(table.first, table.count);
    tablesToClear.clear();
    head = tail = nullptr;
}

uint32_t PsxGpu::now() const {
    const auto elapsed = std::chrono::steady_clock::now() - startTime;
    return uint32_t(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000);
}

void PsxGpu::buildClearCommand(uint32_t* words, uint32_t colour) const {
    words[0] = gp0::CommandWord::make(gp0::kFill, colour).raw;
    words[1] = gp0::VertexWord::make(0, displayTop(bufferIndex)).raw;
    words[2] = gp0::VertexWord::make(kDisplayWidth, kDisplayHeight).raw;
}

void PsxGpu::buildDrawEnvironment(uint32_t* words) const {
    const uint32_t top = uint32_t(displayTop(bufferIndex));
    const uint32_t bottom = top + kDisplayHeight - 1;
    words[0] = gp0::DrawAreaCornerWord::make(gp0::kDrawAreaTopLeft, 0, top).raw;
    words[1] = gp0::DrawAreaCornerWord::make(gp0::kDrawAreaBottomRight, kDisplayWidth - 1, bottom).raw;
    words[2] = gp0::DrawOffsetWord::make(0, top).raw;
}

VramRect PsxGpu::displayRect() const {
    return {0, int16_t(displayTop(bufferIndex)), int16_t(kDisplayWidth), int16_t(kDisplayHeight)};
}

VramRect PsxGpu::previousDisplayRect() const {
    return {0, int16_t(displayTop(1 - bufferIndex)), int16_t(kDisplayWidth), int16_t(kDisplayHeight)};
}

bool PsxGpu::uploadToVram(eastl::span<const uint16_t> pixels, const VramRect& rect) {
    if (rect.empty() || clipToVram(rect) != rect) return false;
    if (pixels.size() < size_t(rect.width) * size_t(rect.height)) return false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    for (const GlTexture& texture : vramTexture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                        GL_UNSIGNED_SHORT_1_5_5_5_REV, pixels.data());
    }
    return true;
}

void PsxGpu::executeCommand(const Fragment* fragment) {
    // Mode 0 with the mask checked is drawn in two steps that must not
    // interleave between primitives: one primitive per batch.
    if (blendEnabled && maskCheck && blendMode == 0) flush();
    primitiveDepth = depthOfPrimitive(primitiveIndex);
    decoder.execute(*fragment);
}

// A software GL stores a copy of its whole pipeline state (tens of kilobytes)
// each time a draw follows a change of blending, depth test or uniforms, so a
// scene that interleaves opaque and semi-transparent primitives paid that
// copy twice or three times per primitive run (some 750 a frame in the snow
// world, a hundred milliseconds on the first frames). So, unless the mask is
// checked, a flush draws all that gathered since the last one in few calls:
// first everything without blending in chain order (opaque primitives, and
// the texels of semi-transparent ones that do not blend) and then each run
// of semi-transparent primitives with one blend mode, in chain order, tested
// against the depth of the primitives after them. What lands in video memory
// is what drawing every primitive in turn leaves: a pixel keeps the last
// solid fragment drawn on it, and the blending fragments of the primitives
// after that one, in their order; a checked mask, whose bits an earlier
// primitive's blending texels may set, keeps the order primitive by
// primitive.
void PsxGpu::flush() {
    if (solid.empty() && blended.empty()) return;
    if (submitsDraws) {
        glBindVertexArray(vertexArray);
        if (!solid.empty()) {
            const int32_t first = vertexBuffer.append(solid.data(), solid.size());
            draw(SemiPass::Solid, maskCheck ? &kOpaqueChecked : nullptr, GL_ALWAYS, first, solid.size());
        }
        if (!blended.empty()) {
            const int32_t first = vertexBuffer.append(blended.data(), blended.size());
            for (const BlendRun& run : blendRuns) {
                const int32_t mode = std::max(run.mode, 0);
                setSemiMode(mode);
                draw(SemiPass::Blending, maskCheck ? &kBlendModesChecked[mode] : &kBlendModes[mode],
                     GL_GREATER, first + run.first, run.count);
                if (maskCheck && mode == 0)
                    draw(SemiPass::RestoreMasked, &kRestoreMasked, GL_GEQUAL, first + run.first, run.count);
            }
        }
    }
    if (submitsDraws) unsynced = unsyncedWithBatches();
    solid.clear();
    blended.clear();
    blendRuns.clear();
}

VramRect PsxGpu::unsyncedWithBatches() const {
    return boundingUnion(unsynced, boundingUnion(solid.covered(), blended.covered()));
}

void PsxGpu::syncUnsynced() {
    if (!unsynced.empty()) syncBlock(unsynced);
}

void PsxGpu::draw(SemiPass pass, const GpuBlendState* blend, GLenum depthFunc, int32_t first, int32_t count) {
    if (pass != lastPass) {
        glUniform1i(semiPassLocation, GLint(pass));
        lastPass = pass;
    }
    if (blend) {
        glEnable(GL_BLEND);
        glBlendEquationSeparate(blend->colourEquation, GL_FUNC_ADD);
        glBlendFuncSeparate(blend->sourceColour, blend->destColour, blend->sourceAlpha, blend->destAlpha);
        glBlendColor(blend->constant, blend->constant, blend->constant, blend->constant);
    } else {
        glDisable(GL_BLEND);
    }
    glDepthFunc(depthFunc);
    glDepthMask(GL_TRUE);
    glDrawArrays(GL_TRIANGLES, first, count);
    ++frameDrawCalls;
}

void PsxGpu::setSemiMode(int32_t mode) {
    if (mode == semiModeSet) return;
    glUniform1i(semiModeLocation, mode);
    semiModeSet = mode;
}

void PsxGpu::syncVram() { syncBlock({0, 0, int16_t(vramWidth), int16_t(vramHeight)}); }

void PsxGpu::syncBlock(const VramRect& block) {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, samplingCopy());
    blit(block, block);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samplingCopy());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawTarget());
    if (scissor) glEnable(GL_SCISSOR_TEST);
    unsynced = {};
}

void PsxGpu::setBlendMode(uint16_t word) {
    const int32_t mode = int32_t(gp0::DrawModeWord{word}.semiTransparencyMode());
    if (mode == blendMode) return;
    // Opaque primitives waiting in the batch do not care about the mode;
    // semi-transparent ones that follow start a run of their own.
    if (blendEnabled && !gathersBlending()) flush();
    blendMode = mode;
}

void PsxGpu::resetDrawOffset() { setDrawOffset(0, displayTop(bufferIndex)); }

void PsxGpu::setDrawMode(uint16_t mode) {
    drawMode = mode;
    setBlendMode(mode);
}

void PsxGpu::setSemiTransparent(bool on) {
    if (on == blendEnabled) return;
    if (!gathersBlending()) flush();
    blendEnabled = on;
}

void PsxGpu::setTextureWindow(const gp0::TextureWindow& window) {
    if (window == textureWindow) return;
    flush();
    textureWindow = window;
    glUniform4i(texWindowLocation, window.andU, window.andV, window.orU, window.orV);
}

void PsxGpu::setDrawArea(const DrawArea& area) {
    flush();
    drawArea = area;
    clipBatches();
    applyScissor();
}

void PsxGpu::clipBatches() {
    solid.setClip(drawArea, drawOffsetX, drawOffsetY);
    blended.setClip(drawArea, drawOffsetX, drawOffsetY);
}

void PsxGpu::setDrawOffset(int32_t x, int32_t y) {
    flush();
    drawOffsetX = x;
    drawOffsetY = y;
    clipBatches();
    glUniform2f(vertexOffsetsLocation, float(x), float(y));
}

void PsxGpu::setMask(bool setMask, bool checkMask) {
    if (setMask == maskSet && checkMask == maskCheck) return;
    flush();
    maskSet = setMask;
    maskCheck = checkMask;
    glUniform1i(forceSetStpLocation, setMask ? 1 : 0);
    glUniform1i(maskCheckLocation, checkMask ? 1 : 0);
}

void PsxGpu::applyScissor() {
    glEnable(GL_SCISSOR_TEST);
    glScissor(drawArea.left, drawArea.top, std::max(0, drawArea.right - drawArea.left + 1),
              std::max(0, drawArea.bottom - drawArea.top + 1));
}

void PsxGpu::fill(const VramRect& rect, uint32_t colour) {
    flush();
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.width, rect.height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    // A fill writes the colour with the mask bit clear, ignoring the mask
    // settings, as the console's does.
    glClearColor(channel5(colour, 0), channel5(colour, 8), channel5(colour, 16), 0.0f);
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    applyScissor();
    unsynced = boundingUnion(unsynced, clipToVram(rect));
}

void PsxGpu::copy(const VramCopy& c) {
    flush();
    glDisable(GL_SCISSOR_TEST);
    const VramRect source{c.sourceX, c.sourceY, c.width, c.height};
    const VramRect dest{c.destX, c.destY, c.width, c.height};
    // The block as the draw target holds it now goes into the sampling copy,
    // then from there into the draw target: both end with the same block,
    // even when source and destination overlap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, samplingCopy());
    blit(source, dest);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, samplingCopy());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawTarget());
    blit(dest, dest);
    applyScissor();
}

void PsxGpu::pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) {
    if (!solid.hasRoomForTriangle() || !blended.hasRoomForTriangle()) flush();
    if (syncAfterDraw && submitsDraws) {
        const VramRect drawn = unsyncedWithBatches();
        if (!drawn.empty() && textureFootprint(a.mode, a.clut).overlaps(drawn)) {
            flush();
            syncUnsynced();
        }
    }
    if (!blendEnabled) {
        solid.pushTriangle(a, b, c, primitiveDepth);
        return;
    }
    if (!blended.pushTriangle(a, b, c, primitiveDepth)) return;
    // Its texels without the semi-transparency bit are drawn without blending.
    if ((a.mode & gp0::DrawModeWord::kUntextured) == 0) solid.pushTriangle(a, b, c, primitiveDepth, true);
    if (blendRuns.empty() || blendRuns.back().mode != blendMode) blendRuns.push_back({blended.size() - 3, 0, blendMode});
    blendRuns.back().count += 3;
}
