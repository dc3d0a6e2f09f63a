// Picture tests of the batches drawn through the shipped programs: each draws into a 64 x 64 target whose
// world units are pixels with the origin at its centre, and reads pixels back.
#include "common/GLContext.h"
#include "graphics/FrameBuffer.h"
#include "graphics/Model.h"
#include "graphics/ShaderProgram.h"
#include "math/Mat4.h"

#include <GL/glew.h>

namespace
{
// Side of the square target in pixels and in world units, so the view scale is 2 / 64: world x =
// 32 lands on clip x = 1, the right edge.
constexpr int kSize = 64;
// The clear colour of SetUp as bytes: 0.2 x 255 = 51. A pixel with this value was not drawn on.
const RGBA8 kBackground{51, 51, 51, 255};

// Gives each test a cleared target and owns the programs and textures made through its helpers. A
// test only draws and compares; objects it creates by other means it must delete itself or add to
// these lists.
class ModelGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        mTarget.Bind(float(kSize), float(kSize));
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        // The clear depth is context state that another test may have changed, so it is set before
        // the clear. At 1.0, the far end, a nearer fragment passes GL_LESS.
        glClearDepth(1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override
    {
        // OpenGL only marks a program for deletion while it is current, so it is released first.
        ShaderProgram::UseNone();
        for (ShaderProgram* p : mPrograms)
        {
            p->Delete();
            delete p;
        }
        if (!mTextures.empty())
            glDeleteTextures(GLsizei(mTextures.size()), mTextures.data());
        mTarget.Delete();
        // OpenGL keeps an error flag until it is read, so this one check also catches errors
        // raised earlier in the test body.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }

    // A shipped program, made current, with the view mapping world pixels to the target.
    ShaderProgram* Use(const char* name)
    {
        ShaderProgram* program = nullptr;
        // Stderr is captured around the build so that a failure can show the log in the
        // assertion's message.
        testing::internal::CaptureStderr();
        std::string folder = TARKEL_SOURCE_DIR;
        folder.append("/Resources/Shaders/").append(name).append("//");
        const bool ok = CreateShaderProgram(&program, folder);
        const std::string log = testing::internal::GetCapturedStderr();
        mPrograms.push_back(program);
        EXPECT_TRUE(ok) << log;
        EXPECT_TRUE(program->Use());
        program->SetMatrix("mtxWorldToView", Mat4::Scale({2.0f / kSize, 2.0f / kSize, 1.0f}));
        program->SetInt("ourTexture", 0);
        return program;
    }

    // Texels bottom row first, bound on unit 0.
    GLuint Texture(int width, int height, const std::vector<RGBA8>& texels)
    {
        GLuint id = 0;
        glGenTextures(1, &id);
        mTextures.push_back(id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // The default minifying filter expects mipmaps, and with level 0 alone the texture would
        // be incomplete. Nearest filtering also keeps texel colours unmixed, so the tests can
        // expect exact values.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return id;
    }
    // A single opaque white texel multiplies by one, which leaves the vertex, instance or uniform
    // colour as the visible result.
    GLuint White() { return Texture(1, 1, {{255, 255, 255, 255}}); }

    // Pixel under a world point.
    static RGBA8 At(float x, float y) { return GLContext::ReadPixel(int(kSize / 2 + x), int(kSize / 2 + y)); }

    FrameBuffer mTarget;
    std::vector<ShaderProgram*> mPrograms;
    std::vector<GLuint> mTextures;
};

// Turns world points into pixels by adding 32: (-32, -32) reads pixel (0, 0) and (31, 31) reads
// (63, 63). It reads the framebuffer bound at that moment, so mTarget must still be bound. The
// tolerance absorbs rounding, such as 0.5 becoming 127 or 128.
void ExpectPixels(const std::vector<std::pair<Vec2, RGBA8>>& expected, int tolerance = 2)
{
    for (const auto& [world, color] : expected)
    {
        const RGBA8 got = GLContext::ReadPixel(int(kSize / 2 + world.x), int(kSize / 2 + world.y));
        EXPECT_TRUE(got.Near(color, tolerance)) << "at " << world << ": " << got << ", expected " << color;
    }
}
} // namespace

// Each inner sample hits the middle of one texel: world (0, -4) lies 8 units from the left and
// bottom edges of the 32-unit quad, so u = v = 0.25, the red one. The outer samples lie 4 units
// beyond each edge and catch a wrong size or position.
TEST_F(ModelGLTest, QuadDrawsTheTextureUprightWhereTheModelMatrixPutsIt)
{
    Model quad;
    MakeQuad(quad, 0.5f);
    quad.Upload();
    ShaderProgram* program = Use("Quad");
    // Bottom row red, green; top row blue, white.
    Texture(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}});
    // A row-major translation only lands right when uploaded transposed.
    program->SetMatrix("mtxModel", Mat4::Translation({8, 4, 0}) * Mat4::Scale({32, 32, 1}));
    program->SetColor("modColor", {1, 1, 1, 1});
    quad.Bind();
    Model::Draw(Model::Primitive::Triangles, quad.mIndexCount);
    Model::Unbind();

