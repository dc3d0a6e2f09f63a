#pragma once

#include "IBase.h"
#include "ObjectHandle.h"
#include "math/Vec2.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class IComp;
class Space;

// Values of a GameObject's "Tag" (an int: gameplay writes marks of its own beyond these).
enum class ObjectTag : int
{
    Enemy = 0,
    Player = 1,
    Miscellaneous = 2,
    Hazard = 3,
    GameObject = 4,
    Pickable = 5,
    Breakable = 6,
    Projectile = 7,
    TextObject = 8
};

// An entity of a level: transform, tag, space name, optional archetype link and the components it owns.
// Virtual slots: RegisterType, destructor, SetEnabled, Initialize, InitializeCamera, Shutdown, ToJson,
// FromJson.
class GameObject : public IBase
{
public:
    GameObject() = default;
    GameObject& operator=(const GameObject&) = delete;

    TypeNode* RegisterType() override;
    // Every component, last to first, is shut down and deleted.
    ~GameObject() override;
    virtual void SetEnabled(bool enabled);
    virtual void Initialize();
    virtual void InitializeCamera();
    virtual void Shutdown();
    // Full form; a wrongly typed or missing required member raises the JSON library's type error.
    virtual void ToJson(nlohmann::json& out);
    virtual void FromJson(const nlohmann::json& in);

    // Archetype-instance form: position, name, tag, sorting position and space name only.
    void ToJsonInstance(nlohmann::json& out) const;

    // The handle to store instead of a pointer. It resolves to this object until the object is marked for
    // destruction; asked for after that, it is the null handle.
    ObjectHandle GetHandle() const;
    // Sets mbPendingDestroy and makes every handle of the object resolve to null from now on.
    void MarkPendingDestroy();
    void FromJsonInstance(const nlohmann::json& in);

    // Initialises and appends the component. A component of a type already present is deleted and null is
    // returned, so a refused component never lingers unowned.
    IComp* AddComponent(IComp* component);
    // As AddComponent without Initialize (reading and cloning).
    IComp* AttachComponent(IComp* component);
    // Shuts the component down, unfiles it from its cell and deletes it; nothing when it is not attached.
    void RemoveComponent(IComp* component);

    // The first component that is a T (its class is T or derives from T).
    template <typename T> T* GetComponent() const
    {
        for (size_t i = 0; i < mComponents.size(); ++i)
            if (T* found = dynamic_cast<T*>(mComponents[i]))
                return found;
        return nullptr;
    }
    // The first Sprite (or subclass of it).
    IComp* FindSprite() const;

    void GetCell(Vec2& out) const;
    // Adds delta x factor to the position and re-files the object when its cell changes.
    void Move(const Vec2& delta, float factor);
    // With newPosition in another cell than position: copies it into position and re-files the object.
    void UpdateCell(Vec2& position, const Vec2& newPosition);
    // The space named mSceneSpace in the current level, looked up on every call.
    Space* GetSpace() const;

    // A new, initialised copy named as this one plus "(Clone)", with a fresh id; types without a copy are
    // left out.
    GameObject* Clone() const;
    GameObject* CloneUninitialized() const;
    // Rotation, scale and components from an archetype; the position, name, tag and space stay.
    void ApplyArchetype(const GameObject& archetype);
    // As ApplyArchetype, the position included.
    void CopyFrom(const GameObject& other);

    Vec2 mPosition;
    Vec2 mSortingPos;
    Vec2 mScale;
    float mRotation = 0.0f;
    bool mbSaved = true;
    bool mbArchetypeInstance = false;
    std::string mArchetypeName;
    int Tag = static_cast<int>(ObjectTag::GameObject);
    bool mbHitByRay = false;
    bool mbBroken = false;
    bool mbPendingDestroy = false;
    // Made in play from an archetype (an effect, a prompt, a spawned enemy): a save during play leaves it
    // out, so the level stays as it was designed.
    bool mbSpawned = false;
    std::string mSceneSpace;
    Space* mSpace = nullptr;
    std::vector<IComp*> mComponents;
    bool mbEnabled = false;

private:
    // The registry slot, taken when the handle is first asked for. A copy is another object, so it never
    // takes the source's slot.
    struct OwnSlot
    {
        ObjectHandle mHandle;
        OwnSlot() = default;
        OwnSlot(const OwnSlot&) {}
        OwnSlot& operator=(const OwnSlot&) { return *this; }
    };
    mutable OwnSlot mSlot;

    // Copies every field, id and component pointers included (not the handle); Clone replaces both at once.
    GameObject(const GameObject& other) = default;
    GameObject* CopyWithClonedComponents() const;
    void Refile(const Vec2& oldCell, const Vec2& newCell);
    void ApplyComponents(const GameObject& source);
    bool HasSameType(IComp* component) const;
    // Deletes a component of a type already attached; true when it did.
    bool RefuseDuplicate(IComp* component) const;
};

template <typename T> T* ObjectHandle::Get() const
{
    GameObject* object = Get();
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Archetype name -> handles of the objects that are its instances, each listed once. Entries of destroyed
// objects resolve to null until the next ListArchetypeInstance of that name prunes them.
extern std::map<std::string, std::vector<ObjectHandle>> ArchetypeInstances;
// Lists object under the archetype unless it is listed there already; drops the name's stale entries.
void ListArchetypeInstance(const std::string& archetype, const GameObject* object);
// The live instances of the archetype, in listing order.
std::vector<GameObject*> LiveArchetypeInstances(const std::string& archetype);
