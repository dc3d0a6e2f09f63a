/*
 * Checks mesh batches on the CPU side, with no OpenGL context: vertex byte layout, storage growth,
 * clearing and quad building. A batch whose two maxima are zero is dynamic and fills vectors; with
 * either one set it starts on fixed storage, which doubles when a vertex or index no longer fits.
 * The tests fill a batch through its add calls or MakeQuad and then read its fields directly.
 */
#include "graphics/Model.h"
#include "graphics/FrameBuffer.h"
#include "platform/os/Assert.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>

TEST(VertexLayout, MatchesTheAttributePointers)
{
    // Three position floats, two UV floats and four colour floats make 12 + 8 + 16 = 36 bytes.
    // Padding or a reordered field would shift the data under attribute pointers set up for these
    // offsets.
    EXPECT_EQ(sizeof(Vertex), 36u);
    EXPECT_EQ(offsetof(Vertex, mPosition), 0u);
    EXPECT_EQ(offsetof(Vertex, mUV), 12u);
    EXPECT_EQ(offsetof(Vertex, mColor), 20u);
    EXPECT_EQ(sizeof(QuadVertex), 16u);
    EXPECT_EQ(offsetof(QuadVertex, mUV), 8u);
    EXPECT_EQ(Model::kInstanceStride * Model::kMaxInstances, 9437184u);
}

TEST(ModelBatch, ModeAndCapacityFollowTheMaxima)
{
    struct Case
    {
        unsigned maxVertices, maxIndices;
        Model::Mode mode;
        unsigned vertexCapacity, indexCapacity;
    };
    // One non-zero maximum is enough for a fixed batch, and each capacity is its own maximum plus
    // 20: 10 and 0 give 30 and 20.
    const Case cases[] = {
        {0, 0, Model::Mode::Dynamic, 0, 0},
        {10, 0, Model::Mode::FixedSize, 30, 20},
        {0, 7, Model::Mode::FixedSize, 20, 27},
    };
    for (const Case& c : cases)
    {
        Model model(c.maxVertices, c.maxIndices);
        EXPECT_EQ(model.mMode, c.mode) << c.maxVertices << ", " << c.maxIndices;
        EXPECT_EQ(model.mVertexCapacity, c.vertexCapacity);
        EXPECT_EQ(model.mIndexCapacity, c.indexCapacity);
        EXPECT_EQ(model.mFixedVertices.size(), c.vertexCapacity);
    }
}

TEST(ModelBatch, FixedBatchDoublesBothCapacitiesAndKeepsItsContents)
{
    Model model(10, 0);
    // The 31st vertex no longer fits in 30 slots, so vertices double to 60 and indices go from 20
    // to 40 with them.
    for (unsigned i = 0; i < 31; ++i)
        model.AddVertex({{float(i), 0, 0}, {0, 0}, {1, 1, 1, 1}});
    EXPECT_EQ(model.mVertexCapacity, 60u);
    EXPECT_EQ(model.mIndexCapacity, 40u);
    EXPECT_EQ(model.mVertexCount, 31u);
    for (unsigned i = 0; i < 31; ++i)
        EXPECT_EQ(model.VertexData()[i].mPosition.x, float(i));
    // New slots hold default vertices: white, at the origin.
    EXPECT_EQ(model.mFixedVertices[59].mColor, (Color{1, 1, 1, 1}));

    // The 41st index exceeds 40 and doubles both again, although the 31 vertices still had room in
    // their 60 slots.
    for (unsigned i = 0; i < 41; ++i)
        model.AddIndex(i);
    EXPECT_EQ(model.mIndexCapacity, 80u);
    EXPECT_EQ(model.mVertexCapacity, 120u);
    EXPECT_EQ(model.IndexData()[40], 40u);
}

