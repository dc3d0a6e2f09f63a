/*
 * Lets tests load a skeleton as a real resource and look at what the component hands over for
 * drawing. LoadFolder writes and loads the files, Make builds a component on the name it returns,
 * and Advance steps the time. A Draw then ends in RecordBatch, which appends to gDrawn, a list
 * shared by all tests and emptied when a fixture is constructed.
 */
#pragma once

// A skeleton folder in a scratch Resources tree: two atlas pages, three slots whose draw order alternates
// between them, a looping "Spin" of the arm bone and a still "Idle".

#include "Config.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "engine/resourcemanager/ResourceFixture.h"
#include "graphics/Model.h"
#include "graphics/spinecomp/SpineAnimation.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "resourcemanager/SpineData.h"

#include <string>
#include <vector>

namespace spinetest
{

inline const char* kAtlas = R"(
a.png
size: 2,2
format: RGBA8888
filter: Linear,Linear
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1

b.png
size: 2,2
format: RGBA8888
filter: Linear,Linear
repeat: none
blue
  rotate: false
  xy: 0, 0
  size: 2, 2
  orig: 2, 2
  offset: 0, 0
  index: -1
)";

// The keys keep an even 360 degrees a second (0.375 s x 360 = 135), so tests can work out any
// angle from the time. Red, blue, red in the slots gives three runs of atlas pages.
inline const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 40}],
  "slots": [
    {"name": "first", "bone": "arm", "attachment": "red"},
    {"name": "second", "bone": "root", "attachment": "blue"},
    {"name": "third", "bone": "root", "attachment": "red"}
  ],
  "skins": [{"name": "default", "attachments": {
    "first": {"red": {"width": 20, "height": 20}},
    "second": {"blue": {"width": 10, "height": 10}},
    "third": {"red": {"width": 10, "height": 10}}
  }}],
  "animations": {
    "Spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.375, "angle": 135},
                                          {"time": 0.75, "angle": 270}, {"time": 1, "angle": 360}]}}},
    "Idle": {}
  }
})";

// One batch handed to the drawer: its texture and vertex count.
struct DrawnBatch
{
    Texture* mTexture;
    std::vector<Vertex> mVertices;
};
inline std::vector<DrawnBatch> gDrawn;
// Takes the place of the component's batch drawer. The vertices are copied because the same model
// is filled again for the next batch.
inline void RecordBatch(SpineAnimation& animation, Texture* texture, ShaderProgram*)
{
    const Vertex* first = animation.mModel->VertexData();
    gDrawn.push_back({texture, std::vector<Vertex>(first, first + animation.mModel->mVertexCount)});
}

class SpineFixture : public ResourceFixture
{
protected:
    SpineFixture()
    {
        FAST_LOAD = false;
        // Cleared before the saver is destroyed, since its destructor writes to this path.
        SPINE_DATA.clear();
        DestroySingleton<SpineDataSaver>();
        gDrawn.clear();
    }
    ~SpineFixture() override
    {
        // Components go first, while the saver and mOwner still exist. The scratch folder belongs
        // to the base class and outlasts both.
        for (SpineAnimation* animation : mAnimations)
        {
            animation->Shutdown();
            delete animation;
        }
        DestroySingleton<SpineDataSaver>();
        FAST_LOAD = true;
    }

    // Writes the folder (pages 2 x 2) and loads it; returns the handle's name.
    std::string LoadFolder(const std::string& skeleton = kSkeleton, const std::string& atlas = kAtlas)
    {
        Png("Spine/Test/a.png");
        Png("Spine/Test/b.png");
        Text("Spine/Test/Test.atlas", atlas);
        Text("Spine/Test/Test.json", skeleton);
        // Names the atlas on the first line and the skeleton on the second. A second call
        // overwrites the same files and loads under the same name.
        const std::string path = Text("Spine/Test/Test.anim", "Test.atlas\nTest.json\n");
        Manager().Load(nullptr, path);
        return path;
    }

    // A visible component over the folder, owned by mOwner, initialised, drawing into the recorder.
    SpineAnimation& Make(const std::string& file, const std::string& animation = "Spin")
    {
        auto* component = new SpineAnimation();
        component->mDrawBatch = &RecordBatch;
        component->SetOwner(&mOwner);
        // The file must have been loaded before, as it is given by name only. mbPause has to be
        // present or reading throws, and without mbVisible the component would be invisible.
        component->FromJson({{"mAnimName", file},
                             {"mCurrentAnimation", animation},
                             {"mRelSize", {{"x", 1}, {"y", 1}}},
                             {"mRelSpeed", 1},
                             {"mbPause", false},
                             {"mbVisible", true}});
        component->Initialize();
        // The fixture owns the component from here. The list holds pointers, so references
        // returned earlier stay valid as it grows.
        mAnimations.push_back(component);
        return *component;
    }

    // Sets the shared time step and runs one update; the step stays in force until it is set
    // again.
    static void Advance(SpineAnimation& animation, double seconds)
    {
        (*TimeManager::GetInstance())->mDeltaTime = seconds;
        animation.Update();
    }

    GameObject mOwner;
    std::vector<SpineAnimation*> mAnimations;
};

} // namespace spinetest
