/*
 * Drops the shape code, so every shape becomes a turned rectangle.
 */
#include "OrientedBox.h"

#include "CollisionShape.h"

OrientedBox::OrientedBox(const ColliderShape& shape)
    : mCentre(shape.mCentre), mSize(shape.mSize), mRotation(shape.mRotation)
{
}
