// The ImGui glue's drawing: what it puts on the screen, also past 65,536 vertices, and the GL state it hands
// back.
#include "GameClass.h"
#include "Window.h"
#include "common/GLContext.h"
#include "graphics/FrameBuffer.h"
#include "level/editor/EditorGui.h"

#include <GL/glew.h>
#include <imgui.h>

namespace
{
// Draws through EditorGui into a 320 by 240 frame buffer and judges the result by the pixels and
// GL state read back. SetUp needs the GL context from GLTest first, then sizes the window, creates
// the glue's GL objects, and binds and clears the target to black. Each test opens an ImGui frame,
// adds its shapes or windows and calls RenderDrawData before it reads a pixel.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

class EditorGuiGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Window& window = *(*GameClass::GetInstance())->mWindow;
        // The window belongs to the GameClass singleton and outlives the test, so TearDown needs
        // its old size to put it back.
        mSavedWidth = window.mWidth;
        mSavedHeight = window.mHeight;
        window.SetSize(kWidth, kHeight);
        EditorGui::Init();
        // A fatal failure here makes GoogleTest skip the test body, so no test draws without the
        // glue's GL objects.
        ASSERT_TRUE(EditorGui::HasDeviceObjects());
        mTarget.Bind(kWidth, kHeight);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        EditorGui::Shutdown();
        mTarget.Delete();
        (*GameClass::GetInstance())
            ->mWindow->SetSize(static_cast<int>(mSavedWidth), static_cast<int>(mSavedHeight));
    }
    // Window pixel (x, y from the top) as read back.
    static RGBA8 At(int x, int y) { return GLContext::ReadPixel(x, kHeight - 1 - y); }

    FrameBuffer mTarget;
    float mSavedWidth = 0.0f;
    float mSavedHeight = 0.0f;
};

TEST_F(EditorGuiGLTest, AListOfMoreThan65536VerticesDrawsWhole)
{
    EditorGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    // 20,000 green squares of 4 vertices each, then a red one: the red one's vertices lie past 65,536.
    for (int i = 0; i < 20000; ++i)
    {
        // The squares fill a block of 40 by 40, from 0 to 80 on both axes, then start over: square
        // 1,600 lies on square 0 again.
        const float x = static_cast<float>(i % 40) * 2.0f;
        const float y = static_cast<float>((i / 40) % 40) * 2.0f;
        list->AddRectFilled(ImVec2(x, y), ImVec2(x + 2, y + 2), IM_COL32(0, 255, 0, 255));
    }
    // The first vertex here has index 80,000. Cut to 16 bits it would become 14,464, a corner of
    // green square 3,616, and nothing red would reach this area.
    list->AddRectFilled(ImVec2(200, 100), ImVec2(260, 160), IM_COL32(255, 0, 0, 255));
    EditorGui::RenderDrawData();
    ASSERT_GT(ImGui::GetDrawData()->TotalVtxCount, 65536);
    // The three points are the middle of the red square, a point in the green block, and one that
    // neither covers.
    EXPECT_TRUE(At(230, 130).Near({255, 0, 0, 255})) << At(230, 130);
    EXPECT_TRUE(At(41, 41).Near({0, 255, 0, 255})) << At(41, 41);
    EXPECT_TRUE(At(150, 200).Near({0, 0, 0, 255})) << At(150, 200);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EditorGuiGLTest, AWindowIsDrawnAndTheEnginesStateIsHandedBack)
{
    // Real objects are bound, not 0, so that a glue that merely resets the bindings fails the
    // checks below.
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Additive factors with blending off are unlike what drawing a translucent window takes, so
    // state left over from the draw shows up.
    glBlendFunc(GL_ONE, GL_ONE);

    EditorGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(20, 20));
    ImGui::SetNextWindowSize(ImVec2(200, 120));
    ImGui::Begin("Window");
    ImGui::Text("Hello");
    ImGui::End();
    EditorGui::RenderDrawData();

    // The window's body is ImGui's dark grey (its alpha is blended into the target's); outside it the clear
    // colour stays.
    const RGBA8 body = At(120, 100);
    // The pixel's own alpha is passed as the expected one, so colour alone decides, with a
    // tolerance of 6 for the blending over black.
    EXPECT_TRUE(body.Near({15, 15, 15, body.a}, 6)) << body;
    EXPECT_TRUE(At(280, 200).Near({0, 0, 0, 255})) << At(280, 200);

    GLint value = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &value);
    EXPECT_EQ(static_cast<GLuint>(value), vertexArray);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(static_cast<GLuint>(value), texture);
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    // No program was in use before the draw, so 0 is the value to come back to.
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_BLEND_SRC_RGB, &value);
    EXPECT_EQ(value, GL_ONE);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
}
} // namespace
