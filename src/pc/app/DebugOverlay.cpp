// The developer overlay: frame rate and frame times, window size,
// presentation path and the emulated video memory; the GTE registers.
#include "PCApplication.h"

#include <pc/gpu/DisplayGeometry.h>
#include <pc/gte/Gte.h>
#include <pc/gte/GteDebugRows.h>

#include <imgui.h>

void PCApplication::drawDebugWindows() {
    // The two windows open side by side, the GTE window right of the main
    // one, so neither hides the other; video memory is shown at half size to
    // leave the room.
    const ImGuiStyle& style = ImGui::GetStyle();
    const float scale = style.FontScaleDpi;
    const float gap = 8.0f * scale;
    const ImVec2 vramSize(float(kVramWidth) / 2 * scale, float(kVramHeight) / 2 * scale);
    const float debugWidth = vramSize.x + 2 * style.WindowPadding.x;
    ImGui::SetNextWindowPos(ImVec2(gap, gap), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(debugWidth, 0), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Debug")) {
        ImGui::Text("FPS: %.2f", clock.framesPerSecond);
        ImGui::Text("update %.2f ms, render %.2f ms, present %.2f ms", frameTimes.updateMs, frameTimes.renderMs,
                    frameTimes.presentMs);
        ImGui::Text("ww: %d, wh: %d", windowWidth, windowHeight);
        ImGui::Text("crt: %d", crtEnabled ? 1 : 0);
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        // Video memory keeps the console's mask bits in alpha; show it opaque.
        drawList->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
        ImGui::Image(ImTextureID(psxGpu.vramTexture[psxGpu.bufferIndex]), vramSize, ImVec2(0, 0), ImVec2(1, 1));
        drawList->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
    ImGui::End();

    ImGui::SetNextWindowPos(ImVec2(2 * gap + debugWidth, gap), ImGuiCond_FirstUseEver);
    if (ImGui::Begin("GTE")) {
        if (ImGui::BeginTable("##table", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders, ImVec2(0, 0), 0.0f)) {
            for (const DebugRow& row : gteDebugRows(gte)) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                ImGui::TextUnformatted(row.label.c_str());
                ImGui::TableSetColumnIndex(1);
                ImGui::TextUnformatted(row.text.c_str());
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}
