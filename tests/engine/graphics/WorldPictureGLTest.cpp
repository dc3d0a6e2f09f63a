// The shipped world's picture, as the game presents it into a 1600 x 900 window, against the reference
// kept in tests/fixtures/world/: spaces and their framebuffers, shadows, text, particles, the skeleton and
// the composite. Drawing may change how it gets there (batches, skipped passes, cached state), never what
// it shows: every channel stays within 2/255 of the reference.
//
// A change that is meant to alter the picture writes a new reference with TARKEL_WRITE_PICTURES=1 set;
// look at it before committing it.
#include "common/EngineFixture.h"
#include "common/GLContext.h"
#include "common/ShippedWorldWindow.h"

#include <GL/glew.h>
#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stb_image.h>
#include <stb_image_write.h>
#include <vector>

namespace
{
constexpr int kWidth = ShippedWorldWindow::kWidth;
constexpr int kHeight = ShippedWorldWindow::kHeight;
const char* const kReference = TARKEL_SOURCE_DIR "/tests/fixtures/world/LevelWithSpaces.png";

// Rows top first, as image files store them.
std::vector<unsigned char> ReadWindow()
{
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<unsigned char> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row],
                    &pixels[static_cast<std::size_t>(kHeight - 1 - y) * row], row);
    return flipped;
}

class WorldPictureGLTest : public ShippedWorldWindow
{
};

TEST_F(WorldPictureGLTest, TheShippedWorldLooksAsItsReference)
{
    // Fixed seed and frame time: the campfire's particles and the hero's run cycle come out the same.
    srand(17);
    testing::internal::CaptureStderr(); // the shader folders are listed while they build
    mWorld = std::make_unique<ShippedWorld>();
    const bool opened = mWorld->Open(mHandle, kWidth, kHeight);
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(opened) << mWorld->Error();
    for (int frame = 0; frame < 40; ++frame)
        mWorld->Frame(1.0 / 60.0);
    const std::vector<unsigned char> actual = ReadWindow();

    if (std::getenv("TARKEL_WRITE_PICTURES") != nullptr)
    {
        std::filesystem::create_directories(std::filesystem::path(kReference).parent_path());
        ASSERT_NE(stbi_write_png(kReference, kWidth, kHeight, 4, actual.data(), kWidth * 4), 0);
        GTEST_SKIP() << "wrote " << kReference;
    }

    int w = 0, h = 0, channels = 0;
    // The texture importer turns flipping on for its own decodes.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* expected = stbi_load(kReference, &w, &h, &channels, 4);
    ASSERT_NE(expected, nullptr) << kReference << ": " << stbi_failure_reason();
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    int worst[4] = {};
    long differing[4] = {};
    std::size_t first = actual.size();
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        const int d = std::abs(static_cast<int>(actual[i]) - static_cast<int>(expected[i]));
        worst[i % 4] = std::max(worst[i % 4], d);
        if (d > 2)
        {
            ++differing[i % 4];
            first = std::min(first, i);
        }
    }
    stbi_image_free(expected);
    if (first < actual.size())
    {
        const std::string saved = TARKEL_BINARY_DIR "/LevelWithSpaces.actual.png";
        stbi_write_png(saved.c_str(), kWidth, kHeight, 4, actual.data(), kWidth * 4);
        const std::size_t pixel = first / 4;
        ADD_FAILURE() << "pixels off by more than 2 in red, green, blue, alpha: " << differing[0] << ", "
                      << differing[1] << ", " << differing[2] << ", " << differing[3] << " (worst "
                      << worst[0] << ", " << worst[1] << ", " << worst[2] << ", " << worst[3]
                      << "); first at x " << pixel % kWidth << ", y " << pixel / kWidth
                      << " from the top; the picture drawn is " << saved;
    }
}
} // namespace