    // The quad covers x -8..24, y -12..20.
    ExpectPixels({{{0, -4}, {255, 0, 0, 255}},
                  {{16, -4}, {0, 255, 0, 255}},
                  {{0, 12}, {0, 0, 255, 255}},
                  {{16, 12}, {255, 255, 255, 255}},
                  {{-12, 4}, kBackground},
                  {{28, 4}, kBackground},
                  {{8, -16}, kBackground},
                  {{8, 24}, kBackground}});
}

TEST_F(ModelGLTest, GrownFixedBatchDrawsVertexColourTimesModColor)
{
    Model batch(1, 1); // room for 21 vertices and indices: the second quad's indices make it grow
    for (int q = 0; q < 2; ++q)
    {
        const float x = q == 0 ? -16.0f : 16.0f;
        const Color c = q == 0 ? Color{1, 1, 1, 1} : Color{0, 1, 0, 1};
        // Indices count from the start of the whole batch, so the second quad's begin at 4, after
        // the first quad's four vertices.
        const unsigned base = batch.mVertexCount;
        batch.AddVertex({{x - 8, 8, 0}, {0, 1}, c});
        batch.AddVertex({{x - 8, -8, 0}, {0, 0}, c});
        batch.AddVertex({{x + 8, -8, 0}, {1, 0}, c});
        batch.AddVertex({{x + 8, 8, 0}, {1, 1}, c});
        batch.AddQuadIndices(base, base + 1, base + 2, base, base + 2, base + 3);
        // Each quad adds 6 real and 4 x 6 degenerate indices, so the batch ends with 60 indices
        // but only 8 vertices. Triangles with three equal corners cover no pixel and leave the
        // picture unchanged.
        for (int pad = 0; pad < 4; ++pad) // degenerate triangles, pushing the indices past the capacity
            batch.AddQuadIndices(base, base, base, base, base, base);
    }
    // Without this growth the test would not show that the indices survive a reallocation.
    ASSERT_GT(batch.mIndexCapacity, 21u);
    batch.Upload();
    ShaderProgram* program = Use("Quad");
    White();
    program->SetMatrix("mtxModel", Mat4::Identity());
    // Halving red tells the two factors apart: the white quad becomes (128, 255, 255), while the
    // green one has no red to lose and stays (0, 255, 0).
    program->SetColor("modColor", {0.5f, 1, 1, 1});
    batch.Bind();
    Model::Draw(Model::Primitive::Triangles, batch.mIndexCount);

    ExpectPixels({{{-16, 0}, {128, 255, 255, 255}}, {{16, 0}, {0, 255, 0, 255}}, {{0, 0}, kBackground}});
}

