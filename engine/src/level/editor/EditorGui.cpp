/*
 * Feeds the engine's input, frame time and window size to ImGui and draws ImGui's output with
 * OpenGL. NewFrame copies the input state and opens a frame, widgets are issued while it is open,
 * and RenderDrawData closes it and passes its draw data to DrawLists. gFrameOpen keeps these two
 * halves paired, and a nonzero gDevice.mProgram is the sign that the GL objects exist. They are
 * made in Init or, when no GL context was current then, in a later RenderDrawData. Shutdown puts
 * this shared state back to its initial values.
 */
#include "level/editor/EditorGui.h"

#include "GameClass.h"
#include "InputHandler.h"
#include "TimeManager.h"
#include "Window.h"

#include <GL/glew.h>
#include <SDL.h>
#include <cstdint>
#include <imgui.h>
#include <iostream>

namespace
{
// InputHandler slots of the keys ImGui needs by name (the key code with bit 30 cleared).
constexpr int kSlotCapsLock = 2;
// SDL's key code for left Control is 0x400000E0; with bit 30 cleared, 0xE0 = 224 remains.
constexpr int kSlotLeftCtrl = 224;
constexpr int kSlotLeftShift = 225;

// 1/60 s stands in for a frame time ImGui must never see: zero (the first frame, a frame the clock did not
// advance) or less.
constexpr float kFallbackDeltaTime = 1.0f / 60.0f;

// The uniform and input names are looked up as strings in CreateDeviceObjects, so a rename must be
// made in both places. The #version directive has to come first, which is why the text starts
// right after the opening parenthesis.
const char* const kVertexShader = R"(#version 330
uniform mat4 ProjMtx;
in vec2 Position;
in vec2 UV;
in vec4 Color;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vUV = UV;
    vColor = Color;
    gl_Position = ProjMtx * vec4(Position.xy, 0.0, 1.0);
}
)";

// Text and plain shapes share this shader: ImGui points the UVs of untextured shapes at a white
// texel of the font atlas, so the product leaves just the vertex colour.
const char* const kFragmentShader = R"(#version 330
uniform sampler2D Texture;
in vec2 vUV;
in vec4 vColor;
out vec4 outColor;
void main()
{
    outColor = vColor * texture(Texture, vUV.st);
}
)";

// GL names and locations made by CreateDeviceObjects. Zero means no object, and a location of -1
// is ignored by the glUniform calls.
struct Device
{
    // Tested throughout as the mark for the whole set: the other objects are made only after the
    // program has linked.
    GLuint mProgram = 0;
    GLint mTextureLocation = -1;
    GLint mProjectionLocation = -1;
    GLuint mVertexBuffer = 0;
    GLuint mIndexBuffer = 0;
    GLuint mVertexArray = 0;
    GLuint mFontTexture = 0;
};

Device gDevice;
// True only when Init created the ImGui context; Shutdown leaves a context it found already there
// alone.
bool gOwnsContext = false;
// True from ImGui::NewFrame until the matching Render or EndFrame, as ImGui needs each opened
// frame closed before the next.
bool gFrameOpen = false;

// Returns the shader's name, or 0 after printing the log and deleting the failed shader, so the
// caller has nothing to free on failure.
GLuint CompileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        // A longer log is cut to 1023 characters plus the terminator.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        std::cerr << "EditorGui: the " << (kind == GL_VERTEX_SHADER ? "vertex" : "fragment")
                  << " shader does not compile: " << log << std::endl;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds both stages and links them, returning 0 on failure with no shader or program left behind.
GLuint LinkProgram()
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0)
    {
        // One of the two may have compiled; glDeleteShader ignores 0, so neither needs a test.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader marked for deletion lives on while it is attached, so detaching first lets the
    // deletes below free it. The linked program no longer needs them.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        std::cerr << "EditorGui: Error linking Shader Program: " << log << std::endl;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Tells ImGui which KeysDown index holds each key it knows by name. The indices are InputHandler
// slots: the left arrow's SDL code 0x40000050 becomes 0x50 = 80, while keys with a character code
// keep it, such as 'a' = 97.
void SetKeyMap(ImGuiIO& io)
{
    io.KeyMap[ImGuiKey_Tab] = 9;
    io.KeyMap[ImGuiKey_LeftArrow] = 80;
    io.KeyMap[ImGuiKey_RightArrow] = 79;
    io.KeyMap[ImGuiKey_UpArrow] = 82;
    io.KeyMap[ImGuiKey_DownArrow] = 81;
    io.KeyMap[ImGuiKey_PageUp] = 75;
    io.KeyMap[ImGuiKey_PageDown] = 78;
    io.KeyMap[ImGuiKey_Home] = 74;
    io.KeyMap[ImGuiKey_End] = 77;
    io.KeyMap[ImGuiKey_Delete] = 127;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Space] = 32;
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_Escape] = 27;
    io.KeyMap[ImGuiKey_A] = 'a';
    io.KeyMap[ImGuiKey_C] = 'c';
    io.KeyMap[ImGuiKey_V] = 'v';
    io.KeyMap[ImGuiKey_X] = 'x';
    io.KeyMap[ImGuiKey_Y] = 'y';
    io.KeyMap[ImGuiKey_Z] = 'z';
}

