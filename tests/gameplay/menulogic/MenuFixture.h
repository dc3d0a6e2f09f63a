/*
 * Gives a menu test its level, its input and its clock. SetUp replaces several managers with fresh
 * ones and opens a space; Box, Knob, Cursor and the other builders turn their arguments into JSON
 * records and hand them to Add, which puts the object into that space. A test queues SDL events
 * with the Push helpers, and the next Frame() runs the menus on them. Find and the lookups built
 * on it read the outcome back by object name, so names tie boxes, outlines and checks together.
 * Singletons and the static assertion list outlive a single test, which is why SetUp and TearDown
 * both reset state.
 */
#pragma once

// A menu level in a scratch Resources tree: objects built from JSON with the real components in one space,
// the real input handler fed with SDL events, and frames that run the steps of the frame loop the menus take
// part in (the menu pass in menu mode, the logic pass, the end of the frame) with a fixed frame time.

#include "Factory.h"
#include "GameClass.h"
#include "GameObject.h"
#include "InputHandler.h"
#include "LogicManager.h"
#include "TimeManager.h"
#include "Window.h"
#include "audio/AudioManager.h"
#include "audio/SoundEmitter.h"
#include "common/LevelFixture.h"
#include "graphics/RenderManager.h"
#include "graphics/Sprite.h"
#include "graphics/text/TextComp.h"
#include "level/GameStateManager.h"
#include "level/space/Space.h"
#include "level/space/SpaceList.h"
#include "menulogic/AudioBarLogic.h"
#include "menulogic/MenuBoxLogic.h"
#include "menulogic/MenuCursorLogic.h"
#include "menulogic/MenuManager.h"
#include "menulogic/MenuObjects.h"
#include "menulogic/SpriteMenuLogic.h"
#include "menulogic/TitleScreenLogic.h"
#include "platform/os/Assert.h"
#include "resourcemanager/ActualResourceManager.h"

#include <SDL.h>
#include <string>
#include <vector>

class MenuFixture : public LevelFixture
{
protected:
    // A binary fraction, so that sums of frame times are exact.
    static constexpr double kFrameTime = 1.0 / 64.0;

    // Describes one box for Box(). The first part mirrors the MenuBoxLogic record; mTextVisible,
    // mbMakeOutline and mText steer the text and the outline object and never reach that record. A
    // link of "None" means no neighbour on that side.
    struct BoxSpec
    {
        std::string mLeft = "None";
        std::string mRight = "None";
        std::string mUp = "None";
        std::string mDown = "None";
        // Empty: an outline named "Out" + the box's name is made; "None": no outline.
        std::string mOuter;
        int mFunction = kMenuNone;
        bool mActive = false;
        bool mOnOff = false;
        bool mTextVisible = true;
        // Whether the outline object is made when the level lacks it.
        bool mbMakeOutline = true;
        std::string mText;
    };

    void SetUp() override
    {
        LevelFixture::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Drops whatever is still queued, so that the first Frame() sees just the events the test
        // pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Factory& factory = **Factory::GetInstance();
        // These are the types the record helpers name in "_type". They must be registered before
        // the first Add(), since FromJson builds components from those names.
        factory.Register<Sprite>();
        factory.Register<TextComp>();
        factory.Register<SoundEmitter>();
        factory.Register<MenuBoxLogic>();
        factory.Register<AudioBarLogic>();
        factory.Register<MenuCursorLogic>();
        factory.Register<SpriteMenuLogic>();
        factory.Register<TitleScreenLogic>();
        // The accessors fetch the singleton anew, so the call after a destroy works on a new
        // instance without boxes, bars or a cursor from an earlier test.
        DestroySingleton<MenuManager>();
        Menus().Initialize();
        DestroySingleton<InputHandler>();
        Input().Reset();
        DestroySingleton<GameStateManager>();
        DestroySingleton<AudioManager>();
        // Frame() does not advance the TimeManager itself, so the value set here serves as the
        // length of each frame: 1/64 s, or 0.015625 s.
        DestroySingleton<TimeManager>();
        (*TimeManager::GetInstance())->mDeltaTime = kFrameTime;
        // GameClass is not recreated here, so its window and language are put to known values by
        // hand; TearDown sets the size and language back for the tests that follow.
        GameClass& game = **GameClass::GetInstance();
        game.mWindow->mbFullScreen = false;
        game.mWindow->SetSize(1600, 900);
        game.mLanguage = 0;
        // The list is static and would still hold the texts of an earlier test, so it is emptied
        // before the handler starts to fill it.
        sAsserts.clear();
        mPreviousHandler = SetAssertDialogHandler(&RecordAssert);
        mSpace = new Space("Menu");
        mSpace->mbIsDefault = true;
        mList->mSpaces.push_back(mSpace);
        // The emitter archetypes have to be on disk before a menu object asks for them by name.
        Write("Archetypes/SFXEmitterMenu1.json", SoundArchetype("SFXEmitterMenu1"));
        Write("Archetypes/SFXEmitterMenu2.json", SoundArchetype("SFXEmitterMenu2"));
    }

