#pragma once

#include <vector>

class GameObject;
struct Ray;

// The context of one ray query: the ray, the largest squared distance from its origin to a collider's
// centre that is still tested, and the list that collects the objects hit. It owns none of them.
struct RayQuery
{
    RayQuery(const Ray& ray, float maxDistanceSq, std::vector<GameObject*>& hits)
        : mRay(&ray), mMaxDistanceSq(maxDistanceSq), mHits(&hits)
    {
    }

    // Tests the object's collider as a turned rectangle; a hit is appended and marked with mbHitByRay, so
    // later rays of the same sweep skip it. Objects without a collider, being destroyed or already hit are
    // skipped. True on a hit.
    bool TestObject(GameObject& object);

    const Ray* mRay;
    float mMaxDistanceSq;
    std::vector<GameObject*>* mHits;
};
