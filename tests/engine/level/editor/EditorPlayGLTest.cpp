// Play through the real frame loop: F4 saves and copies the level and starts the game on it, and "b" in the
// game brings the editor back on the same level.
#include "Engine.h"
#include "GameClass.h"
#include "GameObject.h"
#include "Window.h"
#include "common/EditorFixture.h"
#include "common/GLContext.h"
#include "graphics/RenderManager.h"
#include "level/EngineDemoLevel.h"
#include "level/GameStateManager.h"
#include "level/editor/Editor.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"

#include <SDL.h>
#include <filesystem>

namespace
{
// Runs the engine's real frame and level-change functions with the editor and the game registered
// as two levels. Run plays frames and carries out any change of level that a frame asked for, so a
// key pushed before it can switch the state before it returns. The edit travels through the files:
// the editor saves it, the game loads it, and the editor loads it again. SetUp goes from GL
// context to window, renderer and levels, and TearDown takes them apart in roughly the reverse
// order.
class EditorPlayGLTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GLContext::Ensure()) << GLContext::Error();
        EditorFixture::SetUp();
        std::filesystem::copy(std::filesystem::path(TARKEL_SOURCE_DIR) / "Resources" / "Shaders",
                              mRoot.Path() / "Resources" / "Shaders",
                              std::filesystem::copy_options::recursive);
        SDL_GLContext context = SDL_GL_GetCurrentContext();
        mHandle = SDL_CreateWindow("play", 0, 0, 1600, 900, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(mHandle, nullptr) << SDL_GetError();
        // The context already in use is made current on the new window, so the GL objects created
        // in it stay valid.
        ASSERT_EQ(SDL_GL_MakeCurrent(mHandle, context), 0) << SDL_GetError();
        GameClass& game = **GameClass::GetInstance();
        game.mWindow->mHandle = mHandle;
        game.mWindow->SetSize(1600, 900);
        game.mbLoading = false;
        ASSERT_TRUE((*RenderManager::GetInstance())->Initialize());
        GameStateManager& states = **GameStateManager::GetInstance();
        // Both levels are deleted in TearDown through the manager's mLevels.
        states.AddLevel(LEVEL_EDITOR, new Editor());
        states.AddLevel(LEVEL_GAME, new EngineDemoLevel());
        states.SetStartLevel(LEVEL_EDITOR);
    }
    void TearDown() override
    {
        GameStateManager& states = **GameStateManager::GetInstance();
        // No level is current if SetUp failed before one began. Otherwise it has to be freed and
        // unloaded while the renderer and the manager still exist.
        if (states.mCurrentLevel != nullptr)
        {
            states.mCurrentLevel->Free();
            states.mCurrentLevel->Unload();
        }
        for (Level* level : states.mLevels)
            delete level;
        DestroySingleton<GameStateManager>();
        (*RenderManager::GetInstance())->DeletePrograms();
        // The shader programs were deleted just before, while their context was still current;
        // below it is released.
        DestroySingleton<RenderManager>();
        GameClass& game = **GameClass::GetInstance();
        game.mWindow->mHandle = nullptr;
        // The context is let go before its window is destroyed. It is not deleted here.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        if (mHandle != nullptr)
            SDL_DestroyWindow(mHandle);
        EditorFixture::TearDown();
    }
    // Frames of the real loop; a change of level runs its end and the next one's start.
    static void Run(int frames)
    {
        GameStateManager& states = **GameStateManager::GetInstance();
        for (int i = 0; i < frames; ++i)
        {
            Engine::RunFrame();
            // The two differ once a frame has asked for another level. The old level is ended
            // before the next begins, and both happen within the same round.
            if (states.mCurrent != states.mNext)
            {
                Engine::EndLevel();
                Engine::BeginLevel();
            }
        }
    }

    SDL_Window* mHandle = nullptr;
};

TEST_F(EditorPlayGLTest, PlaySavesCopiesAndRunsTheLevelAndBGoesBackToTheEditor)
{
    // Run handles changes of level alone, so the first level has to be begun by hand.
    Engine::BeginLevel();
    ASSERT_TRUE((*GameClass::GetInstance())->mbEditorMode);
    MoveMouse({100, 100});
    Run(1);
    // Press, move and release each get a frame of their own, so the editor sees a drag and not a
    // single jump.
    Button(SDL_BUTTON_LEFT, true);
    Run(1);
    MoveMouse({150, 100});
    Run(1);
    Button(SDL_BUTTON_LEFT, false);
    Run(1);
    ASSERT_TRUE(Near(Find("A")->mPosition, {150, 100}));

    Key(SDLK_F4, true);
    // One round is enough: the frame sees F4, saves and asks for the game, and the game has begun
    // when Run returns.
    Run(1);
    Key(SDLK_F4, false);
    GameStateManager& states = **GameStateManager::GetInstance();
    EXPECT_EQ(states.mCurrent, LEVEL_GAME);
    EXPECT_FALSE((*GameClass::GetInstance())->mbEditorMode);
    EXPECT_EQ(CurrentLevelName, "Level");
    // Play writes the edit to the working copy and also to the shipped levels.
    for (const char* folder : {"CurrentGame", "Levels"})
        EXPECT_NE(Read(std::string(folder) + "/Grids/Level/Main/0_0.json").find("150.0"), std::string::npos)
            << folder;
    Run(2);
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_TRUE(Near(Find("A")->mPosition, {150, 100})) << "the game runs the level as edited";

    Key(SDLK_b, true);
    Run(1);
    Key(SDLK_b, false);
    // The round before switched the state; this one runs a first frame of the editor on the
    // reloaded level.
    Run(1);
    EXPECT_EQ(states.mCurrent, LEVEL_EDITOR);
    EXPECT_TRUE((*GameClass::GetInstance())->mbEditorMode);
    ASSERT_NE(Find("A"), nullptr);
    EXPECT_TRUE(Near(Find("A")->mPosition, {150, 100}));
}
} // namespace
