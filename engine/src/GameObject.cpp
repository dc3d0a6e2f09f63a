/*
 * Runs an object's life: it owns its components, refuses a second one of the same type, copies
 * itself and reads or writes JSON. Reading, cloning and archetype updates all add components
 * through AttachComponent or AddComponent, which delete what they refuse and return null. Move and
 * UpdateCell compare grid cells and call Refile when the cell changes, so the space's cells keep
 * matching the object. A component's Shutdown may alter mComponents, so the code that deletes
 * components checks the list again afterwards. Archetype instances are remembered as handles,
 * which stop resolving once an object is marked for destruction.
 */
#include "GameObject.h"

#include "Factory.h"
#include "GameNames.h"
#include "IComp.h"
#include "graphics/Sprite.h"
#include "level/space/Space.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

std::map<std::string, std::vector<ObjectHandle>> ArchetypeInstances;

void ListArchetypeInstance(const std::string& archetype, const GameObject* object)
{
    // An object already marked for destruction without ever having had a handle gives null here
    // and is not listed.
    const ObjectHandle handle = object->GetHandle();
    if (handle.IsNull())
        return;
    std::vector<ObjectHandle>& instances = ArchetypeInstances[archetype];
    // Pruning at each listing keeps the vector from growing as instances come and go.
    std::erase_if(instances, [](ObjectHandle h) { return h.Get() == nullptr; });
    if (std::find(instances.begin(), instances.end(), handle) == instances.end())
        instances.push_back(handle);
}

std::vector<GameObject*> LiveArchetypeInstances(const std::string& archetype)
{
    std::vector<GameObject*> live;
    // Uses find rather than operator[], so asking about an unknown archetype adds no entry. Stale
    // handles are skipped but stay in the list.
    auto it = ArchetypeInstances.find(archetype);
    if (it != ArchetypeInstances.end())
        for (ObjectHandle handle : it->second)
            if (GameObject* object = handle.Get())
                live.push_back(object);
    return live;
}

namespace
{
// Removes at most one match and keeps the order of the rest; an absent item changes nothing.
template <typename T> void EraseFirst(std::vector<T*>& items, const T* item)
{
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end())
        items.erase(it);
}

} // namespace

TypeNode* GameObject::RegisterType()
{
    return TypeRegistry::Register(TypeName<GameObject>().c_str(), TypeName<IBase>().c_str());
}

GameObject::~GameObject()
{
    ObjectRegistry::Remove(mSlot.mHandle, this);
    // Asked for while the components shut down, the handle must not take a slot for a dying object.
    if (mSlot.mHandle.IsNull())
        mSlot.mHandle = ObjectRegistry::kNeverLive;
    // Works from the back and reads the list afresh each round, because Shutdown may shrink it. If
    // a component removed itself, the back no longer matches and the loop goes on without deleting
    // it twice.
    while (!mComponents.empty())
    {
        IComp* component = mComponents.back();
        component->Shutdown();
        // Shutdown may remove components itself; delete only what is still ours.
        if (!mComponents.empty() && mComponents.back() == component)
        {
            mComponents.pop_back();
            delete component;
        }
    }
}

ObjectHandle GameObject::GetHandle() const
{
    // A slot is taken on the first request only, and later calls return the stored handle. The
    // pending check stops an object marked before its first request from getting a live handle.
    // mSlot is mutable so that this works on a const object.
    if (mSlot.mHandle.IsNull() && !mbPendingDestroy)
        mSlot.mHandle = ObjectRegistry::Add(const_cast<GameObject*>(this));
    return mSlot.mHandle;
}

void GameObject::MarkPendingDestroy()
{
    mbPendingDestroy = true;
    ObjectRegistry::Invalidate(mSlot.mHandle);
}

void GameObject::SetEnabled(bool enabled)
{
    mbEnabled = enabled;
    for (IComp* component : mComponents)
        component->SetEnabled(enabled);
}

void GameObject::Initialize()
{
    // Indexed rather than iterated, because an Initialize that adds a component can reallocate the
    // vector.
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->Initialize();
}

