#pragma once

#include "IComp.h"
#include "math/Color.h"

class ShaderProgram;
class Model;
class Space;
class IFieldTable;

// Base of the components that draw themselves. Slots: the fifteen of IComp, then Draw as the sixteenth.
// Concrete classes set mProgram, mModel and mbVisible in their constructors.
class renderable : public IComp
{
public:
    // Drawn by the render manager's pass over the visible cells.
    static constexpr ComponentCategory kCategory = ComponentCategory::Drawable;
    renderable() = default;
    // A copy is not registered anywhere until its own Initialize.
    renderable(const renderable& other);
    renderable& operator=(const renderable&) = delete;
    TypeNode* RegisterType() override;
    // Leaves the render manager if Shutdown did not run.
    ~renderable() override;
    // Registers with the render manager under the owner's space and raises its height.
    void Initialize() override;
    void Shutdown() override;
    // The field table's copy, then program and model.
    void CopyFrom(IComp* other) override;
    virtual void Draw() = 0;

    static TypeNode* StaticRegisterType();
    // The shared fields: a base table for drawables that save them all.
    static const IFieldTable* CommonFields();

    // Draws now, or queues a partially visible component for its space's sorted pass.
    void Submit();
    // Inspector rows of the shared fields; true when one changed.
    bool EditCommon();
    // "mbVisible", "mbEmitOutline", "mbPartiallyVisible" and "mModColor".
    void ToJsonCommon(nlohmann::json& record) const;
    void FromJsonCommon(const nlohmann::json& record);
    // Program, model, colour and the three flags.
    void CopyCommon(const renderable& source);

    ShaderProgram* mProgram = nullptr;
    Model* mModel = nullptr;
    Color mModColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool mbVisible = false;
    bool mbPartiallyVisible = false;
    bool mbEmitOutline = false;
    // The space this component registered under; it leaves by the same key even if the owner moved.
    Space* mRegisteredSpace = nullptr;
};