    // A fresh level and menu manager, as a level change gives.
    void ResetLevel()
    {
        (*LogicManager::GetInstance())->Shutdown();
        // The old level goes while the old MenuManager still exists, so its components can
        // unregister from the manager they joined. The AudioManager and the GameStateManager are
        // kept: a volume carries over into the new level, and a test that needs mNext cleared must
        // destroy the GameStateManager itself.
        NewList();
        DestroySingleton<MenuManager>();
        Menus().Initialize();
        Input().Reset();
        States().mbMenuMode = false;
        mSpace = new Space("Menu");
        mSpace->mbIsDefault = true;
        mList->mSpaces.push_back(mSpace);
    }

    void TearDown() override
    {
        (*LogicManager::GetInstance())->Shutdown();
        // The level is taken down before the managers for the same reason as in ResetLevel:
        // components that leave still find the manager they registered with.
        LevelFixture::TearDown();
        DestroySingleton<MenuManager>();
        DestroySingleton<AudioManager>();
        DestroySingleton<GameStateManager>();
        DestroySingleton<RenderManager>();
        DestroySingleton<ActualResourceManager>();
        // The handler is global, so the one saved in SetUp is put back; otherwise later tests
        // would go on recording into sAsserts.
        SetAssertDialogHandler(mPreviousHandler);
        (*GameClass::GetInstance())->mWindow->SetSize(1600, 900);
        (*GameClass::GetInstance())->mLanguage = 0;
        SDL_Quit();
    }

    // These accessors look the instance up on each call, so they stay right after
    // DestroySingleton. A reference kept across ResetLevel would point to the destroyed menu
    // manager.
    static MenuManager& Menus() { return **MenuManager::GetInstance(); }
    static InputHandler& Input() { return **InputHandler::GetInstance(); }
    static GameStateManager& States() { return **GameStateManager::GetInstance(); }
    static AudioManager& Audio() { return **AudioManager::GetInstance(); }

    // The cue has no file name and play is false, so the emitter loads as a complete component
    // with nothing to play.
    static nlohmann::json SoundArchetype(const std::string& name)
    {
        return {{"name", name},
                {"mPosition", {{"x", 0}, {"y", 0}}},
                {"mRotation", 0},
                {"mScale", {{"x", 1}, {"y", 1}}},
                {"mSortingPos", {{"x", 0}, {"y", 0}}},
                {"Tag", 4},
                {"mSceneSpace", "HUD"},
                {"Components", nlohmann::json::array({{{"_type", "SoundEmitter"},
                                                       {"cue", {{"filename", nullptr}}},
                                                       {"isLooping", false},
                                                       {"isPaused", false},
                                                       {"play", false},
                                                       {"sfx", true},
                                                       {"volume", 1.0}}})}};
    }

    // The default texture is the unpressed button, which lets a test tell a released outline from
    // a pressed one by its texture name.
    static nlohmann::json SpriteRecord(bool visible, const char* texture = MenuTextures::kButton)
    {
        return {{"_type", "Sprite"},        {"FlipX", false},         {"FlipY", false},
                {"mBlendinFactor", 0.0},    {"mBlendingTexture", ""}, {"mTextureName", texture},
                {"mbBlendTextures", false}, {"mbVisible", visible}};
    }

    static nlohmann::json TextRecord(const std::string& text, bool visible)
    {
        return {{"_type", "TextComp"},
                {"DisplayText", text},
                {"Font Name", ""},
                {"Text Size", 0.5},
                {"Text Color", {{"r", 0}, {"g", 0}, {"b", 0}, {"a", 1}}},
                {"Visible", visible},
                {"mbUseMyText", true},
                {"mExtTextHandle", 0}};
    }

