#pragma once

namespace skel
{

// Colour of skeletons, slots and attachments, components in 0..1.
struct Color
{
    float mR = 1.0f;
    float mG = 1.0f;
    float mB = 1.0f;
    float mA = 1.0f;
};

} // namespace skel
