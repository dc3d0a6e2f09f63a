#pragma once

#include "ISystem.h"
#include "Singleton.h"
#include "graphics/Model.h"
#include "graphics/SpriteBatch.h"
#include "math/Color.h"
#include "math/Mat4.h"
#include "math/Vec2.h"

#include <map>
#include <vector>

class CameraComp;
class GameObject;
struct FrameBuffer;
class IComp;
enum class ComponentCategory : unsigned char;
class ShaderProgram;
class Space;
class SpaceList;
class renderable;
class Shadow;
class GameObject;
struct CellRange;
struct Texture;

// Two vertices, start then end, in the layout the line batch uploads.
struct DebugLine
{
    Vertex mStart;
    Vertex mEnd;
};
static_assert(sizeof(DebugLine) == 2 * sizeof(Vertex), "the flush uploads the queue as vertices");

// The drawing system: the engine's programs, the shared meshes, the per-space registries of renderables and
// cameras, the visible sets gathered each frame from the cells around each space's camera, the sort queue
// and the debug-line queue. Main thread only; lives until the process ends.
class RenderManager : public ISystem
{
public:
    using CellVectors = std::vector<std::vector<IComp*>*>;
    using CellMap = std::map<Space*, CellVectors>;

    static constexpr unsigned kMaxDebugLines = 100000;

    RenderManager();
    ~RenderManager() override;
    static RenderManager** GetInstance() { return SingletonAddress<RenderManager>(); }
    void* InstanceAddress() override { return GetInstance(); }
    ISystem* Instance() override { return *GetInstance(); }

    // Meshes, programs and GL state; false at the first program that does not build.
    bool Initialize() override;
    // Refills the visible sets from the cells around each space's camera.
    void Update() override;
    void UpdateRenderables();
    // Deletes the six programs and the sampler (context still current).
    void DeletePrograms();

    // Registration: components remember the space they registered under and leave by it.
    void AddRenderable(Space* space, renderable* component);
    void RemoveRenderable(Space* space, renderable* component);
    void AddCamera(Space* space, CameraComp* camera);
    void RemoveCamera(Space* space, CameraComp* camera);
    // Drops every entry of a space that is going away.
    void ForgetSpace(Space* space);
    // Empties both registries and the per-frame sets (a level ends).
    void ClearRegistrations();

    // 0 normal, 1 additive, 2 multiplicative; other modes change nothing.
    void SetBlendMode(int mode);
    // Recreates the target at the window's size when that changed, then binds it.
    void BindFrameBuffer(FrameBuffer* frameBuffer);
    // Raised to y when y is greater than |mMaxHeight|.
    void RaiseMaxHeight(float y);
    // (y + sorting y) / (mMaxHeight + 10).
    float DepthOf(float y, float sortingY) const;

    static void BindModel(const Model* model);
    static void UnbindModel();
    // Makes the program current; a missing or broken program is reported once and false is returned.
    bool UseProgram(ShaderProgram* program);

    // Draw passes.
    // All spaces and the composite; returns the target that holds the level's picture (the last composited
    // space's, or the level's own when no space composites), null without a level.
    FrameBuffer* DrawSpaces(SpaceList* spaces);
    void DrawSpace(Space* space);
    void DrawCamera(const CellVectors& cells, CameraComp* camera);
    // The camera's viewport (fractions of the window) and, when it cleans, its clear.
    void ApplyCameraViewport(const CameraComp& camera);
    void SetViewMatrix(const Mat4& matrix);
    void DrawSorted(Space* space);
    // texelForTexel: the viewport has the texture's own size, so each pixel takes its texel as it is; it is
    // then sampled nearest, which software rasterisers copy far faster, for the same picture.
    void DrawScreenQuad(unsigned texture, bool texelForTexel = false);
    void DrawEditor();
    // Draws one uploaded skeleton batch over its owner's transform (scale / 200 times relativeSize, moved by
    // offset); a null texture draws with texture 0.
    void DrawMesh(GameObject* owner, Model* batch, Texture* texture, ShaderProgram* program,
                  Vec2 relativeSize, Vec2 offset);
    // Queues a partially visible component for its space's sorted pass.
    void QueueSorted(Space* space, renderable* component);
    // The last steps of a game frame: the composite into the letterbox and the debug lines. Where the
    // picture would be copied texel for texel over the whole window, the last composited space and those
    // after it draw straight into the window instead (outside the editor, whose draw order window shows the
    // spaces' framebuffers).
    void PresentGameFrame(SpaceList* spaces);
    // The last visible space with a framebuffer of its own, whose picture the composite shows; null if none.
    static Space* LastComposited(SpaceList* spaces);

