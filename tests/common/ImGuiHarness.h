#pragma once

// Drives Dear ImGui without a renderer, for inspector tests: one fixed window per frame.

#include <functional>
#include <imgui.h>
#include <imgui_internal.h> // the log buffer
#include <string>

class ImGuiHarness
{
public:
    ImGuiHarness()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~ImGuiHarness() { ImGui::DestroyContext(); }
    ImGuiHarness(const ImGuiHarness&) = delete;
    ImGuiHarness& operator=(const ImGuiHarness&) = delete;

    // One frame around body; the window is 400 x 600 at the origin.
    void Frame(const std::function<void()>& body, ImVec2 mouse = ImVec2(-1, -1), bool mouseDown = false)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = mouseDown;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 600));
        ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize);
        body();
        ImGui::End();
        ImGui::Render();
    }

    // The text one frame draws, as ImGui's log writes it: rows top to bottom, one line each.
    std::string FrameText(const std::function<void()>& body)
    {
        std::string text;
        Frame(
            [&]
            {
                ImGui::LogToBuffer();
                body();
                text = GImGui->LogBuffer.c_str();
                ImGui::LogFinish();
            });
        return text;
    }
};