void GameObject::InitializeCamera()
{
    // Initialises the first camera component only and leaves the other components untouched.
    for (IComp* component : mComponents)
        if (component->GetCategory() == ComponentCategory::Camera)
        {
            component->Initialize();
            return;
        }
}

// The components stay attached, and the destructor shuts each of them down again, so a component's
// Shutdown has to bear a second call.
void GameObject::Shutdown()
{
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->Shutdown();
}

bool GameObject::HasSameType(IComp* component) const
{
    // The component is handed on unchecked, so callers rule out null first.
    for (IComp* attached : mComponents)
        if (attached->IsSameType(component))
            return true;
    return false;
}

bool GameObject::RefuseDuplicate(IComp* component) const
{
    if (!HasSameType(component))
        return false;
    // No owner yet, so its destructor leaves the owner's subscriptions alone.
    component->mOwner = nullptr;
    delete component;
    return true;
}

IComp* GameObject::AttachComponent(IComp* component)
{
    if (component == nullptr || RefuseDuplicate(component))
        return nullptr;
    // Set after the duplicate check, so the owner is assigned only to a component that is kept.
    component->mOwner = this;
    mComponents.push_back(component);
    return component;
}

IComp* GameObject::AddComponent(IComp* component)
{
    if (component == nullptr || RefuseDuplicate(component))
        return nullptr;
    component->mOwner = this;
    // Initialize already has its owner but runs before the component joins the list, so
    // GetComponent on the owner does not find it yet.
    component->Initialize();
    mComponents.push_back(component);
    return component;
}

void GameObject::RemoveComponent(IComp* component)
{
    auto it = std::find(mComponents.begin(), mComponents.end(), component);
    if (it == mComponents.end())
        return;
    // Runs while the component is still attached, so it can reach its owner and its siblings as
    // usual.
    component->Shutdown();
    // Re-find: Shutdown may have changed the list.
    it = std::find(mComponents.begin(), mComponents.end(), component);
    // Gone from the list means that Shutdown already removed it, and going on would delete it
    // twice.
    if (it == mComponents.end())
        return;
    mComponents.erase(it);

    // Systems gather components from the cells, so a deleted one must not stay filed there.
    if (Space* space = GetSpace())
    {
        // The cell is worked out from the current position, so this relies on the object being
        // filed where mPosition says.
        auto cell = space->mCells.find(Space::CellOf(mPosition));
        if (cell != space->mCells.end())
            cell->second.Unfile(component);
    }
    delete component;
}

IComp* GameObject::FindSprite() const
{
    return GetComponent<Sprite>();
}

void GameObject::GetCell(Vec2& out) const
{
    out = Space::CellOf(mPosition);
}

namespace
{
// Whether p is surely in the cell whose corner is cell, without the divisions of Space::CellOf: a point
// well inside the cell's borders floors to its corner whatever the rounding of the quotient. Near a
// border, or for wild numbers, the caller asks Space::CellOf.
bool SurelyInCell(const Vec2& cell, const Vec2& p)
{
    // The margin grows with the corner's distance from zero, as the rounding error of floats does:
    // about 1.001 units at a corner of 100, and 2 units at 100000.
    const float mx = 1.0f + 1e-5f * std::fabs(cell.x);
    const float my = 1.0f + 1e-5f * std::fabs(cell.y);
    // NaN fails these comparisons and huge corners fail the 1e8 limit, so both give false and the
    // caller takes the exact path.
    return std::fabs(cell.x) < 1e8f && std::fabs(cell.y) < 1e8f && p.x >= cell.x + mx &&
           p.x <= cell.x + Space::CellSize - mx && p.y >= cell.y + my && p.y <= cell.y + Space::CellSize - my;
}
} // namespace

void GameObject::Move(const Vec2& delta, float factor)
{
    // Taken before the position changes, since Refile needs the cell in which the object is still
    // filed.
    const Vec2 oldCell = Space::CellOf(mPosition);
    mPosition.x += delta.x * factor;
    mPosition.y += delta.y * factor;
    // Most moves stay well inside their cell.
    if (SurelyInCell(oldCell, mPosition))
        return;
    const Vec2 newCell = Space::CellOf(mPosition);
    if (newCell != oldCell)
        Refile(oldCell, newCell);
}

