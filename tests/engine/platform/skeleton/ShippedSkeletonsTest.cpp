// The shipped skeleton folders load with the runtime and hold every animation gameplay plays on them.

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

using namespace skel;

namespace
{

// One skeleton folder and the animation names expected in it. Both name lists may be empty.
struct Folder
{
    // Names the folder and also the .anim, .atlas and .json files in it, so all four have to
    // agree.
    const char* name;
    // Base names without the suffix; the test adds each of kSuffixes, so one entry stands for
    // eight animations.
    std::vector<std::string> directional; // played with a direction suffix
    // Looked up as written, with no suffix added.
    std::vector<std::string> exact;
    // Doubles the directional names, with "_Water" before the direction: "ZodorRun" gives
    // "ZodorRun_N" and "ZodorRun_Water_N". Exact names are not affected.
    bool water; // the hero's bases also have a "_Water" variant
};

// A new animation name used in the game has to be added here to be covered. The ten directional
// names of Zodor become 10 * 8 * 2 = 160, plus one exact name.
const Folder kFolders[] = {
    {"Zodor",
     {"ZodorIddle", "ZodorRun", "ZodorHit", "ZodorHit2", "ZodorSpinAnticip", "ZodorSpinLoop",
      "ZodorSuperHammerHitAnticip", "ZodorSuperHammerHitFullyCharged", "ZodorSuperHammerHit", "Zodor_Hurt"},
     {"Zodor_Die_W"},
     true},
    {"Companion", {"Idle"}, {}, false},
    {"Galtzagorri", {"Galtz_Iddle", "Galtz_Run", "Galtz_Attack", "Galtz_Hurt", "Galtz_Die"}, {}, false},
    // A hit on the Lamia replays the running animation without its suffix, so each has an exact form too.
    {"Lamia",
     {"Lamia_Burbujis", "Lamia_ComingOut", "Lamia_Attack", "Lamia_GoingIn", "Lamia_Stunned", "Lamia_Hurt",
      "Lamia_Die"},
     {"Lamia_Burbujis", "Lamia_ComingOut", "Lamia_Attack", "Lamia_GoingIn", "Lamia_Stunned", "Lamia_Hurt",
      "Lamia_Die"},
     false},
    {"Gentila", {}, {"Jentila_Idle", "Jentila_Attack"}, false},
    {"Basajaun", {}, {"Cutting Iddle", "Transition Iddle", "Talking Iddle"}, false},
    {"Sorgina1", {}, {"Idle", "Attack", "Fury"}, false},
    {"Sorgina2", {}, {"Idle", "Attack", "Fury"}, false},
    {"Sorgina3", {}, {"Idle", "Attack", "Fury"}, false},
    {"Akerbeltz", {}, {"Idle", "Attack", "Hurt"}, false},
    {"Altar", {}, {"Activate"}, false},
    {"Stalactite", {}, {"Grow"}, false},
    {"Fire", {}, {"Burn"}, false},
    {"Tree", {}, {"Idle", "Hit"}, false},
    {"Door", {}, {"Open"}, false},
    {"HitEffect", {}, {"Hit"}, false},
    {"DustRock", {}, {"Dust"}, false},
};

// Folders whose skeleton starts with an animation that plays once and holds its last frame.
const std::pair<const char*, const char*> kFirstAnimation[] = {{"Altar", "Activate"},
                                                               {"Stalactite", "Grow"},
                                                               {"Door", "Open"},
                                                               {"HitEffect", "Hit"},
                                                               {"DustRock", "Dust"}};

// The underscore belongs to the suffix, so base names must not end in one.
const char* kSuffixes[] = {"_N", "_NE", "_E", "_SE", "_S", "_SW", "_W", "_NW"};

// Loads no texture and only keeps the paths, so the test needs no renderer; page objects stay as
// the atlas made them.
struct CountingLoader : TextureLoader
{
    void Load(AtlasPage&, const std::string& path) override { mPaths.push_back(path); }
    void Unload(void*) override {}
    std::vector<std::string> mPaths;
};

} // namespace

TEST(ShippedSkeletonsTest, FoldersLoadWithEveryAnimationGameplayPlays)
{
    for (const Folder& f : kFolders)
    {
        // The empty last part makes the path end in a separator, so file names can simply be
        // appended to dir.
        const std::string dir =
            (std::filesystem::path(TARKEL_SOURCE_DIR) / "Resources" / "Spine" / f.name / "").string();
        std::ifstream text(dir + f.name + ".anim");
        std::string atlasLine, jsonLine;
        // The .anim file names the atlas on its first line and the skeleton JSON on its second. If
        // the file can't be opened both strings stay empty and the comparisons below fail.
        std::getline(text, atlasLine);
        std::getline(text, jsonLine);
        EXPECT_EQ(atlasLine, std::string(f.name) + ".atlas");
        EXPECT_EQ(jsonLine, std::string(f.name) + ".json");

        // Declared before the atlas so that it is destroyed after it, because the atlas calls
        // Unload on its loader when it goes.
        CountingLoader loader;
        auto atlas = Atlas::Load(dir + atlasLine, &loader);
        ASSERT_TRUE(atlas) << f.name;
        for (const std::string& page : loader.mPaths)
        {
            // The loader opens nothing itself, so a page image missing from disk would otherwise
            // go unnoticed.
            EXPECT_TRUE(std::filesystem::is_regular_file(page)) << page;
        }
        // The reader resolves attachment images in this atlas, and the data it returns is
        // destroyed before the atlas.
        SkeletonJson reader(*atlas);
        auto data = reader.ReadSkeletonDataFile(dir + jsonLine);
        ASSERT_TRUE(data) << reader.GetError();
        ASSERT_FALSE(data->mSkins.empty()) << f.name;

        // Starts with the exact names; the directional ones are built up behind them.
        std::vector<std::string> expected(f.exact.begin(), f.exact.end());
        for (const std::string& base : f.directional)
        {
            for (const char* suffix : kSuffixes)
            {
                expected.push_back(base + suffix);
                if (f.water)
                {
                    expected.push_back(base + "_Water" + suffix);
                }
            }
        }
        for (const std::string& name : expected)
        {
            const Animation* animation = data->FindAnimation(name);
            // Fatal, because the next line dereferences the result. The first missing name
            // therefore ends the whole test, and the folders after this one are not looked at.
            ASSERT_TRUE(animation) << f.name << " lacks " << name;
            EXPECT_GT(animation->mDuration, 0.0f) << name;
        }
        // A looping animation of no length would report its end on every frame.
        for (const Animation& animation : data->mAnimations)
        {
            EXPECT_GT(animation.mDuration, 0.0f) << f.name << " " << animation.mName;
        }
        for (const auto& [folder, first] : kFirstAnimation)
        {
            // Compared as strings, since comparing two const char pointers would compare
            // addresses. Folders without an entry in kFirstAnimation skip the check.
            if (std::string(folder) == f.name)
            {
                ASSERT_FALSE(data->mAnimations.empty());
                // The position in the file matters here: front() is the first animation in file
                // order, so reordering the animations in the JSON breaks this.
                EXPECT_EQ(data->mAnimations.front().mName, first) << folder;
            }
        }
    }
}
