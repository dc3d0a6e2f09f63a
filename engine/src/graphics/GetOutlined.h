#pragma once

#include "IComp.h"

class renderable;

// Names the drawable of its object that stays visible through the things drawn in front of it.
class GetOutlined : public TComp<GetOutlined, IComp>
{
public:
    // The target is the first Sprite or SpineAnimation of the owner.
    void Initialize() override;
    bool Edit() override;
    void FromJson(const nlohmann::json&) override {}
    void ToJson(nlohmann::json& record) override { WriteTypeTag(record); }
    void CopyFrom(IComp*) override {}
    bool Equals(IComp* other) override;

    // The target while it is still one of the owner's components; null once it was removed.
    renderable* GetTarget();

    renderable* mTarget = nullptr;
};