void GameObject::UpdateCell(Vec2& position, const Vec2& newPosition)
{
    const Vec2 oldCell = Space::CellOf(position);
    const Vec2 newCell = Space::CellOf(newPosition);
    // Within one cell nothing is written, not even position, so a caller must not count on a small
    // move being stored.
    if (newCell == oldCell)
        return;
    position = newPosition;
    Refile(oldCell, newCell);
}

// Takes the object and its components out of the old cell before AddToGrid files it under the new
// one; otherwise the old cell would go on listing them. Without a space there is no grid to
// update. An old cell that is not in the map is skipped, and the object is still added to the new
// one.
void GameObject::Refile(const Vec2& oldCell, const Vec2& newCell)
{
    Space* space = GetSpace();
    if (space == nullptr)
        return;
    auto cell = space->mCells.find(oldCell);
    if (cell != space->mCells.end())
    {
        EraseFirst(cell->second.mObjects, this);
        for (IComp* component : mComponents)
            cell->second.Unfile(component);
    }
    space->AddToGrid(this, newCell);
}

Space* GameObject::GetSpace() const
{
    return FindLevelSpace(mSceneSpace);
}

GameObject* GameObject::CopyWithClonedComponents() const
{
    // The copy constructor also copies the component pointers, which still belong to this object.
    // They are cleared before anything is attached: left in, they would make each clone look like
    // a duplicate, and both objects would delete the same components.
    GameObject* copy = new GameObject(*this);
    copy->mId = ++IBase::sIdCounter;
    copy->mComponents.clear();
    // A type without a copy yields null, which AttachComponent ignores.
    for (IComp* component : mComponents)
        copy->AttachComponent(component->Clone());
    copy->mName = mName + "(Clone)";
    return copy;
}

GameObject* GameObject::Clone() const
{
    GameObject* copy = CopyWithClonedComponents();
    // The copy is initialised but not filed in any space; that is left to the caller.
    copy->Initialize();
    return copy;
}

GameObject* GameObject::CloneUninitialized() const
{
    return CopyWithClonedComponents();
}

void GameObject::ApplyComponents(const GameObject& source)
{
    // Works in three passes: shared types are updated in place, types the source lacks are
    // removed, and types missing here are cloned in. With Sprite and Shadow here and Sprite and
    // BoxCollider in the source, Sprite is copied over, Shadow is removed and BoxCollider is
    // added.
    for (IComp* own : mComponents)
        for (IComp* theirs : source.mComponents)
            if (own->IsSameType(theirs))
            {
                own->CopyFrom(theirs);
                break;
            }

    // Both ways whatever the counts: a source that swapped one type for another has as many components.
    std::vector<IComp*> unmatched;
    // Gathered first and removed afterwards, because RemoveComponent changes the list being
    // walked.
    for (IComp* own : mComponents)
        if (std::none_of(source.mComponents.begin(), source.mComponents.end(),
                         [own](IComp* theirs) { return own->IsSameType(theirs); }))
            unmatched.push_back(own);
    for (IComp* own : unmatched)
        RemoveComponent(own);
    for (IComp* theirs : source.mComponents)
        if (!HasSameType(theirs))
            AddComponent(theirs->Clone());
}

void GameObject::ApplyArchetype(const GameObject& archetype)
{
    mRotation = archetype.mRotation;
    mScale = archetype.mScale;
    ApplyComponents(archetype);
}

void GameObject::CopyFrom(const GameObject& other)
{
    mRotation = other.mRotation;
    mScale = other.mScale;
    mPosition = other.mPosition;
    ApplyComponents(other);
}