    // The keys are those MenuBoxLogic reads; note that mFunction is stored as "mFunctionNum".
    static nlohmann::json BoxRecord(const BoxSpec& spec)
    {
        return {{"_type", "MenuBoxLogic"}, {"mLeft", spec.mLeft},
                {"mRight", spec.mRight},   {"mUp", spec.mUp},
                {"mDown", spec.mDown},     {"mOuter", spec.mOuter},
                {"mActive", spec.mActive}, {"mFunctionNum", spec.mFunction},
                {"mOnOff", spec.mOnOff}};
    }

    // Reads the record into a new object of the space and initialises it, as the level load does.
    GameObject& Add(const std::string& name, Vec2 position, Vec2 scale, const nlohmann::json& components)
    {
        nlohmann::json record = {{"name", name},
                                 {"mPosition", {{"x", position.x}, {"y", position.y}}},
                                 {"mRotation", 0},
                                 {"mScale", {{"x", scale.x}, {"y", scale.y}}},
                                 {"mSortingPos", {{"x", 0}, {"y", 0}}},
                                 {"Tag", 4},
                                 {"mSceneSpace", "Menu"},
                                 {"Components", components}};
        auto* object = new GameObject();
        object->FromJson(record);
        // The object joins the space before Initialize(), so that its components already have a
        // space, and can be found by name, while they initialise. The returned reference holds
        // until the object is destroyed or the level is reset.
        mSpace->AddObject(object);
        object->Initialize();
        return *object;
    }

    // A box with its text and, unless its outline name is "None", its outline object.
    GameObject& Box(const std::string& name, Vec2 position, BoxSpec spec)
    {
        // The spec is a copy, so filling in defaults leaves the caller's spec alone. Box("Quit",
        // ...) with an empty mOuter and mText gets the outline "OutQuit" and the text "Quit".
        if (spec.mOuter.empty())
            spec.mOuter = "Out" + name;
        if (spec.mText.empty())
            spec.mText = name;
        // An outline that already exists is reused, so two objects of one name are not made. It is
        // added before its box, starts at (0, 0) and shares the visibility of the text; linking
        // later moves it onto the box.
        if (spec.mbMakeOutline && spec.mOuter != "None" && Find(spec.mOuter) == nullptr)
            Add(spec.mOuter, {0, 0}, {200, 60}, nlohmann::json::array({SpriteRecord(spec.mTextVisible)}));
        return Add(name, position, {1, 1},
                   nlohmann::json::array({TextRecord(spec.mText, spec.mTextVisible), BoxRecord(spec)}));
    }

    GameObject& Cursor()
    {
        // The name is fixed because CursorLogic() finds the cursor by it.
        return Add("Cursor", {0, 0}, {40, 40},
                   nlohmann::json::array({SpriteRecord(true), {{"_type", "MenuCursorLogic"}}}));
    }

    // The offset serves both as the starting x and as mXOffset, so the knob starts out at the
    // offset its own logic works from. The channel is one of the volume constants, such as
    // kVolumeMusic, and up and down name the neighbours as they do for a box.
    GameObject& Knob(const std::string& name, int channel, float range, float offset, const std::string& up,
                     const std::string& down, float y = -100.0f)
    {
        return Add(name, {offset, y}, {20, 20},
                   nlohmann::json::array({SpriteRecord(true, MenuTextures::kKnob),
                                          {{"_type", "AudioBarLogic"},
                                           {"mMusicType", channel},
                                           {"mRange", range},
                                           {"mXOffset", offset},
                                           {"mUp", up},
                                           {"mDown", down}}}));
    }

    GameObject& Page(const std::string& name, bool visible = false)
    {
        return Add(name, {0, 0}, {1920, 1080},
                   nlohmann::json::array({SpriteRecord(visible), {{"_type", "SpriteMenuLogic"}}}));
    }

    GameObject& Plain(const std::string& name, bool spriteVisible = true)
    {
        // json::array makes the single record a one-element list; plain braces around one JSON
        // value can be taken as a copy of that value instead.
        return Add(name, {0, 0}, {10, 10}, nlohmann::json::array({SpriteRecord(spriteVisible)}));
    }

