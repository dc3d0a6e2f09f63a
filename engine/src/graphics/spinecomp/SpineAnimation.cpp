/*
 * Turns the skeleton data behind a resource handle into a posed skeleton and, at each draw, into
 * triangles. Initialize builds the skeleton and its animation state, Update advances and poses
 * them, and Draw has BuildMesh refill mModel, which goes to mDrawBatch once per run of attachments
 * sharing a page. The payload behind the handle can be replaced at run time, so Update, Draw and
 * the calls that start an animation first go through FollowReload, which compares serials.
 * Shutdown reports the batch's largest counts to SpineDataSaver, and NewBatch sizes later batches
 * of the same file from them.
 */
#include "graphics/spinecomp/SpineAnimation.h"

#include "GameClass.h"
#include "GameNames.h"
#include "GameObject.h"
#include "TimeManager.h"
#include "graphics/Model.h"
#include "graphics/RenderManager.h"
#include "graphics/ShaderProgram.h"
#include "graphics/Shadow.h"
#include "graphics/spinecomp/GaltzagorriListener.h"
#include "graphics/spinecomp/SpineDataSaver.h"
#include "platform/os/Assert.h"
#include "resourcemanager/ActualResourceManager.h"
#include "resourcemanager/SpineData.h"
#include "serializer/FieldTable.h"
#include "serializer/JsonRead.h"

#include <algorithm>
#include <imgui.h>
#include <iostream>
#include <nlohmann/json.hpp>

namespace
{
// The default mDrawBatch. One model serves every page drawn in a frame, so it is uploaded again
// right before each draw.
void DrawThroughRenderManager(SpineAnimation& animation, Texture* texture, ShaderProgram* program)
{
    animation.mModel->Upload();
    (*RenderManager::GetInstance())
        ->DrawMesh(animation.GetOwner(), animation.mModel, texture, program, animation.mRelSize,
                   animation.mOffset);
}

// The page texture of an attachment; null when its page loaded no texture or it has not arrived yet.
Texture* PageTexture(const skel::AtlasRegion* region)
{
    if (region == nullptr || region->mPage == nullptr || region->mPage->mRendererObject == nullptr)
        return nullptr;
    // The page keeps the texture's handle and not the texture, so the current payload is asked for
    // at each draw.
    return static_cast<TResource<Texture>*>(region->mPage->mRendererObject)->Get();
}

// Compares whole names and returns the first match. The pointer leads into the payload's own
// animation list, so it must be looked up again once the payload has been replaced.
const skel::Animation* FindExact(const SpineData* data, const std::string& name)
{
    if (data == nullptr || !data->skelData)
        return nullptr;
    for (const skel::Animation& animation : data->skelData->mAnimations)
        if (animation.mName == name)
            return &animation;
    return nullptr;
}

IComp* FindAnimationChange(const GameObject* owner)
{
    if (owner == nullptr)
        return nullptr;
    // The type lives on the game side: its registered node stands for it, and a type registered under it
    // is found through it.
    const TypeNode* type = TypeRegistry::Find(GameNames::kAnimationChangeType);
    if (type == nullptr)
        return nullptr;
    // The first matching component wins; null entries in the list are skipped.
    for (IComp* component : owner->mComponents)
        if (component != nullptr && TypeRegistry::IsA(component->RegisterType(), type))
            return component;
    return nullptr;
}

// Makes a batch as large as the biggest one recorded for this file. A file without a record gets a
// batch of size 0, which grows as vertices are added. The caller owns the result.
Model* NewBatch(const std::string& name)
{
    std::int32_t vertices = 0;
    std::int32_t indices = 0;
    (*SpineDataSaver::GetInstance())->GetData(name, vertices, indices);
    // Load and Raise keep the stored counts between 0 and kMaxCount, so the conversion to unsigned
    // cannot wrap.
    return new Model(static_cast<unsigned>(vertices), static_cast<unsigned>(indices));
}
} // namespace

// Needs an existing RenderManager, whose quad program becomes the default. The component starts
// invisible, and Draw returns early until mbVisible is set.
SpineAnimation::SpineAnimation() : mDrawBatch(&DrawThroughRenderManager)
{
    mProgram = (*RenderManager::GetInstance())->mQuadProgram;
    mModel = nullptr;
    mModColor = {1.0f, 1.0f, 1.0f, 1.0f};
    mbVisible = false;
    mbPartiallyVisible = false;
    mbEmitOutline = false;
}

