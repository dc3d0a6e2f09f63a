#pragma once

#include "IComp.h"

class renderable;

// Names the drawable of its object that stays visible through the things drawn in front of it.
// It has no settings: the target is chosen by Initialize, so two are equal when their types are.
class GetOutlined : public THeaderOnly<GetOutlined, IComp>
{
public:
    // The target is the first Sprite or SpineAnimation of the owner.
    void Initialize() override;

    // The target while it is still one of the owner's components; null once it was removed.
    renderable* GetTarget();

    renderable* mTarget = nullptr;
};