    // Searches the whole list of spaces and returns null for an unknown name, which Box relies on
    // to decide whether an outline must be made.
    GameObject* Find(const std::string& name) const { return mList->FindObject(name.c_str()); }
    MenuBoxLogic* BoxOf(const std::string& name) const
    {
        GameObject* object = Find(name);
        return object != nullptr ? object->GetComponent<MenuBoxLogic>() : nullptr;
    }
    TextComp* TextOf(const std::string& name) const
    {
        GameObject* object = Find(name);
        return object != nullptr ? object->GetComponent<TextComp>() : nullptr;
    }
    Sprite* SpriteOf(const std::string& name) const
    {
        GameObject* object = Find(name);
        return object != nullptr ? object->GetComponent<Sprite>() : nullptr;
    }
    MenuCursorLogic* CursorLogic() const
    {
        GameObject* object = Find("Cursor");
        return object != nullptr ? object->GetComponent<MenuCursorLogic>() : nullptr;
    }
    // Returns an empty string both when there is no cursor and when the cursor has no current box,
    // so an empty result does not tell the two apart.
    std::string CurrentName() const
    {
        const MenuBoxLogic* box = CursorLogic() != nullptr ? CursorLogic()->mCurrentBox : nullptr;
        return box != nullptr ? box->GetOwner()->mName : std::string();
    }
    // Counts in the menu space alone, unlike Find. Objects marked for destruction still count
    // until DeleteDestroyedObjects has run.
    int CountObjects(const std::string& name) const
    {
        int count = 0;
        for (GameObject* object : mSpace->mObjects)
            count += object->mName == name;
        return count;
    }

    // SDL_PushEvent copies the event into its queue, so the local may go out of scope. The key
    // counts as held until a matching call with down set to false.
    static void PushKey(SDL_Keycode key, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
    }
    static void PushButton(int button, bool down)
    {
        SDL_Event event{};
        event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.cbutton.button = static_cast<Uint8>(button);
        SDL_PushEvent(&event);
    }
    // SDL reports one axis per event, so a stick position takes two. The stick keeps its last
    // values, so a test lets go of it with PushStick(0, 0).
    static void PushStick(Sint16 x, Sint16 y)
    {
        SDL_Event event{};
        event.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        event.caxis.value = x;
        SDL_PushEvent(&event);
        event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
        event.caxis.value = y;
        SDL_PushEvent(&event);
    }

    // One frame: input, the menu pass in menu mode, the logic pass, the end of the frame.
    void Frame()
    {
        // The order matters. Input is refreshed first, so a key press counts in this very frame.
        // The menu pass comes before the logic pass, so a menu that takes Escape can keep it from
        // the hero. EndFrame comes last, so that what the menus flagged for this frame still holds
        // during the logic pass.
        Input().Update();
        States().PollEvents();
        if (States().mbMenuMode)
            Menus().UpdateMenus();
        (*LogicManager::GetInstance())->Update();
        // Objects are deleted after the logic pass, when no component is in the middle of an
        // update.
        mSpace->DeleteDestroyedObjects();
        Menus().EndFrame();
    }
    // Frames(40) lets 40/64 = 0.625 s pass and Frames(4) lets 0.0625 s pass, which is how tests
    // wait out delays in the menus.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Down for one frame, then up for one.
    void Tap(SDL_Keycode key)
    {
        // The second frame with the key up is needed so that the next Tap of the same key is a new
        // press and not a held key.
        PushKey(key, true);
        Frame();
        PushKey(key, false);
        Frame();
    }

    // Static, so that it can be passed as a plain function pointer. It copies the text, and Ignore
    // lets the code after the failed assertion go on, so a test can check both the report and what
    // happens next.
    static AssertAnswer RecordAssert(const char* text)
    {
        sAsserts.emplace_back(text);
        return AssertAnswer::Ignore;
    }
    static bool Asserted(const std::string& expression)
    {
        // The trailing comma makes the expression match up to its end: "mUp != nullptr" is found
        // in "Expression :mUp != nullptr,", but "mUp" alone is not.
        for (const std::string& text : sAsserts)
            if (text.find("Expression :" + expression + ",") != std::string::npos)
                return true;
        return false;
    }

    static inline std::vector<std::string> sAsserts;
    AssertDialogHandler mPreviousHandler = nullptr;
    Space* mSpace = nullptr;
};
