/*
 * Collects vertices and indices in CPU arrays, copies them to OpenGL buffers and draws them. An
 * ordinary batch is filled through AddVertex and AddIndex, sent by Upload, then drawn with Bind
 * and Draw. An instanced batch goes through BuildInstancingQuad, SetupInstancing, UpdateInstances
 * and DrawInstanced, in that order. Both modes share mVertexCount and mIndexCount, which say how
 * much of the arrays is valid and set the upload sizes.
 */
#include "Model.h"

#include "GLCheck.h"
#include "platform/os/Assert.h"

#include <GL/glew.h>
#include <algorithm>

// One non-zero maximum is enough for a fixed batch: (100, 0) gives capacities of 120 vertices and
// 20 indices. The spare 20 also keeps either capacity from starting at zero, which doubling in
// Grow could not enlarge.
Model::Model(unsigned maxVertices, unsigned maxIndices)
    : mMode(maxVertices == 0 && maxIndices == 0 ? Mode::Dynamic : Mode::FixedSize)
{
    if (mMode == Mode::FixedSize)
    {
        mVertexCapacity = maxVertices + 20;
        mIndexCapacity = maxIndices + 20;
        mFixedVertices.assign(mVertexCapacity, Vertex{});
        mFixedIndices.assign(mIndexCapacity, 0u);
    }
}

Model::~Model()
{
    Clear();
    // Names are only non-zero once GL was loaded and used, so a headless batch never calls into GL.
    if (mVBO != 0)
        glDeleteBuffers(1, &mVBO);
    if (mEBO != 0)
        glDeleteBuffers(1, &mEBO);
    if (mInstanceVBO != 0)
        glDeleteBuffers(1, &mInstanceVBO);
    if (mVAO != 0)
        glDeleteVertexArrays(1, &mVAO);
}

// The count advances in both modes, so in a dynamic batch it matches the vector's size as long as
// vertices are added through here.
void Model::AddVertex(const Vertex& vertex)
{
    if (mMode == Mode::Dynamic)
        mVertices.push_back(vertex);
    else
    {
        if (mVertexCount == mVertexCapacity)
            Grow();
        mFixedVertices[mVertexCount] = vertex;
    }
    ++mVertexCount;
    // Clear leaves this maximum alone, so it records the fullest the batch has been over its
    // lifetime.
    mMaxVertexCount = std::max(mMaxVertexCount, mVertexCount);
}

void Model::AddIndex(unsigned index)
{
    if (mMode == Mode::Dynamic)
        mIndices.push_back(index);
    else
    {
        if (mIndexCount == mIndexCapacity)
            Grow();
        mFixedIndices[mIndexCount] = index;
    }
    ++mIndexCount;
    mMaxIndexCount = std::max(mMaxIndexCount, mIndexCount);
}

void Model::AddQuadIndices(unsigned i0, unsigned i1, unsigned i2, unsigned i3, unsigned i4, unsigned i5)
{
    AddIndex(i0);
    AddIndex(i1);
    AddIndex(i2);
    AddIndex(i3);
    AddIndex(i4);
    AddIndex(i5);
}

// Either array running full doubles both: capacities 120 and 20 become 240 and 40. The resize may
// move the storage, so pointers taken earlier from VertexData or IndexData must not be kept across
// it.
void Model::Grow()
{
    TARKEL_ASSERT(mMode == Mode::FixedSize);
    // Ignored: a dynamic batch grows its vectors by itself.
    if (mMode != Mode::FixedSize)
        return;
    mVertexCapacity *= 2;
    mIndexCapacity *= 2;
    mFixedVertices.resize(mVertexCapacity, Vertex{});
    mFixedIndices.resize(mIndexCapacity, 0u);
}

void Model::Clear()
{
    // clear() keeps the vectors' storage, so refilling allocates nothing.
    mVertices.clear();
    mIndices.clear();
    // The fixed arrays keep their old elements; zeroing the counts is what makes them invalid and
    // lets the next fill overwrite them.
    mIndexCount = 0;
    mVertexCount = 0;
}

const Vertex* Model::VertexData() const
{
    return mMode == Mode::Dynamic ? mVertices.data() : mFixedVertices.data();
}

const unsigned* Model::IndexData() const
{
    return mMode == Mode::Dynamic ? mIndices.data() : mFixedIndices.data();
}

// Each name is generated only while it is zero, so repeated uploads reuse the same objects.
void Model::CreateGLObjects()
{
    if (mVAO == 0)
        glGenVertexArrays(1, &mVAO);
    if (mVBO == 0)
        glGenBuffers(1, &mVBO);
    if (mEBO == 0)
        glGenBuffers(1, &mEBO);
}

