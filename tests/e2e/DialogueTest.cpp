// The real executable on a copy of the shipped world, on an X server of its own: the hero walks west to
// "MariChat", Space opens her dialogue box with its text, each press shows her next line, and the press after
// the last one closes the box.
#include "common/GameOnScratch.h"

#include <string>
#include <vector>

namespace
{
using Picture = GreyPicture;

// The dialogue box fills the lower middle of the view: its pale paper stands out from the grass.
bool BoxShows(const Picture& picture)
{
    return picture.mWidth > 0 && picture.Mean(0.2f, 0.71f, 0.35f, 0.75f) > 150;
}

// The dark pixels of the text row in the middle of the box, one flag a pixel.
std::vector<bool> TextInk(const Picture& picture)
{
    std::vector<bool> ink;
    for (int y = static_cast<int>(0.77f * picture.mHeight); y < static_cast<int>(0.82f * picture.mHeight);
         ++y)
        for (int x = static_cast<int>(0.2f * picture.mWidth); x < static_cast<int>(0.8f * picture.mWidth);
             ++x)
            ink.push_back(picture.At(x, y) < 90);
    return ink;
}

size_t Count(const std::vector<bool>& ink)
{
    size_t n = 0;
    for (bool b : ink)
        n += b ? 1 : 0;
    return n;
}

size_t Differ(const std::vector<bool>& a, const std::vector<bool>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n;
}

class DialogueTest : public GameOnScratchTest
{
protected:
    // Space, then the picture once the frame after it is drawn.
    Picture Talk(const std::string& name) const
    {
        Hold("space", 0.1);
        WaitFor(0.5, [] { return false; });
        return Shot(name);
    }
};

TEST_F(DialogueTest, WalkingToMariAndPressingSpaceShowsHerLinesInTheBox)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    // The world is up once the grass shows where the loading screen was black.
    Picture picture;
    ASSERT_TRUE(WaitFor(120.0,
                        [&]
                        {
                            picture = Shot("start");
                            return (picture.mWidth > 0 && picture.Mean(0.0f, 0.7f, 1.0f, 0.72f) > 20) ||
                                   !mGame->Running();
                        }));
    ASSERT_TRUE(mGame->Running()) << GameErrors();
    EXPECT_FALSE(BoxShows(picture));

    // Mari stands west of the start. Each short walk moves the hero less than her range is wide, however fast
    // the machine draws, so one of the presses comes within it.
    bool opened = false;
    for (int step = 0; step < 25 && !opened; ++step)
    {
        Hold("Left", 0.2);
        picture = Talk("walk" + std::to_string(step));
        opened = BoxShows(picture);
    }
    ASSERT_TRUE(opened) << "no dialogue box after walking west";
    std::vector<std::vector<bool>> lines{TextInk(picture)};
    EXPECT_GT(Count(lines.back()), 200u) << "the first line's text is in the box";

    // Her dialogue has five lines; each press shows the next, different text.
    for (int line = 2; line <= 5; ++line)
    {
        picture = Talk("line" + std::to_string(line));
        ASSERT_TRUE(BoxShows(picture)) << line;
        lines.push_back(TextInk(picture));
        EXPECT_GT(Count(lines.back()), 200u) << line;
        EXPECT_GT(Differ(lines[lines.size() - 2], lines.back()), 100u)
            << "line " << line << " shows new text";
    }
    picture = Talk("closed");
    EXPECT_FALSE(BoxShows(picture)) << "the press after the last line closes the box";

    StopGame();
}
} // namespace
