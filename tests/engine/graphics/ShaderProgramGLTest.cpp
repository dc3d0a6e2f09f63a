/*
 * Builds shader programs from folders on a real context and checks their stages, log text,
 * deletion and uniforms. Tests either write small shader files into a scratch folder or use the
 * shipped folders, then call Build, which captures the log and records the program for teardown. A
 * failed build still hands out a program record, so callers can hold and use it, but its Use
 * returns false. Uniform values belong to a program, while setting one acts on whichever program
 * is current, so Use has to come before a set.
 */
#include "Config.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "graphics/GLCheck.h"
#include "graphics/ShaderProgram.h"
#include "math/Color.h"

#include <GL/glew.h>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
// The smallest pair that links: no varyings pass between the stages, so either text can be
// replaced without an interface mismatch.
const char* kVert =
    "#version 330 core\nlayout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1); }\n";
const char* kFrag = "#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n";

std::string ShippedFolder(const std::string& name)
{
    // Ends in a separator, the same form that Folder gives for the scratch directory.
    return std::string(TARKEL_SOURCE_DIR) + "/Resources/Shaders/" + name + "//";
}

class ShaderProgramGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        mDir = mScratch.Path();
    }
    void TearDown() override
    {
        for (ShaderProgram* p : mPrograms)
        {
            // Delete releases the OpenGL objects and the next line frees the record. A test may
            // have called Delete itself already, which a second call tolerates.
            p->Delete();
            delete p;
        }
    }
    void Write(const std::string& name, const std::string& text) { mScratch.WriteText(name, text); }
    std::string Folder() const { return mDir.string() + "//"; }
    // Builds the program with stderr captured into mLog.
    bool Build(const std::string& folder, ShaderProgram*& out)
    {
        testing::internal::CaptureStderr();
        const bool ok = CreateShaderProgram(&out, folder);
        mLog = testing::internal::GetCapturedStderr();
        // Recorded whatever the result, since a failed build can also return a record that must be
        // freed.
        if (out != nullptr)
            mPrograms.push_back(out);
        return ok;
    }

    ScratchDir mScratch;
    fs::path mDir;
    std::string mLog;
    std::vector<ShaderProgram*> mPrograms;
};

struct Shipped
{
    const char* name;
    std::vector<const char*> uniforms; // every uniform the draw code sets on it
};

class ShippedProgramGLTest : public ShaderProgramGLTest, public testing::WithParamInterface<Shipped>
{
};
} // namespace

TEST_P(ShippedProgramGLTest, CompilesLinksAndKnowsItsUniforms)
{
    ShaderProgram* program = nullptr;
    ASSERT_TRUE(Build(ShippedFolder(GetParam().name), program)) << mLog;
    EXPECT_TRUE(program->IsValid());
    EXPECT_EQ(program->mStages.size(), 2u);
    EXPECT_EQ(mLog.find("Error"), std::string::npos) << mLog;
    // OpenGL also reports -1 for a uniform that is declared but does not affect the output, so
    // this catches one that the linker dropped as well as a misspelt name.
    for (const char* uniform : GetParam().uniforms)
        EXPECT_NE(glGetUniformLocation(GLuint(program->mId), uniform), -1)
            << GetParam().name << ": " << uniform;
}

INSTANTIATE_TEST_SUITE_P(
    Shaders, ShippedProgramGLTest,
    testing::Values(Shipped{"Quad", {"mtxWorldToView", "mtxModel", "ourTexture", "modColor"}},
                    Shipped{"Line", {"mtxWorldToView"}}, Shipped{"ScreenQuad", {"ourTexture"}},
                    Shipped{"Text", {"mtxWorldToView", "mtxModel", "mZValue", "textColor", "ourTexture"}},
                    Shipped{"Outline", {"mtxWorldToView", "mtxModel", "ourTexture", "modColor"}},
                    Shipped{"Particle", {"mtxWorldToView", "highest", "ourTexture"}}),
    [](const testing::TestParamInfo<Shipped>& info) { return std::string(info.param.name); });