TEST_F(ModelGLTest, QuadDepthComesFromTheModelMatrixAndTransparentTexelsWriteNone)
{
    Model quad;
    MakeQuad(quad, 0.5f);
    quad.Upload();
    ShaderProgram* program = Use("Quad");
    const GLuint clear = Texture(1, 1, {{255, 255, 255, 0}});
    const GLuint white = White();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    quad.Bind();

    struct Draw
    {
        GLuint texture;
        float z;
        Color color;
    };
    // The order matters. If the transparent draw at 0.1 wrote depth, the three after it would fail
    // GL_LESS and the centre would stay background. Otherwise red passes at 0.5, green at 0.2
    // replaces it, and blue at 0.8 is rejected.
    const Draw draws[] = {
        {clear, 0.1f, {1, 1, 1, 1}}, // nearest, but fully transparent
        {white, 0.5f, {1, 0, 0, 1}},
        {white, 0.2f, {0, 1, 0, 1}}, // nearer: covers red
        {white, 0.8f, {0, 0, 1, 1}}, // farther: hidden
    };
    for (const Draw& d : draws)
    {
        // Both textures share unit 0, and creating the white one left it bound, so each draw binds
        // its own.
        glBindTexture(GL_TEXTURE_2D, d.texture);
        program->SetMatrix("mtxModel", Mat4::Translation({0, 0, d.z}) * Mat4::Scale({20, 20, 1}));
        program->SetColor("modColor", d.color);
        Model::Draw(Model::Primitive::Triangles, 6);
    }
    glDisable(GL_DEPTH_TEST);
    ExpectPixels({{{0, 0}, {0, 255, 0, 255}}, {{-14, 0}, kBackground}});
}

TEST_F(ModelGLTest, InstancedParticlesArePlacedScaledTintedAndDepthClipped)
{
    Model particles;
    particles.BuildInstancingQuad();
    particles.SetupInstancing();
    ShaderProgram* program = Use("Particle");
    program->SetFloat("highest", 990.0f);
    White();

    // x, y, depth source; scale; colour.
    const float instances[][9] = {
        {-16, 0, 500, 8, 8, 1, 0, 0, 1},
        {16, 0, 100, 8, 16, 0, 1, 0, 1},
        {0, 20, 2000, 10, 10, 1, 1, 1, 1}, // depth 2000 / 1000 lies beyond the far plane
    };
    // Records go to the buffer as raw floats, so the nine per row, 36 bytes, must equal the stride
    // or later instances would read shifted fields.
    static_assert(sizeof(instances[0]) == Model::kInstanceStride);
    glEnable(GL_DEPTH_TEST);
    ASSERT_EQ(particles.UpdateInstances(instances, 3), 3u);
    // The expected pixels take a scale as full width and height. The 8 x 8 particle spans y -4..4,
    // so y = 6 is background; the 8 x 16 one spans -8..8, so y = 6 is green and y = 10 is
    // background.
    particles.DrawInstanced(3);
    glDisable(GL_DEPTH_TEST);
    Model::Unbind();

    ExpectPixels({{{-16, 0}, {255, 0, 0, 255}},
                  {{-16, 6}, kBackground},
                  {{16, 6}, {0, 255, 0, 255}},
                  {{16, 10}, kBackground},
                  {{0, 20}, kBackground}});

    // More records than the instance buffer holds are cut to its size, never written past it.
    std::vector<float> many(9 * (Model::kMaxInstances + 5), 0.0f);
    EXPECT_EQ(particles.UpdateInstances(many.data(), Model::kMaxInstances + 5), Model::kMaxInstances);
}

