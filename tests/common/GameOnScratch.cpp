/*
 * Runs the real executable in a scratch directory against a private Xvfb server. SetUp copies the
 * Resources and finds the display number, StartGame launches the game and stores its window id,
 * and X, Shot and Hold then work on that display through command line tools. StopGame checks the
 * exit status; TearDown ends a game that is still running without judging it.
 */
#include "common/GameOnScratch.h"

#include <csignal>
#include <fstream>
#include <stb_image.h>

namespace fs = std::filesystem;

// Bounds are cut to whole pixels and the end is excluded: 0.25 to 0.5 of a 1920 wide picture
// covers columns 480 to 959. The fractions must stay within 0 to 1, as At does no range check. An
// empty rectangle or picture gives 0, the same as black.
int GreyPicture::Mean(float x0, float y0, float x1, float y1) const
{
    long sum = 0;
    long count = 0;
    for (int y = static_cast<int>(y0 * mHeight); y < static_cast<int>(y1 * mHeight); ++y)
        for (int x = static_cast<int>(x0 * mWidth); x < static_cast<int>(x1 * mWidth); ++x, ++count)
            sum += At(x, y);
    return count > 0 ? static_cast<int>(sum / count) : 0;
}

GreyPicture LoadGreyPicture(const std::string& path)
{
    GreyPicture picture;
    int channels = 0;
    // A global setting of stb_image, so it is set again here: row 0 must be the top of the window.
    stbi_set_flip_vertically_on_load(0);
    unsigned char* pixels = stbi_load(path.c_str(), &picture.mWidth, &picture.mHeight, &channels, 3);
    if (pixels == nullptr)
        return GreyPicture();
    picture.mGrey.resize(static_cast<size_t>(picture.mWidth) * picture.mHeight);
    // Weights red, green and blue 3:6:1. White gives 2550 / 10 = 255, pure green 1530 / 10 = 153.
    for (size_t i = 0; i < picture.mGrey.size(); ++i)
        picture.mGrey[i] = (pixels[3 * i] * 3 + pixels[3 * i + 1] * 6 + pixels[3 * i + 2]) / 10;
    stbi_image_free(pixels);
    return picture;
}

void GameOnScratchTest::SetUp()
{
    const fs::path root = mRoot.Path();
    fs::copy(fs::path(TARKEL_SOURCE_DIR) / "Resources", root / "Resources", fs::copy_options::recursive);
    // StartGame takes the appearance of a level in CurrentGame as its sign of life, so a copied
    // one would end that wait too early.
    fs::remove_all(root / "Resources" / "CurrentGame");
    std::ofstream(root / "Resources" / "Config.txt")
        << "FAST_LOAD = 0\nEDITOR = 0\nFULL_SCREEN = 0\nVSYNC = 0\nSTARTING_LEVEL = LevelWithSpaces\n";
    fs::create_directories(root / "run");
    fs::create_directories(root / "xdg");
    // XDG_RUNTIME_DIR has to be accessible to its owner alone.
    fs::permissions(root / "xdg", fs::perms::owner_all);

    // Xvfb picks a free display and writes its number.
    const std::string server = mRoot.WriteText("xvfb.sh", "#!/bin/sh\nexec Xvfb -displayfd 1 -screen 0 "
                                                          "1920x1080x24 -nolisten tcp\n");
    fs::permissions(server, fs::perms::owner_all);
    // The script ends in exec, so this process becomes Xvfb itself and the SIGTERM from TearDown
    // reaches the server, not a shell.
    mServer = std::make_unique<Process>(server, root.string(), std::vector<std::string>{},
                                        (root / "display.txt").string(), (root / "xvfb.err").string());
    ASSERT_TRUE(WaitFor(30.0, [&] { return !ReadWholeFile((root / "display.txt").string()).empty(); }))
        << ReadWholeFile((root / "xvfb.err").string());
    std::string number = ReadWholeFile((root / "display.txt").string());
    // Strips the line end: "99\n" becomes "99" and the display ":99".
    number.erase(number.find_last_not_of("\n ") + 1);
    mDisplay = ":" + number;
}

void GameOnScratchTest::TearDown()
{
    // The game goes before the server, so that it can close its window on a display that still
    // exists. After StopGame there is none left to end.
    if (mGame)
    {
        mGame->Signal(SIGTERM);
        mGame->Wait(30.0);
    }
    mGame.reset();
    if (mServer)
        mServer->Signal(SIGTERM);
}

void GameOnScratchTest::StartGame()
{
    const fs::path root = mRoot.Path();
    mGame = std::make_unique<Process>(TARKEL_EXE, (root / "run").string(),
                                      std::vector<std::string>{"DISPLAY=" + mDisplay,
                                                               "XDG_RUNTIME_DIR=" + (root / "xdg").string(),
                                                               "SDL_AUDIODRIVER=dummy"},
                                      (root / "out.txt").string(), (root / "err.txt").string());
    // The working copy exists from the start.
    const fs::path level = root / "Resources" / "CurrentGame" / "LevelWithSpaces.json";
    ASSERT_TRUE(WaitFor(90.0, [&] { return fs::exists(level) || !mGame->Running(); })) << GameErrors();
    ASSERT_TRUE(WaitFor(30.0, [&] { return !(mWindow = X("xdotool search --name Tarkel")).empty(); }));
    // Keeps the first id when the search lists several windows.
    mWindow.erase(mWindow.find_first_of("\n "));
    X("xdotool windowfocus --sync " + mWindow);
}

void GameOnScratchTest::StopGame()
{
    // An exit status of 0 is required, so the game has to answer the signal with a normal
    // shutdown.
    mGame->Signal(SIGTERM);
    EXPECT_EQ(mGame->Wait(30.0), 0) << GameErrors();
    mGame.reset();
}

std::string GameOnScratchTest::X(const std::string& command) const
{
    // The assignment in front applies to one command; a second one in a pipeline would not see
    // this display.
    return RunCommand("DISPLAY=" + mDisplay + " " + command);
}

GreyPicture GameOnScratchTest::Shot(const std::string& name) const
{
    // The path goes unquoted into a shell command, so name must hold no spaces. If the grab fails,
    // its message is discarded and the result is an empty picture.
    const std::string path = (mRoot.Path() / (name + ".png")).string();
    X("import -window " + mWindow + " " + path + " 2>/dev/null");
    return LoadGreyPicture(path);
}

void GameOnScratchTest::Hold(const char* key, double seconds) const
{
    X(std::string("xdotool keydown ") + key);
    // The condition is never true, so WaitFor serves as a plain delay while the key is down.
    WaitFor(seconds, [] { return false; });
    X(std::string("xdotool keyup ") + key);
}

std::string GameOnScratchTest::GameErrors() const
{
    return ReadWholeFile((mRoot.Path() / "err.txt").string());
}
