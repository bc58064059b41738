// The dialogue box and a panel of the UI kit's pieces drawn from the game's
// data set (its UI texture and fonts, placed where the game places them) by
// the GPU emulation headless, compared with the pictures kept in the
// repository (docs/testing.md shows them).
#include "GlTestContext.h"
#include "ReferencePicture.h"

#include <game/ui/DialogueBox.h>
#include <game/ui/MenuHighlight.h>
#include <game/ui/SeparatorRules.h>
#include <game/ui/UiBox.h>
#include <game/ui/UiFrame.h>
#include <game/ui/UiSprite.h>
#include <game/ui/UiText.h>

#include <engine/draw2d/SpriteDraw.h>
#include <engine/loading/CDLoader.h>
#include <engine/loading/ResourceCache.h>
#include <engine/packets/FramePackets.h>
#include <engine/vram/TimImage.h>
#include <engine/vram/VramManager.h>
#include <pc/gpu/PsxGpu.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The size of the picture that render reads back from the display area and compares.
constexpr int kWidth = 320, kHeight = 240;
// Where the game places the font and UI textures.
constexpr int32_t kFontPage = 31, kUiPage = 30;

// The GPU emulation with the game's fonts and UI texture in video memory.
class UiScene {
public:
    UiScene() {
        // Relative names such as "font.tim" are looked up from the build's bin directory, so the
        // working directory must change before anything loads.
        std::filesystem::current_path(binaryDir() / "bin");
        gpu.init();
        ::gpu = &gpu;
        // Draw functions that take no GPU or arena reach the scene through the globals gpu and
        // framePackets. These point at this scene until the destructor clears them.
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        vramManager = VramManager();
        vramManager.gpu = &gpu;
        loader.resourceCache = &cache;
        loader.vramManager = &vramManager;
        eastl::function<void()> none;
        loader.loadLayout(none);
        texture("font.tim", &font.texture, kFontPage);
        loader.queueFont("font.fnt", std::strlen("font.fnt"), &font);
        loader.queueFont("fonti.fnt", std::strlen("fonti.fnt"), &fontI);
        texture("korum_ui.tim", &ui, kUiPage);
        loader.processNextFileToLoad();
        // One processNextFileToLoad call has to load all four queued files. Anything left in the
        // queue means a file did not load, and the scene would otherwise draw without its
        // textures.
        if (!loader.queue.empty()) throw std::runtime_error("the UI files did not load");
        // fontI gets no texture request of its own, so it uses the texture loaded for font.
        fontI.texture = font.texture;
    }
    ~UiScene() {
        ::gpu = nullptr;
        // Clears the globals so that nothing run later reaches this scene's members after
        // destruction, and resets the semi-transparency flag a test may have left on.
        framePackets = nullptr;
        vramManager.gpu = nullptr;
        spriteSemiTransparency = false;
    }

    // The frame's set-up packets and a dark background.
    void begin(uint32_t background) {
        // Each call resets the arena, so packets drawn into it for an earlier frame are discarded.
        PrimitiveBuffer& arena = packets->currentBuffer();
        arena.reset();
        auto* environment = arena.allocate<ScreenWords>();
        auto* clear = arena.allocate<ScreenWords>();
        gpu.buildDrawEnvironment(environment->body.words);
        gpu.buildClearCommand(clear->body.words, background);
        // The clear is linked after the environment set-up in the chain handed to the GPU.
        environment->header.next = &clear->header;
        gpu.chain(&environment->header);
    }

    reference::Picture render() {
        gpu.renderFrame();
        // The GPU's chain is emptied once the frame has been rendered, so the scene can be begun
        // again.
        gpu.head = gpu.tail = nullptr;
        std::vector<uint16_t> raw(size_t(kWidth) * kHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.vramFramebuffer[gpu.bufferIndex]);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        // Rows are read as 16-bit pixels, so 2-byte alignment fits any width without row padding.
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        const VramRect display = gpu.displayRect();
        // With GL_UNSIGNED_SHORT_1_5_5_5_REV, red is in bits 0 to 4, green in 5 to 9 and blue in
        // 10 to 14. The loop below reads the fields in that order to produce RGB.
        glReadPixels(display.x, display.y, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, raw.data());
        reference::Picture picture{kWidth, kHeight, {}};
        for (uint16_t p : raw)
            for (int shift : {0, 5, 10}) {
                const uint8_t c = uint8_t((p >> shift) & 31);
                // Widens 5 bits to 8 by repeating the top bits. For example, 31 becomes 248 | 7 =
                // 255 and 16 becomes 128 | 4 = 132, so full intensity stays full.
                picture.rgb.push_back(uint8_t(c << 3 | c >> 2));
            }
        return picture;
    }

