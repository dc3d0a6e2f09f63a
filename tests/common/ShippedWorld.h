#pragma once

// A shipped level (the world "LevelWithSpaces" unless another is named) with its real components, textures,
// skeletons, font and shaders, loaded from a scratch copy of the shipped Resources, so a GL test or a
// benchmark can draw its frames without touching the source tree.
//
//   ShippedWorld world;
//   if (!world.Open(1600, 900)) ... world.Error()
//   world.Frame(1.0 / 60.0);    // the frame loop's updates and the picture, presented into the window's
//                               // back buffer (no swap)
//
// Open needs a current GL context on the window that is to be drawn (it becomes the Window record's, at the
// given size). The caller seeds rand() first when the frames must come out the same every run.

#include "common/ScratchDir.h"

#include <memory>
#include <string>

class EngineDemoLevel;
class SpaceList;
struct SDL_Window;

class ShippedWorld
{
public:
    ShippedWorld();
    ~ShippedWorld();
    ShippedWorld(const ShippedWorld&) = delete;
    ShippedWorld& operator=(const ShippedWorld&) = delete;

    // Builds the systems the drawing needs, loads the main resource list and the level; false with
    // Error() when a step failed.
    bool Open(SDL_Window* window, int width, int height, const std::string& level = "LevelWithSpaces");
    const std::string& Error() const { return mError; }

    // One frame: streaming, the game systems, the visible sets, the renderables' and particles' updates
    // with a frame time of dt, and the picture presented into the window's back buffer.
    void Frame(double dt);
    SpaceList* Spaces() const;

    // Frees the level and the systems Open built (the context must still be current); run by the
    // destructor too.
    void Close();

private:
    ScratchDir mRoot;
    std::unique_ptr<ScopedWorkingDir> mCwd;
    EngineDemoLevel* mLevel = nullptr;
    bool mbOpen = false;
    std::string mError;
};
