#include "graphics/GetOutlined.h"

#include "GameObject.h"
#include "graphics/Sprite.h"
#include "graphics/renderable.h"
#include "graphics/spinecomp/SpineAnimation.h"

#include <algorithm>

void GetOutlined::Initialize()
{
    mTarget = nullptr;
    if (mOwner == nullptr)
        return;
    // The first sprite or skeleton, a game's own subclass of either included.
    for (IComp* component : mOwner->mComponents)
        if (dynamic_cast<Sprite*>(component) != nullptr ||
            dynamic_cast<SpineAnimation*>(component) != nullptr)
        {
            mTarget = static_cast<renderable*>(component);
            return;
        }
}

renderable* GetOutlined::GetTarget()
{
    // The target was chosen once; a removed target is forgotten rather than chosen again.
    if (mTarget == nullptr || mOwner == nullptr)
        return mTarget = nullptr;
    auto it = std::find(mOwner->mComponents.begin(), mOwner->mComponents.end(), static_cast<IComp*>(mTarget));
    mTarget = it != mOwner->mComponents.end() ? dynamic_cast<renderable*>(*it) : nullptr;
    return mTarget;
}