TEST_F(ShaderProgramGLTest, FolderPairLinksAndOtherFilesAddNoStage)
{
    Write("a.vert", kVert);
    Write("a.frag", kFrag);
    Write("notes.txt", "not a shader");
    // Each extra entry is skipped for its own reason: the text file has no stage extension, this
    // one has the extension but no content, and old.vert is a directory.
    Write("empty.frag", "");
    fs::create_directory(mDir / "old.vert");
    ShaderProgram* program = nullptr;
    ASSERT_TRUE(Build(Folder(), program)) << mLog;
    EXPECT_EQ(program->mStages.size(), 2u);
    // Every entry is named, none of the extra ones reports a compile error.
    for (const char* name : {"a.vert", "a.frag", "notes.txt", "empty.frag", "old.vert"})
        EXPECT_NE(mLog.find(Folder() + name + "\n"), std::string::npos) << name;
    EXPECT_EQ(mLog.find("Error"), std::string::npos) << mLog;
}

TEST_F(ShaderProgramGLTest, VertSomewhereInTheNameMakesAVertexStage)
{
    Write("x.vert.bak", kVert);
    Write("a.frag", kFrag);
    ShaderProgram* program = nullptr;
    ASSERT_TRUE(Build(Folder(), program)) << mLog;
    ASSERT_EQ(program->mStages.size(), 2u);
    GLint type = 0;
    glGetShaderiv(program->mStages.front(), GL_SHADER_TYPE, &type); // "a.frag" sorts first
    EXPECT_EQ(type, GL_FRAGMENT_SHADER);
    glGetShaderiv(program->mStages.back(), GL_SHADER_TYPE, &type);
    EXPECT_EQ(type, GL_VERTEX_SHADER);
}

TEST_F(ShaderProgramGLTest, BrokenStageFailsTheProgramAndDrawsAreSkipped)
{
    Write("a.vert", kVert);
    Write("a.frag", "#version 330 core\nout vec4 c;\nvoid main() { c = undefinedThing; }\n");
    ShaderProgram* program = nullptr;
    // The vertex stage alone would link; the program must still count as failed.
    EXPECT_FALSE(Build(Folder(), program));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->mId, -1);
    EXPECT_FALSE(program->IsValid());
    EXPECT_NE(mLog.find("Error loading Shader: " + Folder() + "a.frag\n"), std::string::npos) << mLog;
    // The line ends right after the folder, with no driver text, unlike a link that was tried and
    // failed.
    EXPECT_NE(mLog.find("Error linking Shader Program " + Folder() + "\n"), std::string::npos) << mLog;

    testing::internal::CaptureStderr();
    // The first call reports the broken program and the second stays silent; otherwise a draw
    // repeated each frame would flood the log.
    EXPECT_FALSE(program->Use());
    EXPECT_FALSE(program->Use());
    const std::string log = testing::internal::GetCapturedStderr();
    const std::size_t first = log.find(Folder());
    EXPECT_NE(first, std::string::npos) << log;
    // Searching again from one character past the first hit finds a second report if there is one.
    EXPECT_EQ(log.find(Folder(), first + 1), std::string::npos) << "reported more than once: " << log;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); // nothing invalid reached OpenGL
}

// A stage cut short compiles without its main: the failed link names the folder and the driver's reason.
TEST_F(ShaderProgramGLTest, AStageCutShortFailsTheLinkWithItsFolderNamed)
{
    Write("a.vert", kVert);
    Write("a.frag", "#version 330 core\nout vec4 c;\n");
    ShaderProgram* program = nullptr;
    EXPECT_FALSE(Build(Folder(), program));
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsValid());
    // The colon and space come before the driver's reason, so this form appears when the link
    // itself was attempted.
    const std::size_t at = mLog.find("Error linking Shader Program " + Folder() + ": ");
    ASSERT_NE(at, std::string::npos) << mLog;
    // The line has to end beyond the prefix, which proves that some reason was printed without
    // relying on wording that differs between drivers.
    EXPECT_GT(mLog.find('\n', at), at + ("Error linking Shader Program " + Folder() + ": ").size()) << mLog;
}

TEST_F(ShaderProgramGLTest, MissingFolderReportsOnceAndStillHandsOutARecord)
{
    ShaderProgram* program = nullptr;
    // The folder error is expected once, followed by the link error, because a program without
    // stages counts as failed too.
    EXPECT_FALSE(Build(Folder() + "Nope//", program));
    ASSERT_NE(program, nullptr);
    EXPECT_FALSE(program->IsValid());
    EXPECT_TRUE(program->mStages.empty());
    const std::string message =
        "Unable to locate directory. No shader has been loaded nor shader program created\n";
    const std::size_t at = mLog.find(message);
    ASSERT_NE(at, std::string::npos) << mLog;
    EXPECT_EQ(mLog.find(message, at + 1), std::string::npos);
    EXPECT_NE(mLog.find("Error linking Shader Program"), std::string::npos);
}

