#pragma once

struct ImDrawData;

// Dear ImGui's platform and renderer glue: its input comes from InputHandler and TimeManager, and its draw
// lists are drawn with OpenGL 3.3 core around the engine's own GL state. One ImGui context serves the whole
// run. The GL objects are made once a GL context is current, so the input side runs without a window.
namespace EditorGui
{
// Creates the context when there is none (a second entry into the editor keeps the first one and its window
// positions), the key map, the display size and the font atlas; then the GL objects when a context is
// current.
void Init();
// The program, the buffers, the vertex array and the font texture, with the caller's bindings restored.
// False when the program does not build.
bool CreateDeviceObjects();
void CreateFontsTexture();
// This frame's time, mouse, keys and typed text into ImGui, then ImGui's frame. A frame whose drawing was
// skipped is ended first.
void NewFrame();
// Ends ImGui's frame and draws it (when the GL objects exist).
void RenderDrawData();
// The GL half: one scissored, indexed draw per command, the caller's GL state restored afterwards.
void DrawLists(const ImDrawData* data);
// Deletes the GL objects (when a context is current) and the context this module created.
void Shutdown();

bool IsFrameOpen();
bool HasDeviceObjects();
} // namespace EditorGui
