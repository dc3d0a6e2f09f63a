#pragma once

// Small atlas and skeleton texts shared by the skeleton runtime tests.

#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/SkeletonJson.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace skeltest
{

// Page 0 holds a stripped region and a rotated one; page 1 one plain region.
inline const char* kAtlasText = R"(
page0.png
size: 64,32
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 16, 8
  orig: 20, 10
  offset: 2, 1
  index: -1
head
  rotate: true
  xy: 16, 0
  size: 8, 4
  orig: 8, 4
  offset: 0, 0
  index: -1

page1.png
size: 32,32
format: RGBA8888
filter: Linear,Linear
repeat: none
plain
  rotate: false
  xy: 0, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
)";

inline std::unique_ptr<skel::Atlas> MakeAtlas(skel::TextureLoader* loader = nullptr)
{
    return skel::Atlas::Parse(kAtlasText, "dir", loader, "test.atlas");
}

// Wraps bones, slots, skins and animations JSON fragments into a skeleton file.
inline std::string SkeletonText(const std::string& skins, const std::string& animations)
{
    return R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 10},
    {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "head", "bone": "arm", "attachment": "head", "color": "ff800080"},
    {"name": "hand", "bone": "hand"}
  ],
  "skins": )" +
           skins + R"(,
  "animations": )" +
           animations + "}";
}

inline const char* kDefaultSkin = R"([{"name": "default", "attachments": {
    "body": {"body": {"width": 20, "height": 10}},
    "head": {"head": {"width": 8, "height": 4}, "alt": {"path": "plain", "width": 4, "height": 4}}
}}])";

inline std::unique_ptr<skel::SkeletonData> Read(const skel::Atlas& atlas, const std::string& json)
{
    skel::SkeletonJson reader(atlas);
    return reader.ReadSkeletonData(json, "test.json");
}

} // namespace skeltest