// The skeleton, the animation state, the listener and mbBuilt are left at their defaults. With
// mbBuilt false, FollowReload does nothing on the copy until CreateSkeleton has run for it.
SpineAnimation::SpineAnimation(const SpineAnimation& other)
    : TComp(other), mRelSpeed(other.mRelSpeed), mOffset(other.mOffset), mRelSize(other.mRelSize),
      mbPause(other.mbPause), mbFlipX(other.mbFlipX), mbRotate(other.mbRotate),
      mCurrentAnimation(other.mCurrentAnimation), mbTemporary(other.mbTemporary),
      mSavedFile(other.mSavedFile), mSavedAnimation(other.mSavedAnimation),
      mTemporaryTime(other.mTemporaryTime), mSpineData(other.mSpineData), mDrawBatch(other.mDrawBatch)
{
    mModel = new Model(0, 0);
}

SpineAnimation::~SpineAnimation()
{
    // Normally Shutdown freed both; a component destroyed without it must not leak them.
    delete mListener;
    delete mModel;
}

// The handle can exist before its payload does, and a payload can lack either part. Both are
// required because CreateSkeleton makes the skeleton from skelData and the animation state from
// stateData.
SpineData* SpineAnimation::Data() const
{
    SpineData* data = mSpineData != nullptr ? mSpineData->Get() : nullptr;
    return data != nullptr && data->skelData && data->stateData ? data : nullptr;
}

std::string SpineAnimation::SpineFileName() const
{
    return mSpineData != nullptr ? mSpineData->mName : std::string();
}

Shadow* SpineAnimation::GetShadow() const
{
    return mOwner != nullptr ? mOwner->GetComponent<Shadow>() : nullptr;
}

// Sets up in a fixed order: batch, skeleton, listener, then the named animation. The listener and
// the animation need the state that CreateSkeleton makes.
void SpineAnimation::Initialize()
{
    renderable::Initialize();
    if (mSpineData == nullptr || mSpineData->Get() == nullptr)
        return;
    delete mModel;
    // This batch stays in place if the check below stops the set-up; otherwise CreateSkeleton
    // replaces it.
    mModel = NewBatch(mSpineData->mName);
    TARKEL_ASSERT(mSpineData->Get() && mSpineData->Get()->skelData && mSpineData->Get()->atlas);
    if (Data() == nullptr)
        return;
    CreateSkeleton();
    // Without a name, the animation that CreateSkeleton started keeps playing and no listener is
    // attached.
    if (mCurrentAnimation.empty())
        return;
    if (!(*GameClass::GetInstance())->mbEditorMode)
    {
        // Initialize may run more than once. CreateSkeleton has already replaced the state that
        // held the old listener, so no state points at it any more when it is deleted.
        delete mListener;
        mListener = new GaltzagorriListener(this, FindAnimationChange(mOwner));
        mAnimationState->SetListener(mListener);
    }
    // Replaces the default animation started by CreateSkeleton. If the file has no animation of
    // this name, the default one goes on.
    if (const skel::Animation* animation = FindExact(Data(), mCurrentAnimation))
        mAnimationState->SetAnimation(*animation, true);
}

// Sets neither the listener nor mCurrentAnimation's animation on the new state; callers that want
// them do so afterwards. The old mModel is deleted, so no pointer to it may be kept across this
// call.
void SpineAnimation::CreateSkeleton()
{
    mAnimationState.reset();
    mSkeleton.reset();
    // Set even when there is no data. The serial is then 0, so when a payload with serial 7
    // arrives, FollowReload sees 7 against 0 and builds the skeleton.
    mbBuilt = true;
    SpineData* data = Data();
    mBuiltSerial = data != nullptr ? data->mSerial : 0;
    if (data != nullptr)
    {
        mSkeleton = std::make_unique<skel::Skeleton>(*data->skelData);
        mAnimationState = std::make_unique<skel::AnimationState>(*data->stateData);
        // A looping default, so the skeleton moves even when no animation is named.
        if (!data->skelData->mAnimations.empty())
            mAnimationState->SetAnimation(data->skelData->mAnimations.front(), true);
        if (!data->skelData->mSkins.empty())
            mSkeleton->SetSkin(data->skelData->mSkins.front().get());
        // Gives the bones world positions at once, so a Draw that comes before the first Update
        // has a pose to show.
        mSkeleton->UpdateWorldTransform();
    }
    delete mModel;
    // Sized for the current file, which may differ from the one the old batch was made for.
    mModel = NewBatch(SpineFileName());
}

