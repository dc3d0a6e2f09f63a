#pragma once

class Window;

// The few GL state changes the levels make around their drawing: the default framebuffer, whole-window
// and letterbox viewports, the clear and blending.
namespace ScreenPass
{
void BindDefaultFramebuffer();
// Viewport and scissor over the whole window.
void ApplyWindowViewport(const Window& window);
// Viewport and scissor over the letterbox, centred in the window.
void ApplyLetterbox(const Window& window);
void Clear(float r, float g, float b, float a);
void SetBlending(bool on);
} // namespace ScreenPass