    // Debug lines.
    void AddDebugLine(const Vec2& from, const Vec2& to, const Color& color);
    void DrawCircle(Vec2 center, float diameter, int segments, Color color, float fraction);
    void DrawRect(Vec2 center, Vec2 size, Color color);
    void DrawRotatedRect(Vec2 center, float angle, float width, float height, Color color);
    // Draws and empties the queue with the camera's view, or the free camera's when null; nothing (and the
    // queue stays) unless DEBUG_LINES is set or the editor runs.
    void FlushDebugLines(CameraComp* camera);
    void FlushDebugLines(const Mat4& view);

    // The visible cell vectors of a type key, appended per space into out.
    static void GatherVisible(SpaceList* spaces, const char* key, CellMap& out);
    // The same for one space over a cell range.
    static void GatherVisible(Space* space, const CellRange& range, const char* key, CellVectors& out);
    // The visible cells' lists of a category (empty ones left out), per space into out.
    static void GatherVisible(SpaceList* spaces, ComponentCategory category, CellMap& out);

    // The level's record (RenderProperties) holds these two; the manager works on it in place.
    float& mMaxHeight;
    std::map<Space*, std::vector<renderable*>> mRenderables;
    CellMap mVisibleRenderables;

    // Shadows and outlines (RenderEffects.cpp).
    float GetShadowFactor(GameObject* owner, Shadow* receiver);
    // The visible Shadow, ShadowEmitter and GetOutlined lists of every space with a camera.
    void GatherEffects(SpaceList* spaces);
    // The space's shadow pass, skipped when its shadows are off or the editor-mode flag is raised.
    void DrawShadowPass(Space* space);
    void DrawShadows(const CellVectors& shadowCells, CameraComp* camera);
    // The outlined targets lay down their depth through each camera of the space, then the sorted queue is
    // drawn; the depth test then lets equal depths pass, so the camera passes draw the targets again.
    void DrawOutlinedTargets(Space* space);
    // The targets again, with the outline program, wherever an emitter marked the stencil.
    void DrawOutlinePass(Space* space);
    // A visible Shadow of the space would draw in its shadow pass.
    bool ShadowsToDraw(Space* space) const;
    // A visible GetOutlined of the space has a target.
    bool HasOutlinedTargets(Space* space) const;
    // A target of a visible GetOutlined of the space emits outlines itself.
    bool OutlinedTargetsEmit(Space* space) const;
    CellMap mVisibleShadows;
    CellMap mVisibleShadowEmitters;
    CellMap mVisibleOutlined;
    std::map<Space*, std::vector<CameraComp*>> mCameras;
    std::map<Space*, std::vector<renderable*>> mSortQueue;
    bool mbOutlinePass = false;
    ShaderProgram* mOutlineProgram = nullptr;
    Model mQuadModel;
    Model mScreenQuadModel;
    ShaderProgram* mQuadProgram = nullptr;
    ShaderProgram* mScreenQuadProgram = nullptr;
    ShaderProgram* mTextProgram = nullptr;
    // The quad program without tint and without the test for transparent texels, for opaque sprites with a
    // white tint, drawn without blending.
    ShaderProgram* mOpaqueQuadProgram = nullptr;
    std::vector<DebugLine> mDebugLines;
    unsigned mDebugLineCount = 0;
    Model mLineModel;
    ShaderProgram* mLineProgram = nullptr;
    bool mbWireframe = false;
    unsigned mBoundFrameBuffer = 0;
    // The space that draws into the window in place of its framebuffer this frame; null: none does.
    Space* mWindowSpace = nullptr;
    // The window has colour, depth and stencil at least as deep as a space framebuffer's, so a space drawn
    // into it shows what its framebuffer would (read when the render manager is initialised).
    bool mbWindowHoldsPicture = false;
    unsigned mBlendEquation = 0;
    unsigned mBlendSrc = 0;
    unsigned mBlendDst = 0;
    int mColorEditFlags = 0;
    Color& mGeneralShadowColor;

private:
    bool mbReportedMissingProgram = false;
    // The plain sprites of a camera pass, drawn together while they share texture, program and stencil use.
    SpriteBatch mSpriteBatch;
    // Nearest sampling for texel-for-texel screen quads.
    unsigned mTexelSampler = 0;
};

// The blend equation and factors of a space blend mode ("Normal", "Add", "Mult"); false for other modes.
struct BlendFactors
{
    unsigned mEquation = 0;
    unsigned mSrc = 0;
    unsigned mDst = 0;
};
bool BlendModeFactors(int mode, BlendFactors& out);