// Must run before the skeleton or the state is used, since both refer to the payload they were
// built from. While the serial is unchanged it costs one comparison.
void SpineAnimation::FollowReload()
{
    // The first build belongs to Initialize, SetSpineFile or CopyFrom; Update and Draw never start
    // one.
    if (!mbBuilt)
        return;
    const SpineData* data = Data();
    const std::uint64_t serial = data != nullptr ? data->mSerial : 0;
    if (serial == mBuiltSerial)
        return;
    // The payload is gone. mbBuilt stays true and the serial becomes 0, so the skeleton is rebuilt
    // as soon as a new payload arrives.
    if (data == nullptr)
    {
        mAnimationState.reset();
        mSkeleton.reset();
        mBuiltSerial = 0;
        return;
    }
    CreateSkeleton();
    // CreateSkeleton made a new state that does not know the listener yet.
    if (mListener != nullptr)
        mAnimationState->SetListener(mListener);
    // The animation is looked up in the new payload and starts over, looping; the playing position
    // is not carried across a reload.
    if (const skel::Animation* animation = FindExact(data, mCurrentAnimation))
        mAnimationState->SetAnimation(*animation, true);
}

// Runs the temporary-animation countdown, then advances the state and poses the skeleton for Draw.
void SpineAnimation::Update()
{
    FollowReload();
    // A pause also stops the countdown below, so a temporary animation resumes with the time it
    // had left.
    if (mbPause || !mAnimationState)
        return;
    const float dt = static_cast<float>((*TimeManager::GetInstance())->mDeltaTime);
    if (mbTemporary)
    {
        // Counts plain frame time; mRelSpeed scales the animation but not this countdown.
        mTemporaryTime -= dt;
        if (mTemporaryTime <= 0.0f)
        {
            mbTemporary = false;
            // PlayTemporary takes references and may assign mSavedFile and mSavedAnimation before
            // it reads its arguments. Passing the members themselves would replace the names to
            // return to with the temporary ones.
            const std::string file = mSavedFile;
            const std::string animation = mSavedAnimation;
            // With untilEnd false and a delay of 0, the restored animation is not temporary itself
            // and stays.
            PlayTemporary(file, animation, false, 0.0f);
            // Going back to the saved file can rebuild the skeleton, which leaves no state if that
            // file's data is incomplete.
            if (!mAnimationState)
                return;
        }
    }
    // The order matters: Update moves the time, Apply writes that time's pose into the bones, and
    // UpdateWorldTransform turns it into the world positions BuildMesh reads.
    mAnimationState->Update(dt * mRelSpeed);
    mAnimationState->Apply(*mSkeleton);
    mSkeleton->UpdateWorldTransform();
}

// Builds the mesh from the pose of the last Update and draws it, for the normal or the outline
// pass.
void SpineAnimation::Draw()
{
    FollowReload();
    if (!mbVisible || mSpineData == nullptr || !mSkeleton || mModel == nullptr)
        return;
    RenderManager& render = **RenderManager::GetInstance();
    // Kept in a member so that the flushes inside BuildMesh use the same program as the last flush
    // below.
    mDrawProgram = render.mbOutlinePass ? render.mOutlineProgram : mProgram;
    // A program that cannot be used skips the draw, while a null one is passed on to mDrawBatch.
    if (mDrawProgram != nullptr && !render.UseProgram(mDrawProgram))
        return;
    // Mirrors the whole skeleton through its root bone. This is the local scale, so it shows once
    // Update has computed the world transforms again.
    if (skel::Bone* root = mSkeleton->GetRootBone())
        root->mScaleX = mbFlipX ? -1.0f : 1.0f;
    mModel->Clear();
    // The owner's Shadow as the owner has it now, as Sprite does, so a removed one is never used.
    const float k = ShadowDarkening(mOwner, mShadowCache.Get(mOwner));
    // The shadow darkens the colour and leaves alpha alone: white with k = 0.3 becomes 0.7, 0.7,
    // 0.7 with alpha 1. This needs the program that UseProgram selected above.
    if (mDrawProgram != nullptr)
        mDrawProgram->SetColor("modColor", {mModColor.r - k, mModColor.g - k, mModColor.b - k, mModColor.a});
    Texture* current = nullptr;
    BuildMesh(current);
    // BuildMesh draws a batch only when the page changes, so the last page's triangles are still
    // waiting here. BuildMesh has left that page's texture in current.
    FlushBatch(current, mDrawProgram);
}

