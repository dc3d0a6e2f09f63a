/*
 * Runs the whole fast-load path against a real GL context: picture files and lists on disk,
 * LoadAll, decoding on the thread pool, uploads from the polling loop, and then the textures read
 * back from GL. It does not use ResourceFixture, so it sets up the directory layout itself and has
 * to undo the singletons and FAST_LOAD itself.
 */
#include "resourcemanager/MultithreadedLoader.h"

#include "Config.h"
#include "Singleton.h"
#include "common/GLContext.h"
#include "common/ScratchDir.h"
#include "engine/resourcemanager/ResourceFixture.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/ThreadPool.h"

#include <GL/glew.h>
#include <filesystem>
#include <vector>

namespace
{
class MultithreadedLoaderGLTest : public GLTest
{
};

TEST_F(MultithreadedLoaderGLTest, AFastLoadListLoadsRealTexturesThroughThePool)
{
    // A loader left by an earlier test would bring its counts along and spoil the fraction checked
    // below.
    DestroySingleton<MultithreadedLoader>();
    ScratchDir dir;
    std::filesystem::create_directories(dir.Path() / "run");
    // The manager's paths start with "..//Resources", which resolves into the scratch tree from
    // run. Declared after dir, it is destroyed first.
    ScopedWorkingDir run(dir.Path() / "run");
    struct File
    {
        std::string mName;
        int mWidth, mHeight, mChannels;
    };
    // One file for each channel count from 4 to 2. A row of rgb.png is 3 * 3 = 9 bytes, no
    // multiple of GL's default row alignment of 4, so an upload that ignores this would shift its
    // rows.
    const std::vector<File> files = {{"a.png", 4, 2, 4}, {"rgb.png", 3, 5, 3}, {"Shadow1.png", 2, 2, 2}};
    std::string list;
    for (const File& f : files)
    {
        WriteTestPng((dir.Path() / "Resources/Textures" / f.mName).string(), f.mWidth, f.mHeight,
                     f.mChannels);
        list += "Textures//" + f.mName + "\n";
    }
    dir.WriteText("Resources/to_load.TXT", list);
    dir.WriteText("Resources/to_load_sounds.TXT", "");
    dir.WriteText("Resources/to_load_loading_screen.TXT", "");

    const bool fastLoad = FAST_LOAD;
    FAST_LOAD = true;
    ActualResourceManager& manager = **ActualResourceManager::GetInstance();
    EXPECT_EQ(manager.LoadAll(), 3);
    EXPECT_NE(ThreadPool::Existing(), nullptr);
    EXPECT_TRUE(FinishBackgroundLoading());
    EXPECT_EQ(ThreadPool::Existing(), nullptr);
    EXPECT_FLOAT_EQ((*MultithreadedLoader::GetInstance())->Fraction(), 1.0f);

    for (const File& f : files)
    {
        const Texture* texture = manager.GetResource<Texture>("..//Resources//Textures//" + f.mName)->Get();
        ASSERT_NE(texture, nullptr) << f.mName;
        ASSERT_TRUE(glIsTexture(texture->mId)) << f.mName;
        glBindTexture(GL_TEXTURE_2D, texture->mId);
        GLint width = 0, height = 0, wrap = 0, filter = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(width, f.mWidth) << f.mName;
        EXPECT_EQ(height, f.mHeight) << f.mName;
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE) << f.mName;
        EXPECT_EQ(filter, f.mName == "Shadow1.png" ? GL_NEAREST : GL_LINEAR) << f.mName;

        // Row 0 in GL is the file's last row; grey-alpha comes back as RGBA.
        std::vector<unsigned char> pixels(static_cast<std::size_t>(f.mWidth) * f.mHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The index of the first pixel in the file's last row; for rgb.png it is (5 - 1) * 3 = 12.
        const int fileIndex = (f.mHeight - 1) * f.mWidth;
        EXPECT_EQ(pixels[0], TestPngByte(fileIndex, 0)) << f.mName;
        // Alpha is the last channel of the file, index 3 for RGBA and 1 for grey-alpha. RGB has
        // none, and GL fills in 255.
        EXPECT_EQ(pixels[3], f.mChannels == 3 ? 255 : TestPngByte(fileIndex, f.mChannels - 1)) << f.mName;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Done in the body, while the GLTest base and its context have not been torn down.
    DestroySingleton<ActualResourceManager>();
    DestroySingleton<MultithreadedLoader>();
    FAST_LOAD = fastLoad;
}
} // namespace
