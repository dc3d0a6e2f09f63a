/*
 * Turns atlas pages into texture resources through the resource manager and stores the handle in
 * the page, keeping the latest one in mLast for the caller.
 */
#include "resourcemanager/importer/SpineTextureLoader.h"

#include "Config.h"
#include "resourcemanager/ActualResourceManager.h"
#include "serializer/SafeName.h"

#include <iostream>

SpineTextureLoader& SpineTextureLoader::Global()
{
    static SpineTextureLoader loader;
    return loader;
}

void SpineTextureLoader::Load(skel::AtlasPage& page, const std::string& path)
{
    page.mRendererObject = nullptr;
    // Page names come from the atlas file: one that leaves the atlas folder is refused.
    if (!CheckSafeName(page.mName, "atlas page"))
    {
        // Cleared so the caller doesn't take the previous page for this one.
        mLast = nullptr;
        return;
    }
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    mLast = static_cast<TResource<Texture>*>(resources.Load(nullptr, path));
    resources.MarkReferenced(path);
    // With FAST_LOAD a handle whose payload is still null is accepted, since the texture can
    // arrive later.
    if (!FAST_LOAD && (mLast == nullptr || mLast->Get() == nullptr))
    {
        std::cerr << "ERROR! Couldn't load Spine atlas page " << path << "\n";
        return;
    }
    page.mRendererObject = mLast;
}

void SpineTextureLoader::Unload(void*) {}