void SpineAnimation::FlushBatch(Texture* texture, ShaderProgram* program)
{
    mDrawBatch(*this, texture, program);
}

// Appends one corner of a triangle. Corners are not shared, so a quad takes six vertices and not
// four.
void SpineAnimation::AddVertex(float x, float y, float u, float v, const skel::Color& color)
{
    Vertex vertex;
    vertex.mPosition = {x, y, 0.0f};
    // Atlas images are stored top-down, textures are uploaded flipped.
    vertex.mUV = {u, 1.0f - v};
    vertex.mColor = {color.mR, color.mG, color.mB, color.mA};
    // Each vertex gets exactly one index, so the index count is also the number of the next
    // vertex: after one quad it is 6, and the next corner is vertex 6. Adding vertices without an
    // index would break this.
    const unsigned index = mModel->mIndexCount;
    mModel->AddVertex(vertex);
    mModel->AddIndex(index);
}

// Walks the slots in draw order, which must be kept for overlaps to come out right, so attachments
// are not grouped by page. Pages A, A, B, A give three draws, the last of them made by Draw.
void SpineAnimation::BuildMesh(Texture*& current)
{
    // Splits the corners 0 to 3 into two triangles that share the diagonal from 0 to 2.
    static constexpr unsigned short kQuadTriangles[6] = {0, 1, 2, 0, 2, 3};
    skel::SkeletonClipping& clipper = mClipper;
    const skel::Color& skeletonColor = mSkeleton->mColor;
    // Must be called before an attachment adds its first vertex, or those vertices would be drawn
    // with the previous page.
    auto changeTexture = [&](Texture* texture)
    {
        if (texture == current)
            return;
        // An empty batch has nothing to show with the old page.
        if (mModel->mIndexCount > 0)
        {
            FlushBatch(current, mDrawProgram);
            mModel->Clear();
        }
        current = texture;
    };

    const std::size_t slotCount = mSkeleton->mSlots.size();
    for (std::size_t i = 0; i < slotCount && i < mSkeleton->mDrawOrder.size(); ++i)
    {
        const skel::Slot* slot = mSkeleton->mDrawOrder[i];
        if (slot == nullptr)
            continue;
        const skel::Attachment* attachment = slot->mAttachment;
        if (attachment == nullptr)
        {
            // An empty slot can still be the one where a clip ends, so the clipper has to hear of
            // it.
            clipper.ClipEnd(*slot);
            continue;
        }
        // Skeleton and slot tints multiply: 0.5 and 0.5 give 0.25. The component's own mModColor
        // is not included here; Draw hands it to the program.
        const skel::Color color{skeletonColor.mR * slot->mColor.mR, skeletonColor.mG * slot->mColor.mG,
                                skeletonColor.mB * slot->mColor.mB, skeletonColor.mA * slot->mColor.mA};
        switch (attachment->mType)
        {
        case skel::AttachmentType::Region:
        {
            const auto& region = static_cast<const skel::RegionAttachment&>(*attachment);
            changeTexture(PageTexture(region.mRegion));
            // Four corners as x, y pairs, hence the stride of 2.
            float world[8];
            region.ComputeWorldVertices(*slot->mBone, world, 2);
            if (clipper.IsClipping())
            {
                // Clipping can cut the quad into a different number of triangles with new corners,
                // so positions, UVs and indices are all taken from the clipper.
                clipper.ClipTriangles(world, kQuadTriangles, 6, region.mUVs, 2);
                const auto& vertices = clipper.GetClippedVertices();
                const auto& uvs = clipper.GetClippedUVs();
                // Index t addresses the pair at 2t and 2t + 1: corner 3 is found at 6 and 7.
                for (unsigned short t : clipper.GetClippedTriangles())
                    AddVertex(vertices[2 * t], vertices[2 * t + 1], uvs[2 * t], uvs[2 * t + 1], color);
            }
            else
            {
                for (unsigned short t : kQuadTriangles)
                    AddVertex(world[2 * t], world[2 * t + 1], region.mUVs[2 * t], region.mUVs[2 * t + 1],
                              color);
            }
            break;
        }
        case skel::AttachmentType::Mesh:
        {
            const auto& mesh = static_cast<const skel::MeshAttachment&>(*attachment);
            changeTexture(PageTexture(mesh.mRegion));
            // The buffer only grows, to the largest mesh met so far, which spares an allocation
            // per frame. Values beyond this mesh's length are left over from others and are not
            // read.
            if (mWorldVertices.size() < static_cast<std::size_t>(mesh.mWorldVerticesLength))
                mWorldVertices.resize(mesh.mWorldVerticesLength);
            mesh.ComputeWorldVertices(*slot, mWorldVertices.data(), 2);
            for (unsigned short t : mesh.mTriangles)
            {
                // The reader checked the triangle indices against the vertex count.
                AddVertex(mWorldVertices[2 * t], mWorldVertices[2 * t + 1], mesh.mUVs[2 * t],
                          mesh.mUVs[2 * t + 1], color);
            }
            break;
        }
        case skel::AttachmentType::Clipping:
            // One clip is active at a time; a clipping attachment met while another is active is
            // ignored.
            if (!clipper.IsClipping())
                clipper.ClipStart(*slot, static_cast<const skel::ClippingAttachment&>(*attachment));
            break;
        }
        // Reports each handled slot after its attachment is done, so the slot that ends a clip is
        // itself still clipped.
        clipper.ClipEnd(*slot);
    }
    // The clipper is a member, so a clip whose end slot was never reached would otherwise carry
    // over into the next frame.
    clipper.ClipEnd();
}

