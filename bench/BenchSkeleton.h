#pragma once

// The skeleton both skeleton benchmarks animate: kBones bones in a tree, one region attachment each, every
// bone rotated, moved and scaled by the animation "walk".

#include <string>

namespace bench
{
constexpr int kSkeletons = 200;
constexpr int kBones = 30;

inline const char* kAtlas = "page.png\nsize: 64,64\npart\n  rotate: false\n  xy: 0, 0\n  size: 16, 16\n";

inline std::string SkeletonJsonText()
{
    std::string bones = R"({"name": "b0"})";
    std::string slots;
    std::string attachments;
    std::string timelines;
    for (int i = 0; i < kBones; ++i)
    {
        const std::string name = "b" + std::to_string(i);
        if (i > 0)
        {
            // A tree: each bone hangs off the one at half its index.
            bones += R"(, {"name": ")" + name + R"(", "parent": "b)" + std::to_string(i / 2) +
                     R"(", "x": 12, "rotation": 15})";
            slots += ", ";
            attachments += ", ";
            timelines += ", ";
        }
        slots += R"({"name": ")" + name + R"(", "bone": ")" + name + R"(", "attachment": "part"})";
        attachments += "\"" + name + R"(": {"part": {"width": 16, "height": 16}})";
        timelines += "\"" + name + R"(": {
            "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 30}, {"time": 1, "angle": 0}],
            "translate": [{"time": 0}, {"time": 0.5, "x": 3, "y": 2}, {"time": 1}],
            "scale": [{"time": 0}, {"time": 0.5, "x": 1.2, "y": 0.9, "curve": "stepped"}, {"time": 1}]})";
    }
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": [{"name": "default",
        "attachments": {)" +
           attachments + R"(}}], "animations": {"walk": {"bones": {)" + timelines + "}}}}";
}
} // namespace bench
