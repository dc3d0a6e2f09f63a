// The particle system's inspector: every link of the chain, reordering, deleting and adding links.

#include "GameObject.h"
#include "graphics/EditorWidgets.h"
#include "graphics/particles/ParticleSystem.h"
#include "level/space/Space.h"
#include "resourcemanager/ActualResourceManager.h"

#include <algorithm>
#include <imgui.h>

namespace
{
// Shows only the settings the chosen shape uses. The result is true when a widget changed
// something this frame, and Edit passes it up to its own caller.
bool EditShape(ParticleSystem* s)
{
    bool changed = false;
    // A shape code outside the name table shows an empty preview; indexing EmitterShapeNames with
    // it would read past the array.
    const char* preview = (s->mShape >= 0 && s->mShape < SHAPE_COUNT) ? EmitterShapeNames[s->mShape] : "";
    if (ImGui::BeginCombo(" Shape", preview))
    {
        for (int i = 0; i < SHAPE_COUNT; ++i)
        {
            const bool selected = s->mShape == i;
            if (ImGui::Selectable(EmitterShapeNames[i], selected))
            {
                s->mShape = i;
                changed = true;
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    // The |= form matters throughout: it evaluates the widget call every time, whereas a
    // short-circuiting || would stop drawing the widgets that follow the first change.
    changed |= ImGui::DragFloat2(" CenterOffset", &s->CenterOffset.x, 0.5f);

    // Equal lower and upper bounds of 0 mean no limit to ImGui, so the radius may be dragged below
    // zero.
    auto radius = [&] { changed |= ImGui::DragFloat(" Radius", &s->mRadius, 1.0f, 0.0f, 0.0f, "%.3f"); };
    // For these shapes mFrame is a pair of factors on the radius, hence the range 0 to 1: an
    // ellipse of radius 100 with (1, 0.5) reaches 100 sideways and 50 up and down. The rectangle
    // instead takes mFrame as its width and height in world units, so it has its own unbounded
    // widget.
    auto unitFrame = [&] { changed |= ImGui::DragFloat2(" Dimensions", &s->mFrame.x, 0.01f, 0.0f, 1.0f); };
    // The speed is an angle in radians added once per update, which explains the very fine drag
    // step.
    auto rotation = [&]
    {
        changed |= ImGui::Checkbox(" Rotate", &s->Rotate_particles);
        if (s->Rotate_particles)
            changed |= ImGui::DragFloat(" Speed Rotation", &s->rotation_speed, 0.001f, 0.0f, 0.0f, "%.3f");
    };
    switch (s->mShape)
    {
    case SHAPE_LINE:
        changed |= ImGui::DragFloat2(" LineStart", &s->mLineStart.x, 3.0f);
        changed |= ImGui::DragFloat2(" LineEnd", &s->mLineEnd.x, 3.0f);
        break;
    case SHAPE_HELIX:
    case SHAPE_ELLIPSE:
        changed |= ImGui::Checkbox(" Fill", &s->mFillShape);
        radius();
        unitFrame();
        rotation();
        break;
    case SHAPE_RECTANGLE:
        changed |= ImGui::Checkbox(" Fill", &s->mFillShape);
        changed |= ImGui::DragFloat2(" Dimensions", &s->mFrame.x, 3.0f);
        break;
    case SHAPE_CIRCLE:
        changed |= ImGui::Checkbox(" Fill", &s->mFillShape);
        radius();
        rotation();
        break;
    case SHAPE_EXPLOSION:
        radius();
        changed |= ImGui::DragFloat2("Explosion Speed", &s->explosion_speed.x, 0.01f);
        unitFrame();
        rotation();
        break;
    default:
        break;
    }
    return changed;
}

// Edits depth, motion, size, colour and texture. Widgets that have no effect under the current
// choice are hidden, but their values are kept.
bool EditMotion(ParticleSystem* s)
{
    bool changed = false;
    ImGui::Separator();
    changed |= ImGui::DragFloat(" DeathOffset", &s->mDepthOffset, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::DragFloat(" SortingPos", &s->SortingPos, 1.0f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::Checkbox(" CopyZFromParent", &s->mUseEmitterDepth);
    if (GameObject* owner = s->GetOwner())
    {
        // Spawn adds SortingPos to the owner's y to get a particle's depth, so the circle marks
        // that height in the scene. Without an owner there is no position to mark.
        EditorDebugCircle(Vec2{owner->mPosition.x, owner->mPosition.y + s->SortingPos}, 30.0f,
                          Color{0.489f, 1.0f, 0.0f, 1.0f});
        if (s->mUseEmitterDepth)
            EditorDebugCircle(Vec2{owner->mPosition.x + owner->mSortingPos.x,
                                   owner->mPosition.y + owner->mSortingPos.y + s->mDepthOffset},
                              10.0f, Color{0.0f, 0.0f, 1.0f, 1.0f});
    }
    // Matters only together with the flag above: Spawn lets a particle follow the owner's height
    // when mUseEmitterDepth is set and this one is not.
    if (s->mUseEmitterDepth)
        changed |= ImGui::Checkbox(" DepthOnInit", &s->mbCopyDepthOnInit);

    ImGui::Separator();
    changed |= ImGui::Checkbox(" GoToDestination", &s->mbGoToDestination);
    // A particle flying to a destination ignores the velocities, because its place is computed
    // from its share of life alone; so the two groups of widgets exclude each other.
    if (s->mbGoToDestination)
    {
        changed |= ImGui::DragFloat2(" TargetPoint", &s->mDestination.x, 3.0f);
        changed |= ImGui::DragFloat(" Difusion Rate", &s->mDistorsionRate, 0.01f, 0.0f, 0.0f, "%.3f");
    }
    else
    {
        changed |= ImGui::Checkbox("Slow Down", &s->Slow_Down);
        // The two numbers are not x and y but the ends of the range from which Spawn draws one
        // horizontal velocity per particle.
        changed |= ImGui::DragFloat2(" StartVelocityX", &s->XStartVel.x, 0.1f);
        changed |= ImGui::DragFloat2(" EndVelocityX", &s->XEndtVel.x, 0.1f);
        changed |= ImGui::DragFloat2(" StartVelocityY", &s->YStartVel.x, 0.1f);
        changed |= ImGui::DragFloat2(" EndVelocityY", &s->YEndtVel.x, 0.1f);
        changed |= ImGui::Checkbox(" FollowEmitter", &s->mbFollowParent);
    }

    ImGui::Separator();
    changed |= ImGui::DragFloat2(" StartSize", &s->mScaleStart.x, 0.1f);
    changed |= ImGui::DragFloat2(" EndSize", &s->mScaleEnd.x, 0.1f);
    ImGui::Separator();
    // The widget writes four floats starting at r, so it relies on Color holding r, g, b and a
    // next to each other.
    changed |= ImGui::ColorEdit4(" StartColor", &s->mColorStart.r, EditorColorFlags());
    changed |= ImGui::ColorEdit4(" EndColor", &s->mColorEnd.r, EditorColorFlags());
    changed |= TextureCombo(" Texture", s->mParticleTexture, nullptr);
    return changed;
}
} // namespace

// Unlinks and deletes a link; the first link hands its place among the owner's components to the next.
void ParticleSystem::DeleteLink(ParticleSystem* link)
{
    if (ParticleSystem* prev = link->mPrevPartSystem)
    {
        prev->NextPartSystem = link->NextPartSystem;
        if (link->NextPartSystem != nullptr)
            link->NextPartSystem->mPrevPartSystem = prev;
        // The destructor releases whatever chain still hangs on the link, so the pointer is
        // cleared first; otherwise the links after it would go too.
        link->NextPartSystem = nullptr;
        link->Shutdown();
        delete link;
    }
    else if (GameObject* owner = link->GetOwner(); owner != nullptr && link->NextPartSystem != nullptr)
    {
        // The next link takes the first link's place among the owner's components.
        ParticleSystem* next = link->NextPartSystem;
        // A null previous pointer is what marks a first link, so next must lose its pointer to the
        // link about to be deleted.
        next->mPrevPartSystem = nullptr;
        link->NextPartSystem = nullptr;
        // Replacing in place keeps the order of the owner's components. A sole link, or a first
        // link without an owner, never gets here and is left as it is.
        std::replace(owner->mComponents.begin(), owner->mComponents.end(), static_cast<IComp*>(link),
                     static_cast<IComp*>(next));
        // Same type, same cell list: the next link keeps the place, and its single registration.
        if (Space* space = owner->GetSpace())
        {
            auto cell = space->mCells.find(Space::CellOf(owner->mPosition));
            if (cell != space->mCells.end())
                cell->second.Replace(link, next);
        }
        // The component list already names next at this point, so the owner is not left holding a
        // pointer to the deleted link.
        link->Shutdown();
        delete link;
    }
}

// Draws one link's section; true when a marked widget changed it. chainChanged: the chain was edited and
// the loop over the links must end for this frame.
bool ParticleSystem::EditLink(ParticleSystem* link, int index, bool& chainChanged)
{
    bool changed = false;
    // Links can share a name, since AddLink calls each new one "New System"; the index keeps their
    // ImGui identities apart.
    ImGui::PushID(index);
    if (ImGui::TreeNode(link->mName.c_str()))
    {
        ImGui::PushID(index + 301);
        // Typing goes straight into the buffer, while mName, which is the tree node's label, stays
        // the same until NameFromBuffer runs. A label that changed with each key would change the
        // node's identity while it is being edited.
        ImGui::InputText("", link->mNameBuffer, sizeof(link->mNameBuffer));
        // The name is saved as typed, so the whole typing is one change, counted when it ends.
        if (ImGui::IsItemDeactivatedAfterEdit())
        {
            link->NameFromBuffer();
            changed = true;
        }
        ImGui::PopID();
        if (link->mPrevPartSystem != nullptr)
        {
            ImGui::SameLine();
            if (ImGui::Button("Up"))
            {
                // The contents trade places and the pointers stay, so the link that Edit has
                // already noted as the next one remains valid.
                link->ExchangeWith(*link->mPrevPartSystem);
                changed = true;
            }
        }
        if (link->NextPartSystem != nullptr)
        {
            ImGui::SameLine();
            if (ImGui::Button("Down"))
            {
                link->ExchangeWith(*link->NextPartSystem);
                changed = true;
            }
        }

        changed |= ImGui::Checkbox(" Pause", &link->mbPause);
        // The preview and Reset act on the editor's particles only: nothing saved changes.
        ImGui::SameLine();
        if (ImGui::Checkbox(" EditorActive", &link->mbEditorActive))
            link->Reset();
        ImGui::SameLine();
        if (ImGui::Button("Reset"))
            link->Reset();
        changed |= ImGui::Checkbox(" DrawAlphaBlended", &link->mbRenderAlphaBlendend);
        changed |= ImGui::Checkbox(" EmitOutline", &link->mbEmitOutline);

        ImGui::Separator();
        // The request is edited, not maxParticles, and nothing here resizes the arrays.
        changed |=
            ImGui::DragInt(" MaxConcurrentParticles", &link->mRequestedMaxParticles, 5.0f, 0, kMaxCapacity);
        // Zero means no limit: UpdateParticles tests the total only when it is not zero.
        changed |= ImGui::DragInt(" MaxTotalParticles", &link->mMaxEmittedCount, 2.0f);
        // Counted in particles per update, without regard to the time step.
        changed |= ImGui::DragInt(" EmitRate", &link->mEmitRate, 1.0f, 0, 100);
        // Writes two floats from minLife on, so maxLife must stay declared directly after it.
        changed |= ImGui::DragFloat2(" LifeTime", &link->minLife, 0.01f);
        ImGui::Separator();
        changed |= EditShape(link);
        changed |= EditMotion(link);
        ImGui::TreePop();
    }
    else if (link->mPrevPartSystem != nullptr || link->NextPartSystem != nullptr)
    {
        // Delete is offered on a closed section and only while the chain has another link, so the
        // last link cannot be deleted from here.
        ImGui::SameLine(ImGui::GetWindowWidth() - 35.0f, -1.0f);
        ImGui::PushID("Delete");
        const bool pressed = ImGui::Button("", ImVec2(14.0f, 14.0f));
        ImGui::PopID();
        if (pressed)
        {
            changed = true;
            chainChanged = true;
            // From here on link is gone, and so is this object if it was the first link; only the
            // ImGui stack may still be touched.
            DeleteLink(link);
        }
    }
    ImGui::PopID();
    return changed;
}

bool ParticleSystem::Edit()
{
    const HeaderState header = BeginEditHeader("ParticleSystem");
    if (header == HeaderState::RemoveRequested)
        return true;
    if (header == HeaderState::Closed)
        return false;

    bool changed = false;
    if (NextPartSystem != nullptr)
    {
        if (ImGui::Button("Pause/Unpause"))
        {
            // The first link's new state is given to the whole chain, so links that were paused
            // unevenly end up alike.
            mbPause = !mbPause;
            for (ParticleSystem* link = NextPartSystem; link != nullptr; link = link->NextPartSystem)
                link->mbPause = mbPause;
            changed = true;
        }
        ImGui::SameLine();
        // The preview flag is not counted as a change, just as for the single link's checkbox.
        if (ImGui::Button("RunAll"))
            for (ParticleSystem* link = this; link != nullptr; link = link->NextPartSystem)
                link->mbEditorActive = true;
        ImGui::SameLine();
        if (ImGui::Button("ResetAll"))
            for (ParticleSystem* link = this; link != nullptr; link = link->NextPartSystem)
                link->Reset();
    }

    // A deletion of the first link deletes this very object: nothing of it is touched afterwards.
    ParticleSystem* link = this;
    ParticleSystem* last = this;
    bool chainChanged = false;
    for (int index = 0; link != nullptr; ++index)
    {
        // Read before EditLink, which may delete the link.
        ParticleSystem* next = link->NextPartSystem;
        last = link;
        changed |= EditLink(link, index, chainChanged);
        if (chainChanged)
            break;
        link = next;
    }
    if (chainChanged)
    {
        // The header opened above still has to be closed, but the button below reads mName, which
        // may no longer exist.
        EndEditHeader();
        return true;
    }

    if (ImGui::Button("AddSystem"))
    {
        last->AddLink(mName);
        changed = true;
    }
    EndEditHeader();
    return changed;
}

// Can be called on any link, as it walks to the end of the chain first. The chain owns the
// returned link.
ParticleSystem* ParticleSystem::AddLink(const std::string& savedName)
{
    ParticleSystem* last = this;
    while (last->NextPartSystem != nullptr)
        last = last->NextPartSystem;
    auto* added = new ParticleSystem();
    added->mPrevPartSystem = last;
    last->NextPartSystem = added;
    // Owner and links are set before Initialize, so it runs on a link that already has its place
    // in the chain.
    added->mOwner = mOwner;
    added->Initialize();
    // Set after Initialize, so these names are the ones that stay. The shown name and the buffer
    // differ until the buffer is edited, when NameFromBuffer copies it over.
    added->mName = "New System";
    added->SetNameBuffer(savedName);
    return added;
}