// Frees the batch and the listener and clears both pointers, so the destructor does not free them
// again and Draw returns early.
void SpineAnimation::Shutdown()
{
    if (mModel != nullptr)
    {
        // The counts live in the model, so they must be reported before it is deleted. Without a
        // file there is no name to store them under.
        if (mSpineData != nullptr)
            (*SpineDataSaver::GetInstance())
                ->Raise(mSpineData->mName, mModel->mMaxVertexCount, mModel->mMaxIndexCount);
        mModel->Clear();
        delete mModel;
        mModel = nullptr;
    }
    // The state outlives the listener here, so it has to let go of it before the delete.
    if (mAnimationState)
        mAnimationState->SetListener(nullptr);
    delete mListener;
    mListener = nullptr;
    renderable::Shutdown();
}

void SpineAnimation::SetAnimation(bool loop, const std::string& name)
{
    FollowReload();
    if (!mAnimationState)
        return;
    const skel::Animation* animation = FindExact(Data(), name);
    if (animation == nullptr)
        return;
    mAnimationState->SetAnimation(*animation, loop);
    // Stored only after the animation was found, so the name can be played again after a reload.
    // The loop choice is not stored.
    mCurrentAnimation = name;
}

void SpineAnimation::ChangeAnimation(const std::string& name)
{
    if (name.empty())
    {
        std::cerr << "No animation specified" << std::endl;
        return;
    }
    if (Data() == nullptr)
    {
        std::cerr << "No Spine Data" << std::endl;
        return;
    }
    const skel::Animation* animation = FindExact(Data(), name);
    if (animation == nullptr)
    {
        std::cerr << "Animation Not Found" << std::endl;
        return;
    }
    // Set before FollowReload, so a rebuild in there already starts the new animation and not the
    // old one.
    mCurrentAnimation = name;
    FollowReload();
    // Before anything is built there is no state. The name alone is kept, and Initialize plays it.
    if (mAnimationState)
        mAnimationState->SetAnimation(*animation, true);
}

