// Surface: the counted triangle mesh that the readers fill, the box tree indexes and the renderer draws.
#pragma once

#include <atomic>
#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/RefCounted.h"
#include "geometry/SurfacePart.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

class RefAPI;

// Face flag bits. The edge bits of one face edge: feature (drawn always) and view (silhouette or open
// border at the last view update), a-b, b-c and c-a in that order.
enum SurfaceFaceFlag : uint32_t {
    kFaceFeatureAB = 0x1,
    kFaceFeatureBC = 0x2,
    kFaceFeatureCA = 0x4,
    kFaceViewAB = 0x8,
    kFaceViewBC = 0x10,
    kFaceViewCA = 0x20,
    kFaceCulled = 0x40,
    kFaceEdgeReversed = 0x80,  // a marked edge is stored with its vertices from higher to lower
    kFaceNoContact = 0x100,
    // What a view update keeps: the feature edges and the no-contact mark.
    kFaceViewIndependent = kFaceFeatureAB | kFaceFeatureBC | kFaceFeatureCA | kFaceNoContact,
};

// What Surface::Update computes; they always run in the order face normals, vertex normals, edges, view.
enum SurfaceUpdateFlag : unsigned {
    kUpdateEdges = 0x1,
    kUpdateView = 0x2,
    kUpdateVertexNormals = 0x4,
    kUpdateFaceNormals = 0x8,
    kUpdateNormals = kUpdateVertexNormals | kUpdateFaceNormals,
    kUpdateAll = 0xF,
};

struct SurfaceVertex {
    Vector3 position;
    Vector3 normal;

    SurfaceVertex() = default;
    explicit SurfaceVertex(const Vector3& position_) : position(position_) {}
};

// A triangle a, b, c, counter-clockwise seen from the side its normal points to.
struct SurfaceFace {
    int32_t a = 0, b = 0, c = 0;
    uint32_t flags = 0;
    int32_t key = 0;  // draw key: the renderer draws the faces of a part whose key it was asked for
    Vector3 normal;
    double friction = kSurfaceUnset;  // replaces the body's friction in contacts when 0 or more

    SurfaceFace() = default;
    SurfaceFace(int a_, int b_, int c_, uint32_t flags_, int key_)
        : a(a_), b(b_), c(c_), flags(flags_), key(key_) {}

    int Corner(int k) const { return k == 0 ? a : (k == 1 ? b : c); }
    int& Corner(int k) { return k == 0 ? a : (k == 1 ? b : c); }

    // The renderer rewrites the view bits of a drawn surface on the host's thread while the evaluation
    // worker reads the no-contact bit of the same word; both go through these relaxed atomic accesses.
    uint32_t LoadFlags() const {
        return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(flags)).load(kOrder);
    }
    void StoreFlags(uint32_t value) { std::atomic_ref<uint32_t>(flags).store(value, kOrder); }
    bool IsNoContact() const { return (LoadFlags() & kFaceNoContact) != 0; }

private:
    static constexpr std::memory_order kOrder = std::memory_order_relaxed;
};

// One texture triangle: indices into the texture coordinates for the corners of the face of equal index.
struct SurfaceUVFace {
    int32_t a = 0, b = 0, c = 0;

    SurfaceUVFace() = default;
    SurfaceUVFace(int a_, int b_, int c_) : a(a_), b(b_), c(c_) {}
};

// One face edge in the edge list. `bits` holds the face's feature bit of this edge, which edge of the face
// it is (kFaceViewAB, kFaceViewBC or kFaceViewCA) and kFaceEdgeReversed when the face lists the vertices
// from higher to lower, so OR-ing it into the face flags marks that edge for the view.
struct SurfaceEdge {
    int32_t lower = 0;
    int32_t higher = 0;
    int32_t face = 0;
    uint32_t bits = 0;
};

class Surface : public RefCounted {
public:
    Array<SurfaceVertex> vertices;
    Array<Vector2> uvs;  // texture coordinates, indexed by the texture faces
    Array<SurfaceFace> faces;
    Array<SurfaceUVFace> uvFaces;  // empty, or one texture triangle per face in face order
    Array<SurfaceEdge> edges;      // three entries per face sorted by (lower, higher), built by Update
    Array<SurfacePart> parts;
    // Owned by the renderer: cleared at the start of each draw-list flush, set once the view flags were
    // computed for the current frame.
    int32_t frameMark = 0;

    Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() override;

    // Computes what the flags (SurfaceUpdateFlag) ask, always in the order face normals, vertex normals,
    // edge list, view flags. `view` is model x view x projection for the view flags; null means identity.
    virtual void Update(unsigned flags, const Matrix4* view);
    // Draws a queued part whose id is not negative; the renderer calls it while it flushes its draw list.
    // A plain surface draws nothing.
    virtual void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix);

    // Appends a copy of the other surface moved by the transform, then updates everything. When an append
    // fails the surface is put back as it was and "... Surface::Add failed" is logged.
    void Add(const Surface& other, const Matrix4& transform);
    // Empties every array and keeps the storage.
    void Clear();
    // From face `firstFace` on, gives faces of different keys their own copies of shared vertices.
    void SplitVertices(int firstFace);
    void SetFaceKeys(int key);

    void ComputeFaceNormals();
    void ComputeVertexNormals();
    void BuildEdges();
    void UpdateSilhouette(const Matrix4* view);

private:
    bool AppendTransformed(const Surface& other, const Matrix4& transform);
    void ProjectVertices(Array<Vector4>& projected, const Matrix4& view) const;
    void MarkViewEdges();
};

// Whether a triangle of clip-space points (visible where -w <= x, y <= w and 0 <= z <= w) is culled: it
// lies wholly outside one plane of the view volume, or its part in front of the eye turns clockwise.
bool IsFaceCulled(const Vector4& p0, const Vector4& p1, const Vector4& p2);
