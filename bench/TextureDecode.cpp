// Decoding cost of the shipped textures: the work the loader's worker threads will do per file.
#include "resourcemanager/importer/TextureImporter.h"

#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <string>

namespace
{
void DecodeTexture(benchmark::State& state, const std::string& name)
{
    const std::string path = std::string(TARKEL_SOURCE_DIR "/Resources/Textures/") + name;
    for (auto _ : state)
    {
        DecodedImage image = TextureImporter::Decode(path);
        benchmark::DoNotOptimize(image.mPixels);
        if (image.mPixels == nullptr)
        {
            state.SkipWithError("decode failed");
            break;
        }
        stbi_image_free(image.mPixels);
    }
}
BENCHMARK_CAPTURE(DecodeTexture, rgb_logo, std::string("Halvern_Logo.png"));
BENCHMARK_CAPTURE(DecodeTexture, grey_alpha_shadow, std::string("Shadow2.png"));
BENCHMARK_CAPTURE(DecodeTexture, rgba_face, std::string("HUD/BAR_Face_100.png"));
} // namespace

BENCHMARK_MAIN();