void SpineAnimation::SetSpineFile(const std::string& name)
{
    if (name.empty())
    {
        std::cerr << "No file specified" << std::endl;
        return;
    }
    // Choosing the current file again neither rebuilds the skeleton nor restarts its animation.
    if (name == SpineFileName())
        return;
    TResource<SpineData>* handle = (*ActualResourceManager::GetInstance())->GetResource<SpineData>(name);
    if (handle->Get() == nullptr || !handle->Get()->skelData)
    {
        std::cerr << "SpineAnimFile not found" << std::endl;
        return;
    }
    // Assigned only after the checks, so a failed switch leaves the old file and its skeleton in
    // use.
    mSpineData = handle;
    // The new file's first animation plays until the caller picks one; mCurrentAnimation still
    // holds the old name.
    CreateSkeleton();
    mModel->Clear();
}

// Remembers what is playing, switches, and sets the countdown that Update runs down before it
// switches back.
void SpineAnimation::PlayTemporary(const std::string& file, const std::string& animation, bool untilEnd,
                                   float delay)
{
    mbTemporary = true;
    // When the requested animation is already current there is nothing new to save, and the names
    // saved earlier stay.
    if (animation != mCurrentAnimation || file != SpineFileName())
    {
        mSavedFile = SpineFileName();
        mSavedAnimation = mCurrentAnimation;
        SetSpineFile(file);
    }
    ChangeAnimation(animation);
    if (untilEnd && mAnimationState)
    {
        // Here the delay is ignored: an animation ending at 1.5 gives a countdown of 1.5. Without
        // an entry it is 0, and the next unpaused Update returns to the saved animation.
        const skel::TrackEntry* entry = mAnimationState->GetCurrent();
        mTemporaryTime = entry != nullptr ? entry->mAnimationEnd : 0.0f;
    }
    else if (delay == 0.0f)
        mbTemporary = false;
    else
        mTemporaryTime = delay;
}

namespace
{
// The skeleton file is a resource named by "mAnimName"; a record without the key (or a null value) has none.
void ReadSpineFile(SpineAnimation& animation, const nlohmann::json& record)
{
    // Sets just the handle; no skeleton is built here. A value that is neither null nor a string
    // makes get throw.
    const nlohmann::json& value = Member(record, "mAnimName");
    animation.mSpineData = nullptr;
    if (value.is_null())
        return;
    const std::string name = value.get<std::string>();
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    animation.mSpineData = resources.GetResource<SpineData>(name);
    resources.MarkReferenced(name);
}

void WriteSpineFile(const SpineAnimation& animation, nlohmann::json& record)
{
    // Without a file the key is left out, which ReadSpineFile reads back as no file.
    if (animation.mSpineData != nullptr)
        record["mAnimName"] = animation.mSpineData->mName;
}

void CopySpineFile(SpineAnimation& to, const SpineAnimation& from)
{
    // The handle is shared between the two components. CopyFrom notices the change and rebuilds
    // the skeleton.
    to.mSpineData = from.mSpineData;
}

bool SameSpineFile(const SpineAnimation& a, const SpineAnimation& b)
{
    return a.SpineFileName() == b.SpineFileName();
}

bool EditSpineFile(SpineAnimation& animation)
{
    // The combo edits a copy, because SetSpineFile compares the new name with the current one and
    // would otherwise see no change.
    std::string file = animation.SpineFileName();
    if (!animation.SpineFileCombo(file))
        return false;
    animation.SetSpineFile(file);
    return true;
}

bool EditCurrentAnimation(SpineAnimation& animation)
{
    // The combo has already written the choice into mCurrentAnimation, so what remains is to play
    // it.
    if (!SpineAnimation::AnimationCombo(animation.SpineFileName(), animation.mCurrentAnimation))
        return false;
    if (animation.mAnimationState)
        if (const skel::Animation* chosen = FindExact(animation.Data(), animation.mCurrentAnimation))
            animation.mAnimationState->SetAnimation(*chosen, true);
    return true;
}
} // namespace