// GL calls need a current context, so creation and deletion of the GL objects are guarded by this.
bool HasGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}
} // namespace

namespace EditorGui
{
void Init()
{
    // On a second entry the existing context is kept, and the settings below are simply written
    // again.
    if (ImGui::GetCurrentContext() == nullptr)
    {
        ImGui::CreateContext();
        gOwnsContext = true;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.BackendPlatformName = "tarkel";
    io.BackendRendererName = "tarkel_gl33";
    // Lists over 65,536 vertices are split into commands with a vertex offset, which DrawLists honours.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Window positions last for the run; no settings file is written beside the program.
    io.IniFilename = nullptr;
    SetKeyMap(io);
    // With no window yet the display size is left alone; NewFrame reads it again once there is
    // one.
    if (const Window* window = (*GameClass::GetInstance())->mWindow)
    {
        io.ImeWindowHandle = window->mHandle;
        io.DisplaySize = ImVec2(window->mWidth, window->mHeight);
    }
    // The atlas must be built before the first frame, with or without a GL context.
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    // The pixels are not used here; CreateFontsTexture asks for them again when it uploads them.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (gDevice.mProgram == 0 && HasGLContext())
        CreateDeviceObjects();
}

// Init and RenderDrawData call this only while mProgram is 0, since a second run would overwrite
// the names of live objects. After a failed link mProgram stays 0, so the next drawn frame tries
// again.
bool CreateDeviceObjects()
{
    GLint lastTexture = 0;
    GLint lastArrayBuffer = 0;
    GLint lastVertexArray = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);

    gDevice.mProgram = LinkProgram();
    if (gDevice.mProgram != 0)
    {
        gDevice.mTextureLocation = glGetUniformLocation(gDevice.mProgram, "Texture");
        gDevice.mProjectionLocation = glGetUniformLocation(gDevice.mProgram, "ProjMtx");
        const GLint position = glGetAttribLocation(gDevice.mProgram, "Position");
        const GLint uv = glGetAttribLocation(gDevice.mProgram, "UV");
        const GLint color = glGetAttribLocation(gDevice.mProgram, "Color");

        glGenBuffers(1, &gDevice.mVertexBuffer);
        glGenBuffers(1, &gDevice.mIndexBuffer);
        glGenVertexArrays(1, &gDevice.mVertexArray);
        // The vertex array must be bound before the attribute setup, which it records; DrawLists
        // then only has to bind it.
        glBindVertexArray(gDevice.mVertexArray);
        // glVertexAttribPointer stores the buffer bound at the time of the call, so this binding
        // must come before the three calls below.
        glBindBuffer(GL_ARRAY_BUFFER, gDevice.mVertexBuffer);
        glEnableVertexAttribArray(static_cast<GLuint>(position));
        glEnableVertexAttribArray(static_cast<GLuint>(uv));
        glEnableVertexAttribArray(static_cast<GLuint>(color));
        const GLsizei stride = sizeof(ImDrawVert);
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        // The colour is four bytes in one vertex field; GL_TRUE scales them to 0..1, so a byte of
        // 255 reaches the shader as 1.0.
        glVertexAttribPointer(static_cast<GLuint>(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
        CreateFontsTexture();
    }

    // Reached after a failed link as well, so the bindings go back on both paths.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    return gDevice.mProgram != 0;
}

// Uploads the atlas as an RGBA texture and leaves it bound; CreateDeviceObjects restores the
// earlier binding.
void CreateFontsTexture()
{
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &gDevice.mFontTexture);
    glBindTexture(GL_TEXTURE_2D, gDevice.mFontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL name travels through ImGui as a texture ID, and DrawLists casts it back with the
    // reverse conversion before binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(gDevice.mFontTexture)));
}

// Everything in io must be filled in before ImGui::NewFrame at the end, which works out hovering,
// clicks and key repeats from it.
void NewFrame()
{
    if (ImGui::GetCurrentContext() == nullptr)
        Init();
    if (gFrameOpen)
    {
        // The last frame was updated but not drawn (the program was quitting): close it so this one opens.
        ImGui::EndFrame();
        gFrameOpen = false;
    }
    ImGuiIO& io = ImGui::GetIO();
    InputHandler& input = **InputHandler::GetInstance();
    // Read again on each frame so that a resized window is followed.
    if (const Window* window = (*GameClass::GetInstance())->mWindow)
        io.DisplaySize = ImVec2(window->mWidth, window->mHeight);
    // One display unit is one framebuffer pixel, so DrawLists gets the same size with or without
    // the scale.
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const float delta = static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
    io.DeltaTime = delta > 0.0f ? delta : kFallbackDeltaTime;

    io.MousePos = ImVec2(static_cast<float>(input.mMousePixelX), static_cast<float>(input.mMousePixelY));
    // The right button pans the view and lists objects; ImGui's second button is the middle one.
    io.MouseDown[0] = input.mMouseCurrent[0];
    io.MouseDown[1] = input.mMouseCurrent[1];
    io.MouseWheel = input.mWheel;

    // Only the left Control and Shift keys count as modifiers for ImGui; Alt and Super are
    // reported as up.
    io.KeyCtrl = input.mKeyCurrent[kSlotLeftCtrl];
    io.KeyShift = input.mKeyCurrent[kSlotLeftShift];
    io.KeyAlt = false;
    io.KeySuper = false;
    if (input.IsKeyTriggered(kSlotCapsLock))
        input.mbCapsLock = !input.mbCapsLock;
    // The index is the slot itself, which is what lets SetKeyMap store slot numbers.
    for (int slot = 0; slot < InputHandler::kKeyCount; ++slot)
        io.KeysDown[slot] = input.mKeyCurrent[slot];
    // Characters come from the system's text input alone, already shifted and in the keyboard's layout.
    if (input.mTextLength > 0)
        io.AddInputCharactersUTF8(input.mText);

    ImGui::NewFrame();
    gFrameOpen = true;
}

// Does nothing without an open frame, so a second call in the same frame draws nothing.
void RenderDrawData()
{
    if (!gFrameOpen)
        return;
    ImGui::Render();
    // Render has ended the frame even if nothing can be drawn below, so the flag drops regardless
    // of the GL state.
    gFrameOpen = false;
    if (gDevice.mProgram == 0 && HasGLContext())
        CreateDeviceObjects();
    if (gDevice.mProgram != 0)
        DrawLists(ImGui::GetDrawData());
}

// Saves the GL state it changes, sets up blending and the projection, then uploads and draws one
// list after another. No viewport is set here: the caller's must cover the display.
void DrawLists(const ImDrawData* data)
{
    if (data == nullptr || gDevice.mProgram == 0)
        return;
    const float width = data->DisplaySize.x * data->FramebufferScale.x;
    const float height = data->DisplaySize.y * data->FramebufferScale.y;
    // An empty display, as with a minimised window, has nothing to draw and would divide by zero
    // in the projection.
    if (width <= 0.0f || height <= 0.0f)
        return;

    GLint lastProgram = 0;
    GLint lastTexture = 0;
    GLint lastArrayBuffer = 0;
    GLint lastElementBuffer = 0;
    GLint lastVertexArray = 0;
    GLint lastBlendSrcRgb = 0;
    GLint lastBlendDstRgb = 0;
    GLint lastBlendSrcAlpha = 0;
    GLint lastBlendDstAlpha = 0;
    GLint lastBlendEquationRgb = 0;
    GLint lastBlendEquationAlpha = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
    // The index buffer binding belongs to the bound vertex array, so this is the one of the
    // caller's array.
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &lastElementBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
    // The render manager remembers the blend mode it set last, so the factors go back as they were.
    glGetIntegerv(GL_BLEND_SRC_RGB, &lastBlendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &lastBlendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &lastBlendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &lastBlendDstAlpha);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &lastBlendEquationRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &lastBlendEquationAlpha);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    // The clip rectangles are applied through the scissor test, which has no effect unless
    // enabled.
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);

    // Orthographic over the display, y down, columns as OpenGL reads them.
    const float l = data->DisplayPos.x;
    const float r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y;
    const float b = data->DisplayPos.y + data->DisplaySize.y;
    // For a 1280 x 720 display at the origin, x = 0 gives -1 and x = 1280 gives 2 - 1 = 1, while y
    // = 0 gives 1 and y = 720 gives -2 + 1 = -1. Each row here is one column of the matrix, hence
    // GL_FALSE for the transpose argument.
    const float projection[4][4] = {
        {2.0f / (r - l), 0.0f, 0.0f, 0.0f},
        {0.0f, 2.0f / (t - b), 0.0f, 0.0f},
        {0.0f, 0.0f, -1.0f, 0.0f},
        {(r + l) / (l - r), (t + b) / (b - t), 0.0f, 1.0f},
    };
    glUseProgram(gDevice.mProgram);
    // Sampler value 0 means texture unit 0, the unit made active above.
    glUniform1i(gDevice.mTextureLocation, 0);
    glUniformMatrix4fv(gDevice.mProjectionLocation, 1, GL_FALSE, &projection[0][0]);
    glBindVertexArray(gDevice.mVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gDevice.mVertexBuffer);
    // Must follow glBindVertexArray, because the vertex array records this binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gDevice.mIndexBuffer);

    const ImVec2 clipOffset = data->DisplayPos;
    const ImVec2 clipScale = data->FramebufferScale;
    // ImDrawIdx can be configured as 16 or 32 bits wide, so the type follows its size.
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // The same two buffers are refilled for each list; the offsets in a command count from the
    // start of its own list, so its upload has to precede its draws.
    for (int n = 0; n < data->CmdListsCount; ++n)
    {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data,
                     GL_STREAM_DRAW);
        for (int c = 0; c < list->CmdBuffer.Size; ++c)
        {
            const ImDrawCmd& command = list->CmdBuffer[c];
            if (command.UserCallback != nullptr)
            {
                // The reset request needs nothing here: the state above is set once per frame.
                if (command.UserCallback != ImDrawCallback_ResetRenderState)
                    command.UserCallback(list, &command);
                continue;
            }
            // ClipRect holds two corners, left-top in x and y and right-bottom in z and w, moved
            // here from display to framebuffer coordinates.
            const float x0 = (command.ClipRect.x - clipOffset.x) * clipScale.x;
            const float y0 = (command.ClipRect.y - clipOffset.y) * clipScale.y;
            const float x1 = (command.ClipRect.z - clipOffset.x) * clipScale.x;
            const float y1 = (command.ClipRect.w - clipOffset.y) * clipScale.y;
            // An empty rectangle shows nothing, and a negative size would make glScissor raise an
            // error.
            if (x1 <= x0 || y1 <= y0)
                continue;
            // GL measures the scissor box from the bottom left while ImGui measures from the top.
            // With a height of 720, a clip from y = 100 to y = 150 starts at 720 - 150 = 570 and
            // is 50 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(height - y1), static_cast<GLsizei>(x1 - x0),
                      static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
            // The vertex offset keeps 16-bit indices valid past 65,536 vertices.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                                     reinterpret_cast<void*>(static_cast<std::intptr_t>(command.IdxOffset) *
                                                             static_cast<std::intptr_t>(sizeof(ImDrawIdx))),
                                     static_cast<GLint>(command.VtxOffset));
        }
    }

    glUseProgram(static_cast<GLuint>(lastProgram));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    // The vertex array goes back before the index buffer; in the other order the saved index
    // buffer would be recorded in this module's own array.
    glBindVertexArray(static_cast<GLuint>(lastVertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(lastElementBuffer));
    glDisable(GL_SCISSOR_TEST);
    glBlendEquationSeparate(static_cast<GLenum>(lastBlendEquationRgb),
                            static_cast<GLenum>(lastBlendEquationAlpha));
    glBlendFuncSeparate(static_cast<GLenum>(lastBlendSrcRgb), static_cast<GLenum>(lastBlendDstRgb),
                        static_cast<GLenum>(lastBlendSrcAlpha), static_cast<GLenum>(lastBlendDstAlpha));
    // Blending was switched on above, and culling and depth testing off, so only a flag that
    // differed before needs a call.
    if (!blend)
        glDisable(GL_BLEND);
    if (cullFace)
        glEnable(GL_CULL_FACE);
    if (depthTest)
        glEnable(GL_DEPTH_TEST);
}

// The GL objects go first, then ImGui's context. Without a current GL context the names are merely
// forgotten.
void Shutdown()
{
    if (gDevice.mProgram != 0 && HasGLContext())
    {
        glDeleteVertexArrays(1, &gDevice.mVertexArray);
        glDeleteBuffers(1, &gDevice.mVertexBuffer);
        glDeleteBuffers(1, &gDevice.mIndexBuffer);
        glDeleteTextures(1, &gDevice.mFontTexture);
        glDeleteProgram(gDevice.mProgram);
    }
    // A zero mProgram lets a later Init create the objects anew.
    gDevice = Device();
    if (gOwnsContext && ImGui::GetCurrentContext() != nullptr)
    {
        if (gFrameOpen)
            ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    gOwnsContext = false;
    gFrameOpen = false;
}

bool IsFrameOpen()
{
    return gFrameOpen;
}

bool HasDeviceObjects()
{
    return gDevice.mProgram != 0;
}
} // namespace EditorGui
