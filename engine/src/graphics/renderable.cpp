/*
 * Keeps a drawable component registered with the render manager and routes its drawing either
 * straight to Draw or into a sorted queue. mRegisteredSpace ties the lifecycle together:
 * Initialize sets it once registered, and Shutdown, which the destructor also runs, leaves by it
 * and then clears it, so repeated calls are harmless. Editing, JSON and CopyCommon share the one
 * table from CommonFields.
 */
#include "graphics/renderable.h"

#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "level/space/Space.h"
#include "serializer/FieldTable.h"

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

// mRegisteredSpace stays null in the copy; otherwise its destructor would try to remove a
// registration the copy never made.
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
    // When no space is found the component stays unregistered, though the height above has already
    // been raised.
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
    // Without an owner, or an owner's space, a partially visible component is skipped for this
    // call.
    if (mOwner != nullptr && mOwner->mSpace != nullptr)
        render.QueueSorted(mOwner->mSpace, this);
}

const IFieldTable* renderable::CommonFields()
{
    using F = Field<renderable>;
    static const FieldTable<renderable> table{
        F("mModColor", &renderable::mModColor).Optional(Color{1.0f, 1.0f, 1.0f, 1.0f}),
        F("mbVisible", &renderable::mbVisible).Optional(),
        F("mbPartiallyVisible", &renderable::mbPartiallyVisible).Optional().Label("PartiallyVisible"),
        F("mbEmitOutline", &renderable::mbEmitOutline).Optional(false),
    };
    return &table;
}

void renderable::CopyFrom(IComp* other)
{
    // The type check is what makes the static_cast below valid.
    if (other == nullptr || !IsSameType(other))
        return;
    IComp::CopyFrom(other);
    const auto& source = static_cast<const renderable&>(*other);
    mProgram = source.mProgram;
    mModel = source.mModel;
}

bool renderable::EditCommon()
{
    return CommonFields()->Edit(*this, sEditLog);
}

void renderable::ToJsonCommon(nlohmann::json& record) const
{
    CommonFields()->Write(*this, record);
}

void renderable::CopyCommon(const renderable& source)
{
    // Program and model are not in the field table, so its Copy would leave them unchanged.
    mProgram = source.mProgram;
    mModel = source.mModel;
    CommonFields()->Copy(*this, source);
}

void renderable::FromJsonCommon(const nlohmann::json& record)
{
    CommonFields()->Read(*this, record);
}