// The table is built on the first call and shared by all instances; it holds member pointers, not
// values.
const IFieldTable* SpineAnimation::GetFieldTable() const
{
    using F = Field<SpineAnimation>;
    // The file comes before the animation: a copy plays the animation from the file it took. The shared
    // renderable rows close the inspector, after the skeleton's own.
    static const FieldTable<SpineAnimation> table{
        renderable::CommonFields(),
        {
            F::Custom("mAnimName", &ReadSpineFile, &WriteSpineFile, &CopySpineFile, &SameSpineFile,
                      &EditSpineFile),
            F("mCurrentAnimation", &SpineAnimation::mCurrentAnimation).EditWith(&EditCurrentAnimation),
            F("mOffset", &SpineAnimation::mOffset).Optional().Label(" Offset"),
            F("mRelSize", &SpineAnimation::mRelSize).Label(" Relative Size").Drag(0.03f, 0.0f, 20.0f),
            F("mRelSpeed", &SpineAnimation::mRelSpeed).Label(" Relative Speed").Drag(0.015f, 0.0f, 20.0f),
            F("mbPause", &SpineAnimation::mbPause),
            F("mbFlipX", &SpineAnimation::mbFlipX).Optional(),
            F("mbRotate", &SpineAnimation::mbRotate).Optional().Label(" Rotate "),
        },
        BaseRows::Last};
    return &table;
}

void SpineAnimation::CopyFrom(IComp* other)
{
    // Null for a component of another type as well as for a null argument; both leave this one
    // untouched.
    auto* source = dynamic_cast<SpineAnimation*>(other);
    if (source == nullptr || source == this)
        return;
    // Remembered because the table copy below overwrites mSpineData, and a rebuild is needed only
    // when the file changed.
    TResource<SpineData>* previous = mSpineData;
    // The table's fields only: the batch model stays this component's own.
    IComp::CopyFrom(other);
    mProgram = source->mProgram;
    if (mSpineData != previous)
        CreateSkeleton();
    if (mModel != nullptr)
        mModel->Clear();
    // Done even when the file stayed the same, since the copied animation name may differ.
    if (mAnimationState)
        if (const skel::Animation* animation = FindExact(Data(), mCurrentAnimation))
            mAnimationState->SetAnimation(*animation, true);
}

// The name goes in as the current choice and is written only when an entry is picked. An empty one
// falls back to this component's file, then to the first listed.
bool SpineAnimation::SpineFileCombo(std::string& name)
{
    ActualResourceManager& resources = **ActualResourceManager::GetInstance();
    const std::vector<std::string>& names = resources.mNames[ActualResourceManager::KIND_ANIM];
    std::string current = name;
    if (current.empty())
        current = mSpineData != nullptr ? mSpineData->mName : (names.empty() ? std::string() : names.front());
    // A file that is not in the list shows as dashes instead of a name that cannot be picked.
    const bool listed = std::find(names.begin(), names.end(), current) != names.end();
    bool picked = false;
    if (ImGui::BeginCombo(" Spine File", listed ? current.c_str() : "-------"))
    {
        for (const std::string& entry : names)
        {
            if (ImGui::Selectable(entry.c_str(), entry == current))
            {
                name = entry;
                picked = true;
                ImGui::CloseCurrentPopup();
            }
        }
        ImGui::EndCombo();
    }
    return picked;
}

// Lists the animations of the given file, which need not belong to any component. While that file
// is not loaded, nothing is drawn and false is returned.
bool SpineAnimation::AnimationCombo(const std::string& file, std::string& animation)
{
    const SpineData* data = (*ActualResourceManager::GetInstance())->GetResource<SpineData>(file)->Get();
    if (data == nullptr || !data->skelData)
        return false;
    bool picked = false;
    if (ImGui::BeginCombo(" Animation", animation.c_str()))
    {
        for (const skel::Animation& entry : data->skelData->mAnimations)
        {
            const bool selected = entry.mName == animation;
            if (ImGui::Selectable(entry.mName.c_str(), selected))
            {
                animation = entry.mName;
                picked = true;
            }
            if (selected)
                ImGui::SetItemDefaultFocus();
        }
        ImGui::EndCombo();
    }
    return picked;
}

bool SpineAnimation::Edit()
{
    return EditFields("Animation");
}