TEST_F(ModelGLTest, TextUsesGlyphCoverageAsAlphaAndMZValueAsDepth)
{
    ShaderProgram* program = Use("Text");
    GLuint glyph = 0;
    glGenTextures(1, &glyph);
    mTextures.push_back(glyph);
    const unsigned char coverage[2] = {0, 255}; // left texel empty, right texel full
    glBindTexture(GL_TEXTURE_2D, glyph);
    // At one byte per texel, tightly packed rows need not end on the default four-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A single-channel texture holds only the coverage, in red; the visible colour comes from
    // textColor.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 2, 1, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Room for one glyph quad: 6 vertices of 4 floats, 96 bytes. The loop refills it before each
    // draw.
    glBufferData(GL_ARRAY_BUFFER, 96, nullptr, GL_DYNAMIC_DRAW);
    // Position and texture coordinates travel together as one four-float attribute, 16 bytes per
    // vertex.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(0);

    program->SetVec3("textColor", 1.0f, 0.5f, 0.0f);
    program->SetMatrix("mtxModel", Mat4::Identity());
    glEnable(GL_DEPTH_TEST);
    // The first quad covers y -20..-4 and the second y 4..20, so they never overlap. The sample at
    // (8, 12) would be orange if depth 1.5 were not clipped.
    for (auto [y0, z] :
         {std::pair{-20.0f, 0.5f}, std::pair{4.0f, 1.5f}}) // the second lies beyond the far plane
    {
        const float x0 = -16, w = 32, h = 16;
        // The glyph quad layout of a text line: (x, y, u, v), v = 0 at the top.
        const float quad[24] = {x0, y0 + h, 0, 0, x0,     y0, 0, 1, x0 + w, y0,     1, 1,
                                x0, y0 + h, 0, 0, x0 + w, y0, 1, 1, x0 + w, y0 + h, 1, 0};
        glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(quad), quad);
        program->SetFloat("mZValue", z);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    // These two are not in the fixture's lists, so they are deleted here.
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);

    ExpectPixels({{{8, -12}, {255, 128, 0, 255}}, {{-8, -12}, kBackground}, {{8, 12}, kBackground}});
}

TEST_F(ModelGLTest, ScreenQuadCopiesATargetOverTheViewportAlphaIncluded)
{
    // The source is a quarter of the target's side, so matching corners show that the copy is
    // stretched over the whole viewport and not placed texel for texel.
    FrameBuffer space;
    space.Bind(16.0f, 16.0f);
    glViewport(0, 0, 16, 16);
    glClearColor(0.0f, 1.0f, 0.0f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);

    // Binding the source redirected drawing to it, so the target is bound again; sampling a
    // texture that is also being drawn into is undefined. The viewport is not part of a
    // framebuffer and has to be set back as well.
    mTarget.Bind(float(kSize), float(kSize));
    glViewport(0, 0, kSize, kSize);
    Model screen;
    // With half size 1 the corners lie at -1 and 1, the full clip range, so no model matrix is
    // set.
    MakeQuad(screen, 1.0f);
    screen.Upload();
    Use("ScreenQuad");
    glBindTexture(GL_TEXTURE_2D, space.mColorTexture);
    screen.Bind();
    Model::Draw(Model::Primitive::Triangles, 6);
    Model::Unbind();

    ExpectPixels({{{-32, -32}, {0, 255, 0, 128}}, {{31, 31}, {0, 255, 0, 128}}, {{0, 0}, {0, 255, 0, 128}}});
    space.Delete(); // binds the window's framebuffer, so it comes after the read-back
}

TEST_F(ModelGLTest, LinesDrawInTheirColourAndFollowVertexUpdates)
{
    Model lines;
    // The half unit puts the line through pixel centres: world y 0.5 is window y 32.5, the middle
    // of row 32, which is the row read for world y 0. At a whole number it would run along the
    // border of two rows.
    lines.AddVertex({{-20, 0.5f, 0}, {0, 0}, {1, 1, 0, 1}});
    lines.AddVertex({{20, 0.5f, 0}, {0, 0}, {1, 1, 0, 1}});
    lines.AddIndex(0);
    lines.AddIndex(1);
    lines.Upload();
    Use("Line");
    lines.Bind();
    Model::Draw(Model::Primitive::Lines, 2);
    ExpectPixels({{{0, 0}, {255, 255, 0, 255}}, {{0, 10}, kBackground}});

    // The debug-line flush overwrites the uploaded vertices in place.
    const Vertex moved[2] = {{{-20, 10.5f, 0}, {0, 0}, {0, 1, 1, 1}}, {{20, 10.5f, 0}, {0, 0}, {0, 1, 1, 1}}};
    // Only the vertices are replaced; the two indices uploaded earlier still join them into one
    // line, now on the row read for world y 10.
    lines.UpdateVertices(moved, 2);
    // Erases the yellow line, so that background at the origin proves the line moved and was not
    // drawn twice.
    glClear(GL_COLOR_BUFFER_BIT);
    lines.Bind();
    Model::Draw(Model::Primitive::Lines, 2);
    Model::Unbind();
    ExpectPixels({{{0, 10}, {0, 255, 255, 255}}, {{0, 0}, kBackground}});
}
