#pragma once

#include "ComponentCache.h"
#include "graphics/renderable.h"
#include "math/Vec2.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonClipping.h"
#include "resourcemanager/TResource.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GaltzagorriListener;
class Shadow;
struct SpineData;
struct Texture;

// A skeletal animation drawn from skeleton data: the skeleton and its animation state are built from the
// data handle, advanced with the frame time, and every frame the visible attachments become a triangle list
// in the component's own batch, drawn once per run of attachments on the same atlas page.
class SpineAnimation : public TComp<SpineAnimation, renderable>
{
public:
    // Draws the batch as it stands with one texture (null: texture 0). The render manager's mesh draw unless
    // replaced (tests count batches through it).
    using BatchDrawer = void (*)(SpineAnimation& animation, Texture* texture, ShaderProgram* program);

    SpineAnimation();
    // A copy shares no runtime object: it gets an empty growing batch and builds the rest in Initialize.
    SpineAnimation(const SpineAnimation& other);
    ~SpineAnimation() override;

    void Initialize() override;
    void Update() override;
    void Shutdown() override;
    bool Edit() override;
    const IFieldTable* GetFieldTable() const override;
    // The table's fields; a new file rebuilds the skeleton, and the copied animation plays when the file
    // has it.
    void CopyFrom(IComp* other) override;
    void Draw() override;

    // Plays the animation of exactly that name on track 0; an unknown name changes nothing, silently.
    void SetAnimation(bool loop, const std::string& name);
    // Like SetAnimation (looping), reporting an empty or unknown name on stderr.
    void ChangeAnimation(const std::string& name);
    // Switches to another loaded skeleton file; reports an empty or unloaded name.
    void SetSpineFile(const std::string& name);
    // Plays an animation, maybe of another file, and returns to the current one after its duration (until
    // end) or after delay seconds; a delay of 0 keeps the new animation.
    void PlayTemporary(const std::string& file, const std::string& animation, bool untilEnd, float delay);
    // Rebuilds skeleton, animation state and batch from the data handle.
    void CreateSkeleton();
    // Fills the batch from the skeleton's draw order, drawing it whenever the atlas page changes.
    void BuildMesh(Texture*& current);

    // Inspector combos, also used by other components' inspectors; true when a choice was made.
    bool SpineFileCombo(std::string& name);
    static bool AnimationCombo(const std::string& file, std::string& animation);

    // The skeleton data when it is complete enough to build from, else null.
    SpineData* Data() const;
    std::string SpineFileName() const;
    // The owner's Shadow, looked up at each use.
    Shadow* GetShadow() const;

    float mRelSpeed = 1.0f;
    std::unique_ptr<skel::Skeleton> mSkeleton;
    std::unique_ptr<skel::AnimationState> mAnimationState;
    Vec2 mOffset{0.0f, 0.0f};
    Vec2 mRelSize{1.0f, 1.0f};
    bool mbPause = false;
    bool mbFlipX = false;
    bool mbRotate = true;
    GaltzagorriListener* mListener = nullptr;
    std::string mCurrentAnimation;
    bool mbTemporary = false;
    std::string mSavedFile;
    std::string mSavedAnimation;
    float mTemporaryTime = 0.0f;
    TResource<SpineData>* mSpineData = nullptr;

    BatchDrawer mDrawBatch;

private:
    // Rebuilds from the handle's current payload when a reload replaced it, or drops the skeleton when the
    // payload went away, so nothing keeps using freed skeleton data.
    void FollowReload();
    void FlushBatch(Texture* texture, ShaderProgram* program);
    void AddVertex(float x, float y, float u, float v, const skel::Color& color);

    // Payload the skeleton was built from (0: none); only set once something was built.
    std::uint64_t mBuiltSerial = 0;
    bool mbBuilt = false;
    ShaderProgram* mDrawProgram = nullptr;
    skel::SkeletonClipping mClipper;
    std::vector<float> mWorldVertices;
    ComponentCache<Shadow> mShadowCache;
};
