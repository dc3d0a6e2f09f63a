#include "graphics/renderable.h"

#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "level/space/Space.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

TypeNode* renderable::StaticRegisterType()
{
    return TypeRegistry::Register(TypeName<renderable>().c_str(), TypeName<IComp>().c_str());
}

TypeNode* renderable::RegisterType()
{
    return StaticRegisterType();
}

renderable::renderable(const renderable& other)
    : IComp(other), mProgram(other.mProgram), mModel(other.mModel), mModColor(other.mModColor),
      mbVisible(other.mbVisible), mbPartiallyVisible(other.mbPartiallyVisible),
      mbEmitOutline(other.mbEmitOutline)
{
}

renderable::~renderable()
{
    renderable::Shutdown();
}

void renderable::Initialize()
{
    RenderManager& render = **RenderManager::GetInstance();
    if (mOwner == nullptr)
        return;
    render.RaiseMaxHeight(mOwner->mPosition.y);
    // A second Initialize (the editor re-adding) must not register twice.
    renderable::Shutdown();
    if (Space* space = FindLevelSpace(mOwner->mSceneSpace))
    {
        render.AddRenderable(space, this);
        mRegisteredSpace = space;
    }
}

void renderable::Shutdown()
{
    if (mRegisteredSpace == nullptr)
        return;
    (*RenderManager::GetInstance())->RemoveRenderable(mRegisteredSpace, this);
    mRegisteredSpace = nullptr;
}

void renderable::Submit()
{
    RenderManager& render = **RenderManager::GetInstance();
    if (!mbPartiallyVisible)
    {
        Draw();
        return;
    }
    if (mOwner != nullptr && mOwner->mSpace != nullptr)
        render.QueueSorted(mOwner->mSpace, this);
}

bool renderable::EditCommon()
{
    bool changed =
        ImGui::ColorEdit4(" ModColor", &mModColor.r, (*RenderManager::GetInstance())->mColorEditFlags);
    changed |= ImGui::Checkbox(" Visible", &mbVisible);
    changed |= ImGui::Checkbox("PartiallyVisible", &mbPartiallyVisible);
    changed |= ImGui::Checkbox(" EmitOutline", &mbEmitOutline);
    return changed;
}

void renderable::ToJsonCommon(nlohmann::json& record) const
{
    record["mbVisible"] = mbVisible;
    record["mbEmitOutline"] = mbEmitOutline;
    record["mbPartiallyVisible"] = mbPartiallyVisible;
    mModColor.ToJson(record["mModColor"]);
}

void renderable::CopyCommon(const renderable& source)
{
    mProgram = source.mProgram;
    mModel = source.mModel;
    mModColor = source.mModColor;
    mbVisible = source.mbVisible;
    mbPartiallyVisible = source.mbPartiallyVisible;
    mbEmitOutline = source.mbEmitOutline;
}

void renderable::FromJsonCommon(const nlohmann::json& record)
{
    if (record.contains("mbVisible"))
        mbVisible = record["mbVisible"].get<bool>();
    if (record.contains("mbPartiallyVisible"))
        mbPartiallyVisible = record["mbPartiallyVisible"].get<bool>();
    mbEmitOutline = record.contains("mbEmitOutline") ? record["mbEmitOutline"].get<bool>() : false;
    if (record.contains("mModColor"))
        mModColor.FromJson(record["mModColor"]);
    else
        mModColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
}
