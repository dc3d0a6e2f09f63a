// The inspectors of the body and the collider, driven through Dear ImGui without a renderer.

#include "EditorFlags.h"
#include "PhysicsFixture.h"

#include <imgui.h>

namespace
{
struct PhysicsInspectorTest : PhysicsWorld
{
    void SetUp() override
    {
        PhysicsWorld::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override
    {
        ImGui::DestroyContext();
        ColliderHandleMode = false;
        PhysicsWorld::TearDown();
    }

    // One frame with the header open; ImGui checks its ID and tree stacks at the end of the frame.
    bool Frame(IComp& component)
    {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("Game Object");
        ImGui::SetNextItemOpen(true);
        const bool changed = component.Edit();
        ImGui::End();
        ImGui::Render();
        return changed;
    }
};
} // namespace

TEST_F(PhysicsInspectorTest, OpenHeadersDrawWithoutReportingAChange)
{
    GameObject& object = Add({.mbBody = true});
    EXPECT_FALSE(Frame(Body(object)));
    EXPECT_FALSE(Frame(Collider(object)));
    // With the handle mode on for another collider, this one's inspector leaves the mode alone.
    GameObject& other = Add({.mPosition = {500.0f, 0.0f}});
    ColliderHandleMode = true;
    EXPECT_FALSE(Frame(Collider(other)));
    EXPECT_TRUE(ColliderHandleMode);
}
