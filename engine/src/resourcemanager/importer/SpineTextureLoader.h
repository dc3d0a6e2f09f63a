#pragma once

#include "platform/skeleton/Atlas.h"
#include "resourcemanager/TResource.h"
#include "resourcemanager/Texture.h"

// Loads atlas pages as texture resources; a page's renderer object is its TResource<Texture> handle, so a
// texture that arrives later (background loading) or is reloaded is picked up when drawing.
class SpineTextureLoader : public skel::TextureLoader
{
public:
    void Load(skel::AtlasPage& page, const std::string& path) override;
    // Page textures stay registered as texture resources.
    void Unload(void* rendererObject) override;

    static SpineTextureLoader& Global();

    TResource<Texture>* mLast = nullptr;
};
