// The developer overlay: frame rate, window size, presentation path and the
// emulated video memory; the GTE registers.
#include "PCApplication.h"

#include <pc/gpu/DisplayGeometry.h>
#include <pc/gte/Gte.h>
#include <pc/gte/GteDebugRows.h>

#include <imgui.h>

void PCApplication::drawDebugWindows() {
    if (ImGui::Begin("Debug")) {
        ImGui::Text("FPS: %.2f", clock.framesPerSecond);
        ImGui::Text("ww: %d, wh: %d", windowWidth, windowHeight);
        ImGui::Text("crt: %d", crtEnabled ? 1 : 0);
        ImDrawList* drawList = ImGui::GetWindowDrawList();
        // Video memory keeps the console's mask bits in alpha; show it opaque.
        drawList->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
        ImGui::Image(ImTextureID(psxGpu.vramTexture[psxGpu.bufferIndex]), ImVec2(kVramWidth, kVramHeight), ImVec2(0, 0), ImVec2(1, 1));
        drawList->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
    }
    ImGui::End();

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