void GameObject::ToJson(nlohmann::json& out)
{
    mPosition.ToJson(out["mPosition"]);
    out["mRotation"] = static_cast<double>(mRotation);
    mScale.ToJson(out["mScale"]);
    out["name"] = mName;
    out["Tag"] = Tag;
    out["mSceneSpace"] = mSceneSpace;
    mSortingPos.ToJson(out["mSortingPos"]);
    if (mbArchetypeInstance)
        out["mArchetypeName"] = mArchetypeName;

    // The list's size stands for "no sprite found"; the first Sprite or subclass replaces it with
    // its index.
    size_t spriteIndex = mComponents.size();
    if (!mComponents.empty())
    {
        nlohmann::json& records = out["Components"];
        records = nlohmann::json::array();
        for (size_t i = 0; i < mComponents.size(); ++i)
        {
            nlohmann::json record = nlohmann::json::object();
            mComponents[i]->ToJson(record);
            records.push_back(std::move(record));
            if (spriteIndex == mComponents.size() && dynamic_cast<Sprite*>(mComponents[i]) != nullptr)
                spriteIndex = i;
        }
    }

    // Loose fern sprites become instances of their archetypes from the next save on. The texture name is
    // read back from the sprite's own record.
    if (spriteIndex < mComponents.size())
    {
        const nlohmann::json& texture = Member(out["Components"][spriteIndex], "mTextureName");
        if (texture.is_string())
        {
            const std::string& name = texture.get_ref<const std::string&>();
            const char* archetype = nullptr;
            if (name == GameNames::kDoubleFernTexture)
                archetype = GameNames::kDoubleFernArchetype;
            else if (name == GameNames::kFernTexture)
                archetype = GameNames::kFernArchetype;
            // The archetype name was written near the top, before this change, so the JSON of this
            // save still describes a loose object.
            if (archetype != nullptr)
            {
                mArchetypeName = archetype;
                mbArchetypeInstance = true;
                ListArchetypeInstance(archetype, this);
            }
        }
    }
}

void GameObject::FromJson(const nlohmann::json& in)
{
    mPosition.FromJson(Member(in, "mPosition"));
    mRotation = ReadFloat(in, "mRotation");
    mScale.FromJson(Member(in, "mScale"));
    mName = Member(in, "name").get<std::string>();

    if (in.contains("mSceneSpace"))
    {
        mSceneSpace = in["mSceneSpace"].get<std::string>();
        mSpace = FindLevelSpace(mSceneSpace);
    }

    // Reset first, so an object read again from a record without an archetype name stops being an
    // instance. The old mArchetypeName may remain, and the flag decides whether it counts.
    mbArchetypeInstance = false;
    if (in.contains("mArchetypeName"))
    {
        mArchetypeName = in["mArchetypeName"].get<std::string>();
        mbArchetypeInstance = true;
    }

    mSortingPos.FromJson(Member(in, "mSortingPos"));
    Tag = ReadInt(in, "Tag");

    if (!in.contains("Components"))
        return;
    Factory* factory = *Factory::GetInstance();
    for (const nlohmann::json& record : in["Components"])
    {
        const std::string type = Member(record, "_type").get<std::string>();
        IComp* component = factory->Create(type.c_str());
        if (component == nullptr)
        {
            std::cerr << "Could not create component: " << type << std::endl;
            // An unknown type costs only that component; the rest of the object is still read.
            continue;
        }
        // Set before reading, so FromJson can already reach the owner.
        component->mOwner = this;
        try
        {
            component->FromJson(record);
        }
        catch (...)
        {
            // A half-read component must not linger (a logic one would keep being updated).
            component->mOwner = nullptr;
            delete component;
            throw;
        }
        // A second record of a type already attached is dropped here, so the first one in the file
        // wins.
        AttachComponent(component);
    }
}

// Rotation, scale and components are left out because ApplyArchetype takes those from the
// archetype.
void GameObject::ToJsonInstance(nlohmann::json& out) const
{
    mPosition.ToJson(out["mPosition"]);
    out["name"] = mName;
    out["Tag"] = Tag;
    out["mSceneSpace"] = mSceneSpace;
    mSortingPos.ToJson(out["mSortingPos"]);
}

// Rotation, scale and components keep their present values. A record without a space name leaves
// mSceneSpace as it was, while the other members are required.
void GameObject::FromJsonInstance(const nlohmann::json& in)
{
    mPosition.FromJson(Member(in, "mPosition"));
    mName = Member(in, "name").get<std::string>();
    Tag = ReadInt(in, "Tag");
    mSortingPos.FromJson(Member(in, "mSortingPos"));
    if (in.contains("mSceneSpace"))
        mSceneSpace = in["mSceneSpace"].get<std::string>();
}
