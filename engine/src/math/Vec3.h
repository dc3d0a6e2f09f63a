/*
 * Holds three floats, zero unless set, as taken by Mat4's Translation and Scale.
 */
#pragma once

struct Vec3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