TEST(ModelBatch, GrowOnADynamicBatchAssertsAndChangesNothing)
{
    // Static, so that the lambda can write to it without a capture.
    static std::string asked;
    const AssertDialogHandler previous = SetAssertDialogHandler(
        [](const char* text)
        {
            asked = text;
            return AssertAnswer::Ignore;
        });
    testing::internal::CaptureStdout();
    Model model;
    model.Grow();
    const std::string printed = testing::internal::GetCapturedStdout();
    SetAssertDialogHandler(previous);
    EXPECT_NE(printed.find("mMode == Mode::FixedSize"), std::string::npos) << printed;
    EXPECT_FALSE(asked.empty());
    EXPECT_EQ(model.mVertexCapacity, 0u);
    EXPECT_TRUE(model.mFixedVertices.empty());
}

TEST(ModelBatch, ClearKeepsMaximaAndStorage)
{
    Model dynamic;
    Model fixed(4, 6);
    // Two quads need 8 vertices and 12 indices. That raises the fixed batch's maxima from 4 and 6
    // but stays within its capacities of 24 and 26, so no growth happens.
    for (Model* model : {&dynamic, &fixed})
    {
        MakeQuad(*model, 1.0f);
        MakeQuad(*model, 1.0f);
        model->Clear();
        EXPECT_EQ(model->mVertexCount, 0u);
        EXPECT_EQ(model->mIndexCount, 0u);
        EXPECT_EQ(model->mMaxVertexCount, 8u);
        EXPECT_EQ(model->mMaxIndexCount, 12u);
        MakeQuad(*model, 1.0f);
        EXPECT_EQ(model->mMaxVertexCount, 8u); // never lowered
    }
    EXPECT_TRUE(dynamic.mVertices.size() == 4 && dynamic.mIndices.size() == 6);
    EXPECT_GE(dynamic.mVertices.capacity(), 8u);
    EXPECT_EQ(fixed.mVertexCapacity, 24u);
}

TEST(ModelBatch, MakeQuadBuildsTwoTrianglesWithUpwardUVs)
{
    Model model;
    MakeQuad(model, 0.5f);
    ASSERT_EQ(model.mVertexCount, 4u);
    const float expected[4][4] = {
        {-0.5f, 0.5f, 0, 1}, {-0.5f, -0.5f, 0, 0}, {0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        const Vertex& v = model.VertexData()[i];
        EXPECT_EQ(v.mPosition.x, expected[i][0]) << i;
        EXPECT_EQ(v.mPosition.y, expected[i][1]) << i;
        EXPECT_EQ(v.mPosition.z, 0.0f);
        EXPECT_EQ(v.mUV, Vec2(expected[i][2], expected[i][3])) << i;
        EXPECT_EQ(v.mColor, (Color{1, 1, 1, 1}));
    }
    // Both triangles share the diagonal from corner 0 to corner 2 and wind counter-clockwise.
    EXPECT_EQ(model.mIndices, (std::vector<unsigned>{0, 1, 2, 0, 2, 3}));
}

TEST(ModelBatch, InstancingQuadIsTheUnitQuad)
{
    Model model;
    model.BuildInstancingQuad();
    ASSERT_EQ(model.mQuadVertices.size(), 4u);
    EXPECT_EQ(model.mQuadVertices[0].mPosition, Vec2(-0.5f, 0.5f));
    EXPECT_EQ(model.mQuadVertices[2].mUV, Vec2(1, 0));
    EXPECT_EQ(model.mIndexCount, 6u);
    EXPECT_TRUE(model.mVertices.empty());
}

// Owners are built and destroyed without a context: none of this may reach OpenGL (GLEW is not loaded here).
TEST(GraphicsWithoutContext, BatchesAndTargetsTouchNoGL)
{
    {
        // The inner scope runs the destructor here. A call through an unloaded GLEW pointer would
        // crash, so reaching SUCCEED is the check.
        Model model(8, 8);
        MakeQuad(model, 1.0f);
    }
    FrameBuffer target;
    EXPECT_FALSE(target.IsCreated());
    target.Delete();
    FrameBuffer moved(std::move(target));
    moved.Delete();
    SUCCEED();
}
