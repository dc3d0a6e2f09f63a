#include "Paralax.h"

#include "GameObject.h"
#include "graphics/RenderManager.h"
#include "serializer/FieldTable.h"

const IFieldTable* Paralax::GetFieldTable() const
{
    using F = Field<Paralax>;
    static const FieldTable<Paralax> table{
        F("range", &Paralax::range).Label("Range").Optional(),
        F("paralax_speed", &Paralax::paralax_speed).Label("Paralax Speed").Optional(),
    };
    return &table;
}

void Paralax::DebugDraw()
{
    if (mOwner != nullptr)
        (*RenderManager::GetInstance())->DrawRect(mOwner->mPosition, range, {1.0f, 1.0f, 1.0f, 1.0f});
}

bool Paralax::Edit()
{
    const bool changed = EditFields("Paralax");
    // A removed component is gone by now; the rectangle is drawn for a live one only.
    if (!changed)
        DebugDraw();
    return changed;
}