TEST_F(ShaderProgramGLTest, DeleteReleasesStagesAndProgram)
{
    Write("a.vert", kVert);
    Write("a.frag", kFrag);
    ShaderProgram* program = nullptr;
    ASSERT_TRUE(Build(Folder(), program));
    const GLuint id = GLuint(program->mId);
    // The ids are copied because Delete empties the list, and they are needed afterwards to ask
    // OpenGL about them.
    const std::vector<GLuint> stages(program->mStages.begin(), program->mStages.end());
    program->Delete();
    program->Delete(); // twice is harmless
    // This program was never made current, so deletion takes effect at once. OpenGL would keep a
    // program in use alive, merely marked for deletion.
    EXPECT_FALSE(glIsProgram(id));
    for (GLuint stage : stages)
        EXPECT_FALSE(glIsShader(stage));
    EXPECT_TRUE(program->mStages.empty());
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderProgramGLTest, CheckGLErrorReadsErrorsOnlyWhenEnabled)
{
    // Queues one error on purpose. OpenGL holds it until glGetError reads it, so a disabled check
    // must leave it in place.
    glEnable(0xFFFF); // INVALID_ENUM
    CHECK_GL_ERROR = false;
    testing::internal::CaptureStderr();
    CheckGLError("file.cpp", 12);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // The error stayed queued and is reported once enabled, then the queue is empty.
    CHECK_GL_ERROR = true;
    testing::internal::CaptureStderr();
    CheckGLError("file.cpp", 12);
    CheckGLError("file.cpp", 13);
    const std::string log = testing::internal::GetCapturedStderr();
    CHECK_GL_ERROR = false;
    // The second call, with 13, adds nothing because the first one emptied the queue. The GL_
    // prefix is added in the log, as GLErrorName returns the name without it.
    EXPECT_EQ(log, "GL_INVALID_ENUM - file.cpp:12\n");
    EXPECT_STREQ(GLErrorName(GL_INVALID_FRAMEBUFFER_OPERATION), "INVALID_FRAMEBUFFER_OPERATION");
    EXPECT_STREQ(GLErrorName(0x1234), "");
}

TEST_F(ShaderProgramGLTest, UniformsFollowEveryChangeOfTheirOwnProgram)
{
    ShaderProgram* quad = nullptr;
    ShaderProgram* outline = nullptr;
    ASSERT_TRUE(Build(ShippedFolder("Quad"), quad)) << mLog;
    ASSERT_TRUE(Build(ShippedFolder("Outline"), outline)) << mLog;
    // Reads the value back from OpenGL by program id, so it works whichever program is current and
    // shows what the driver really holds.
    auto red = [](const ShaderProgram* program)
    {
        GLfloat value[4] = {};
        const GLuint id = GLuint(program->mId);
        glGetUniformfv(id, glGetUniformLocation(id, "modColor"), value);
        return value[0];
    };
    quad->Use();
    quad->SetColor("modColor", {0.25f, 0, 0, 1});
    outline->Use();
    outline->SetColor("modColor", {0.75f, 0, 0, 1});
    quad->Use();
    // Repeats the value this program already has, after the other program was given a different
    // one under the same name. Neither may disturb the other.
    quad->SetColor("modColor", {0.25f, 0, 0, 1});
    EXPECT_FLOAT_EQ(red(quad), 0.25f);
    EXPECT_FLOAT_EQ(red(outline), 0.75f);
    quad->SetColor("modColor", {0.5f, 0, 0, 1});
    EXPECT_FLOAT_EQ(red(quad), 0.5f);
    // Going back to an earlier value must be sent again; comparing with anything but the latest
    // value would leave 0.5 in place.
    quad->SetColor("modColor", {0.25f, 0, 0, 1});
    EXPECT_FLOAT_EQ(red(quad), 0.25f);

    // Set while another program is current, the value lands there, not in this one, which must still get it.
    outline->Use();
    quad->SetColor("modColor", {0.5f, 0, 0, 1});
    // The misdirected set may have raised an error, because the location comes from a different
    // program than the current one. Draining the queue keeps it away from later checks.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    quad->Use();
    // The same 0.5 as in the misdirected call. If that call had been remembered as this program's
    // value, this one would be skipped and 0.25 would remain.
    quad->SetColor("modColor", {0.5f, 0, 0, 1});
    EXPECT_FLOAT_EQ(red(quad), 0.5f);
    // Leaves no program current, so that teardown's deletes take effect at once.
    ShaderProgram::UseNone();
}