void Model::Upload()
{
    CheckGLError(__FILE__, __LINE__);
    CreateGLObjects();
    // The vertex array comes first because it records the index buffer binding and the attribute
    // layout set below.
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    // The size comes from the count, not the vector, because a fixed array is normally longer than
    // its filled part.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mVertexCount * sizeof(Vertex)), VertexData(),
                 GL_STATIC_DRAW);
    // UpdateVertices clamps to this figure, which stays valid when Clear resets mVertexCount.
    mUploadedVertices = mVertexCount;
    CheckGLError(__FILE__, __LINE__);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndexCount * sizeof(unsigned)),
                 IndexData(), GL_STATIC_DRAW);
    CheckGLError(__FILE__, __LINE__);

    const GLsizei stride = sizeof(Vertex);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, mPosition)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mUV)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, mColor)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    CheckGLError(__FILE__, __LINE__);

    // The vertex array is released before the index buffer; unbinding the index buffer first would
    // remove it from the vertex array.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    CheckGLError(__FILE__, __LINE__);
}

// The corners go into mQuadVertices, so mVertexCount does not change. The indices count from 0 and
// therefore always name the first four corners.
void Model::BuildInstancingQuad()
{
    mQuadVertices.push_back({{-0.5f, 0.5f}, {0.0f, 1.0f}});
    mQuadVertices.push_back({{-0.5f, -0.5f}, {0.0f, 0.0f}});
    mQuadVertices.push_back({{0.5f, -0.5f}, {1.0f, 0.0f}});
    mQuadVertices.push_back({{0.5f, 0.5f}, {1.0f, 1.0f}});
    AddQuadIndices(0, 1, 2, 0, 2, 3);
}

// Needs BuildInstancingQuad to have run, as the corners and indices are uploaded here as they
// stand.
void Model::SetupInstancing()
{
    CreateGLObjects();
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mQuadVertices.size() * sizeof(QuadVertex)),
                 mQuadVertices.data(), GL_STATIC_DRAW);
    CheckGLError(__FILE__, __LINE__);

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mIndexCount * sizeof(unsigned)),
                 IndexData(), GL_STATIC_DRAW);
    CheckGLError(__FILE__, __LINE__);

    const GLsizei quadStride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, quadStride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, mPosition)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, quadStride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, mUV)));
    CheckGLError(__FILE__, __LINE__);

    if (mInstanceVBO == 0)
        glGenBuffers(1, &mInstanceVBO);
    // An attribute pointer captures the buffer bound when it is set, so the instance buffer must
    // be bound before the loop below.
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceVBO);
    // Reserves 262144 * 36 = 9437184 bytes without filling them; UpdateInstances writes the
    // contents later.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxInstances * kInstanceStride), nullptr,
                 GL_STATIC_DRAW);

    // Per instance: position and depth, scale, colour.
    const GLsizei stride = static_cast<GLsizei>(kInstanceStride);
    const GLint sizes[3] = {3, 2, 4};
    // Byte offsets follow from the float counts: 3 floats end at 12, 2 more at 20, and 4 more at
    // 36, the stride.
    const std::size_t offsets[3] = {0, 12, 20};
    for (GLuint i = 0; i < 3; ++i)
    {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsets[i]));
        // Divisor 1 advances the attribute once per instance, while attributes 0 and 1 still
        // advance per corner.
        glVertexAttribDivisor(2 + i, 1);
    }
    CheckGLError(__FILE__, __LINE__);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Model::Bind() const
{
    glBindVertexArray(mVAO);
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mEBO);
}

void Model::Unbind()
{
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The count is of indices, not primitives: one quad takes 6. The null pointer means byte offset 0
// in the bound index buffer.
void Model::Draw(Primitive primitive, unsigned count)
{
    glDrawElements(primitive == Primitive::Lines ? GL_LINES : GL_TRIANGLES, static_cast<GLsizei>(count),
                   GL_UNSIGNED_INT, nullptr);
}

void Model::UpdateVertices(const Vertex* vertices, unsigned count)
{
    // A partial update cannot enlarge the buffer: after an Upload of 4 vertices, a count of 10
    // writes 4.
    count = std::min(count, mUploadedVertices);
    if (count == 0 || mVBO == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, mVBO);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(Vertex)), vertices);
}

unsigned Model::UpdateInstances(const void* records, unsigned count)
{
    // The buffer was sized once; writing past it would corrupt GL memory.
    count = std::min(count, kMaxInstances);
    if (count == 0 || mInstanceVBO == 0)
        return 0;
    glBindBuffer(GL_ARRAY_BUFFER, mInstanceVBO);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * kInstanceStride), records);
    return count;
}

// Applies the same limit as UpdateInstances and leaves the batch bound. The index count is read at
// the call, so a Clear after setup would leave nothing to draw.
void Model::DrawInstanced(unsigned count) const
{
    if (count == 0)
        return;
    Bind();
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mIndexCount), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(std::min(count, kMaxInstances)));
}

void MakeQuad(Model& model, float h)
{
    // Taken before the corners are added, so quads can share a batch: with 4 vertices present, the
    // indices become 4, 5, 6, 4, 6, 7.
    const unsigned base = model.mVertexCount;
    model.AddVertex({{-h, h, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    model.AddVertex({{-h, -h, 0.0f}, {0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    model.AddVertex({{h, -h, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    model.AddVertex({{h, h, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}});
    model.AddQuadIndices(base + 0, base + 1, base + 2, base + 0, base + 2, base + 3);
}
