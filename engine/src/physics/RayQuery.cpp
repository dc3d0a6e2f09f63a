/*
 * Tests one object at a time against the query's ray, with the cheap rejections ahead of the exact
 * box test, and records a hit both in the caller's list and on the object.
 */
#include "physics/RayQuery.h"

#include "GameObject.h"
#include "physics/BoxCollider.h"
#include "physics/OrientedBox.h"
#include "physics/PhysicsDebugDraw.h"
#include "physics/Ray.h"

#include <cfloat>

bool RayQuery::TestObject(GameObject& object)
{
    const BoxCollider* collider = object.GetComponent<BoxCollider>();
    if (collider == nullptr || object.mbPendingDestroy || object.mbHitByRay)
        return false;
    const ColliderShape shape = collider->GetShape();
    // Distance is taken to the centre: with a limit of 10000, a centre 101 away is skipped however
    // large its box.
    if ((shape.mCentre - mRay->mOrigin).LengthSq() > mMaxDistanceSq)
        return false;
    const OrientedBox box(shape);
    PhysicsDebugDraw::RotatedRect(box.mCentre, box.mRotation, box.mSize.x, box.mSize.y,
                                  {0.0f, 1.0f, 1.0f, 1.0f});
    if (RayVsOrientedBox(mRay->mOrigin, mRay->mDirection, box) == FLT_MAX)
        return false;
    mHits->push_back(&object);
    object.mbHitByRay = true;
    return true;
}
