#pragma once

#include "math/Color.h"
#include "math/Vec2.h"
#include "math/Vec3.h"

#include <cstddef>
#include <vector>

// The vertex of every non-instanced batch: attributes 0 (position), 1 (uv) and 2 (colour), 36 bytes packed.
struct Vertex
{
    Vec3 mPosition;
    Vec2 mUV;
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
};
static_assert(sizeof(Vertex) == 36, "Vertex is the GPU layout");

// The corner of the instanced unit quad: attributes 0 (position) and 1 (uv), 16 bytes.
struct QuadVertex
{
    Vec2 mPosition;
    Vec2 mUV;
};
static_assert(sizeof(QuadVertex) == 16, "QuadVertex is the GPU layout");

// A mesh batch: vertices and 32-bit indices on the CPU side and the vertex array and buffers they are
// uploaded to. Dynamic batches grow their vectors; fixed batches fill arrays sized up front from expected
// maxima and double them when full, so a per-frame refill normally never allocates.
//
// OpenGL objects are made by the first Upload or SetupInstancing (a context must then be current), so a
// batch can be built and filled without a window.
class Model
{
public:
    enum class Mode
    {
        FixedSize = 0,
        Dynamic = 1
    };
    enum class Primitive
    {
        Triangles,
        Lines
    };

    // Size of one per-instance record (ParticleInstance) and how many the instance buffer holds.
    static constexpr std::size_t kInstanceStride = 36;
    static constexpr unsigned kMaxInstances = 262144;

    // Both counts 0: dynamic. Otherwise fixed, with 20 spare vertices and indices.
    explicit Model(unsigned maxVertices = 0, unsigned maxIndices = 0);
    virtual ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void AddVertex(const Vertex& vertex);
    void AddIndex(unsigned index);
    void AddQuadIndices(unsigned i0, unsigned i1, unsigned i2, unsigned i3, unsigned i4, unsigned i5);
    // Doubles both fixed capacities, keeping what was written.
    void Grow();
    // Forgets the contents; storage, capacities and maxima stay.
    void Clear();

    // Sends the vertices and indices written since the last Clear to OpenGL.
    void Upload();
    // Appends the unit quad of instanced drawing to mQuadVertices and its six indices.
    void BuildInstancingQuad();
    // Uploads the unit quad and makes the per-instance buffer (attributes 2 to 4, divisor 1).
    void SetupInstancing();

    // Binds the vertex array, vertex buffer and index buffer; Unbind binds 0 to all three.
    void Bind() const;
    static void Unbind();
    // Draws count indices from the start of the index buffer of the bound batch.
    static void Draw(Primitive primitive, unsigned count);
    // Overwrites the front of the uploaded vertex buffer; at most what the last Upload sent is written.
    void UpdateVertices(const Vertex* vertices, unsigned count);
    // Overwrites the first count instance records; returns how many fit the instance buffer.
    unsigned UpdateInstances(const void* records, unsigned count);
    // Draws the unit quad count times with the instance buffer (after UpdateInstances).
    void DrawInstanced(unsigned count) const;

    const Vertex* VertexData() const;
    const unsigned* IndexData() const;

    Mode mMode;
    std::vector<Vertex> mVertices;
    std::vector<unsigned> mIndices;
    std::vector<Vertex> mFixedVertices;
    std::vector<unsigned> mFixedIndices;
    unsigned mVertexCapacity = 0;
    unsigned mIndexCapacity = 0;
    std::vector<QuadVertex> mQuadVertices;
    unsigned mMaxIndexCount = 0;
    unsigned mMaxVertexCount = 0;
    unsigned mIndexCount = 0;
    unsigned mVertexCount = 0;
    unsigned int mVAO = 0;
    unsigned int mVBO = 0;
    unsigned int mEBO = 0;
    unsigned int mInstanceVBO = 0;

private:
    void CreateGLObjects();

    // Vertices the vertex buffer holds since the last Upload.
    unsigned mUploadedVertices = 0;
};

// Appends a quad of half size h around the origin: corners (-h, h), (-h, -h), (h, -h), (h, h), two triangles.
void MakeQuad(Model& model, float h);
