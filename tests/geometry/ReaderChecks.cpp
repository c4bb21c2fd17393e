// ReaderChecks: assertions shared by the model-reader tests.
#include "ReaderChecks.h"

#include <cwchar>

#include "geometry/Log.h"

namespace fixtures {

// Gives the model-reader tests a view of the kept log, surfaces with known content to hand to a
// reader, and comparisons that return an AssertionResult. LogWatch stores nothing itself: it
// clears the shared log when constructed and reads it at each query, so it must exist before the
// reading under test, and a second one wipes what the first would have seen. FillCallers and
// IsUntouchedCallersSurface rely on the same fixed content and have to change together. The
// comparisons stop at the first mismatch and describe it.
LogWatch::LogWatch() {
    ClearLog();
}

bool LogWatch::Logged(const std::string& ending) const {
    // Only the end of a line is compared, so text the log puts in front does not matter. The size
    // test must come first: for a line shorter than the ending the subtraction would wrap around,
    // and compare would throw for a position past the end. An empty ending matches any kept line.
    for (const std::string& line : KeptLogLines())
        if (line.size() >= ending.size() &&
            line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    return false;
}

size_t LogWatch::LineCount() const {
    return KeptLogLines().size();
}

namespace {

// Takes a Surface so that the skinned mesh can be filled by the same code; its skin and bones are
// not touched.
void FillCallers(Surface& s) {
    s.vertices.Append(SurfaceVertex(Vector3(7, 8, 9)));
    s.parts.Append(SurfacePart(0, 0, 1, 0, L"caller's", 1, 0, Vector4(1, 1, 1, 1), Vector4(1, 1, 1, 1)));
}

}  // namespace

RefPtr<Surface> CallersSurface() {
    RefPtr<Surface> s(new Surface());
    FillCallers(*s);
    return s;
}

RefPtr<SkinnedMesh> CallersSkinnedMesh() {
    RefPtr<SkinnedMesh> m(new SkinnedMesh());
    FillCallers(*m);
    return m;
}

::testing::AssertionResult IsUntouchedCallersSurface(const Surface& s) {
    // The count is tested first, so element 0 is not read when the array is empty.
    if (s.vertices.Count() != 1 || !(s.vertices[0].position == Vector3(7, 8, 9)))
        return ::testing::AssertionFailure() << "the caller's vertices were changed";
    if (s.parts.Count() != 1 || std::wcscmp(s.parts[0].name, L"caller's") != 0)
        return ::testing::AssertionFailure() << "the caller's parts were changed";
    if (s.faces.Count() != 0 || s.uvs.Count() != 0 || s.uvFaces.Count() != 0)
        return ::testing::AssertionFailure() << "the caller's surface gained faces or texture data";
    return ::testing::AssertionSuccess();
}

namespace {

// The range is half open: first is inside, first + count is not. With a count of 0 nothing is
// inside, so a face over an empty array is reported.
bool In(int index, int first, int count) {
    return index >= first && index < first + count;
}

}  // namespace

::testing::AssertionResult HasIndicesInRange(const Surface& s) {
    int nV = s.vertices.Count(), nF = s.faces.Count(), nT = s.uvs.Count();
    for (int i = 0; i < nF; ++i) {
        const SurfaceFace& f = s.faces[i];
        if (!In(f.a, 0, nV) || !In(f.b, 0, nV) || !In(f.c, 0, nV))
            return ::testing::AssertionFailure() << "face " << i << " indexes past the " << nV << " vertices";
    }
    // Having no texture faces at all is allowed. Otherwise texture face i goes with face i, and
    // the counts must be equal.
    if (s.uvFaces.Count() != 0 && s.uvFaces.Count() != nF)
        return ::testing::AssertionFailure() << s.uvFaces.Count() << " texture faces for " << nF << " faces";
    for (int i = 0; i < s.uvFaces.Count(); ++i) {
        const SurfaceUVFace& f = s.uvFaces[i];
        if (!In(f.a, 0, nT) || !In(f.b, 0, nT) || !In(f.c, 0, nT))
            return ::testing::AssertionFailure()
                   << "texture face " << i << " indexes past " << nT << " coordinates";
    }
    for (int p = 0; p < s.parts.Count(); ++p) {
        const SurfacePart& part = s.parts[p];
        // A range may end exactly at the total: of four vertices, start 1 with count 3 passes and
        // with count 4 fails. Negative counts need their own test, since start 5 with count -2
        // adds up to 3 and would pass.
        if (part.firstVertex < 0 || part.vertexCount < 0 || part.firstVertex + part.vertexCount > nV ||
            part.firstFace < 0 || part.faceCount < 0 || part.firstFace + part.faceCount > nF)
            return ::testing::AssertionFailure() << "part " << p << " reaches past the surface";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PartsUseTheirOwnVertices(const Surface& s) {
    for (int p = 0; p < s.parts.Count(); ++p) {
        const SurfacePart& part = s.parts[p];
        // Relies on the part's face range lying inside the faces array. HasIndicesInRange tests
        // that; this function does not.
        for (int i = part.firstFace; i < part.firstFace + part.faceCount; ++i) {
            const SurfaceFace& f = s.faces[i];
            for (int k = 0; k < 3; ++k)
                if (!In(f.Corner(k), part.firstVertex, part.vertexCount))
                    return ::testing::AssertionFailure()
                           << "face " << i << " of part " << p << " uses vertex " << f.Corner(k)
                           << " outside the part";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameSurface(const Surface& e, const Surface& a) {
    auto fail = [] { return ::testing::AssertionFailure(); };
    // Each pair of arrays has its counts compared before its elements, since the loops run to the
    // expected count and index both surfaces.
    if (e.vertices.Count() != a.vertices.Count())
        return fail() << "vertex counts " << e.vertices.Count() << " and " << a.vertices.Count();
    for (int i = 0; i < e.vertices.Count(); ++i)
        if (!(e.vertices[i].position == a.vertices[i].position))
            return fail() << "vertex " << i << " differs";
    if (e.faces.Count() != a.faces.Count())
        return fail() << "face counts " << e.faces.Count() << " and " << a.faces.Count();
    for (int i = 0; i < e.faces.Count(); ++i) {
        // Friction is not compared, nor are the vertex normals above, so surfaces that differ only
        // there count as the same.
        const SurfaceFace &x = e.faces[i], &y = a.faces[i];
        if (x.a != y.a || x.b != y.b || x.c != y.c || x.flags != y.flags || x.key != y.key)
            return fail() << "face " << i << " differs";
    }
    if (e.uvs.Count() != a.uvs.Count()) return fail() << "texture coordinate counts differ";
    for (int i = 0; i < e.uvs.Count(); ++i)
        if (!(e.uvs[i] == a.uvs[i])) return fail() << "texture coordinate " << i << " differs";
    if (e.uvFaces.Count() != a.uvFaces.Count()) return fail() << "texture face counts differ";
    for (int i = 0; i < e.uvFaces.Count(); ++i) {
        const SurfaceUVFace &x = e.uvFaces[i], &y = a.uvFaces[i];
        if (x.a != y.a || x.b != y.b || x.c != y.c) return fail() << "texture face " << i << " differs";
    }
    if (e.parts.Count() != a.parts.Count())
        return fail() << "part counts " << e.parts.Count() << " and " << a.parts.Count();
    for (int i = 0; i < e.parts.Count(); ++i) {
        const SurfacePart &x = e.parts[i], &y = a.parts[i];
        // value must match exactly, without a tolerance. Names are compared by their characters,
        // because each surface has its own copy of the text.
        if (x.id != y.id || x.firstVertex != y.firstVertex || x.firstFace != y.firstFace ||
            x.vertexCount != y.vertexCount || x.faceCount != y.faceCount ||
            x.oncePerFrame != y.oncePerFrame || x.skip != y.skip || !(x.colorA == y.colorA) ||
            !(x.colorB == y.colorB) || x.value != y.value || std::wcscmp(x.name, y.name) != 0)
            return fail() << "part " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// Returns a std::wstring so that EXPECT_EQ compares the text; given two character pointers it
// would compare addresses. part must be a valid index, so tests assert the number of parts first.
std::wstring PartName(const Surface& s, int part) {
    return s.parts[part].name;
}

}  // namespace fixtures