    PsxGpu gpu;
    std::unique_ptr<FramePackets> packets;
    CDLoader loader;
    ResourceCache cache;
    Font font;
    Font fontI;
    TextureInfo ui;

private:
    // The body of the environment and clear packets, three words each, filled in by the GPU's
    // builders.
    struct ScreenWords {
        uint32_t words[3];
    };
    // Queues a texture load into target at the given texture page. The constructor's single
    // processNextFileToLoad call is what loads it.
    void texture(const char* name, TextureInfo* target, int32_t page) {
        LoadRequest r;
        r.name = name;
        r.kind = CDLoader::RequestKind::Texture;
        r.target = target;
        r.texturePage = page;
        loader.queueRequest(std::move(r));
    }
};

void expectReference(const reference::Picture& picture, const char* name) {
    const auto result = reference::compareWithReference(picture, "game/ui", name);
    // When the comparison wrote the picture as the reference instead of comparing, the test is
    // skipped, so the run shows that nothing was checked.
    if (result.updated) GTEST_SKIP() << "reference written";
    // An empty problem string means the picture matched.
    EXPECT_EQ(result.problem, "");
}

TEST(UiPictures, DialogueBoxWithTwoLinesAnIconAndAChoice) {
    GlTestContext context(kWidth, kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    UiScene scene;
    DialogueBox box;
    configureDialogueBox(box, 0);
    box.ask("Shall we go to bed now?\n\x02" "Press \x1b" "\x01 to choose.", "Yes, good night.", "Not yet.");
    // Marking every character as typed makes the whole text draw at once.
    box.typedCount = int32_t(box.text.size());
    scene.begin(0x503828);
    drawDialogueFrame(box, scene.font, scene.fontI, scene.ui);
    EXPECT_TRUE(box.textComplete);
    // The first frame sets textComplete. The frame is then begun again, which discards the first
    // frame's packets, and drawn once more in that state; only this second frame is rendered.
    scene.begin(0x503828);
    drawDialogueFrame(box, scene.font, scene.fontI, scene.ui);
    // A refused packet would leave pieces out of the picture, so the count is checked before
    // comparing.
    EXPECT_EQ(scene.packets->currentBuffer().refusedPackets, 0u);
    expectReference(scene.render(), "dialogue_box");
}

TEST(UiPictures, PanelOfTheKitsPieces) {
    GlTestContext context(kWidth, kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    UiScene scene;
    scene.begin(0x281818);
    PrimitiveBuffer& arena = scene.packets->currentBuffer();
    drawUIBox(16, 16, 180, 112, true);
    drawTextShadowedWithTPage("Sefalune", 8, 30, 30, scene.font);
    drawHorizontalRule(28, 182, 44);
    drawMenuHighlight(32, 60, 148, scene.ui, true);
    drawTextShadowed("Effects", 7, 44, 60, scene.font, false);
    drawMenuHighlight(32, 80, 148, scene.ui, false);
    drawTextShadowed("Photo mode", 10, 44, 80, scene.font, true);
    // drawSprite takes no page, so the UI texture's page is chained first.
    chainTexturePage(scene.gpu, arena, scene.ui.tpage);
    drawSprite(30, 104, scene.ui);
    // formatInt returns its single shared buffer, so the text is drawn before any other call to
    // formatInt.
    const char* eggs = formatInt(12);
    drawText(arena, scene.gpu, eggs, std::strlen(eggs), gpuprim::xy(44, 98), 0x808080, scene.font, true);
    drawVerticalRule(206, 20, 124);
    drawTexturedRect(222, 16, 82, 112, scene.ui);
    drawIconQuad(arena, scene.ui, 234, 36, 0, 64);
    drawTexturedRect(24, 146, 272, 78, scene.ui);
    drawTextShadowedWithTPage("The door is shut tight.", 23, 40, 172, scene.font);
    EXPECT_EQ(arena.refusedPackets, 0u);
    expectReference(scene.render(), "ui_kit_panel");
}

}  // namespace
