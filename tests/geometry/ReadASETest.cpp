// ReadASE: objects with their vertex, face and texture lists, bases that move past every object,
// smoothing splits, no-contact names, CRLF files, and the skinned dialect with bones and elements.
#include <gtest/gtest.h>

#include <cstdio>

#include "ModelFixtures.h"
#include "ReaderChecks.h"
#include "geometry/ModelReaders.h"

namespace {

using namespace fixtures;

// The type of the reference picks the dialect: a Surface reads plain objects, a SkinnedMesh the
// skinned ones.
bool Read(const std::string& text, RefPtr<Surface>& s) {
    return ReadASEFromMemory(text.data(), text.size(), s);
}
bool Read(const std::string& text, RefPtr<SkinnedMesh>& m) {
    return ReadASEFromMemory(text.data(), text.size(), m);
}

// Both triangles are in smoothing group 1, so the shared diagonal is not split unless a test
// changes the groups.
AseObject Quad(const std::string& name, float x0 = 0) {
    AseObject o;
    o.name = name;
    o.vertices = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0 + 1, 1, 0}, {x0, 1, 0}};
    o.faces = {{0, 1, 2}, {0, 2, 3}};
    o.smoothing = {1, 1};
    return o;
}

// Works on its own copy, so calls can be nested around Quad. The texture faces index tverts, not
// the vertices, and happen to use the same numbers.
AseObject Textured(AseObject o) {
    o.tverts = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    o.tfaces = {{0, 1, 2}, {0, 2, 3}};
    return o;
}

TEST(ReadASE, ReadsObjectsIntoPartsWithFacesCountedFromTheirOwnVertices) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({Quad("left"), Quad("right", 2.5f)}), s));
    ASSERT_EQ(s->vertices.Count(), 8);
    EXPECT_TRUE(s->vertices[5].position == Vector3(3.5, 0, 0)) << "coordinates as they are, no scaling";
    ASSERT_EQ(s->faces.Count(), 4);
    // Face 3 is the second triangle of the second object: 0, 2, 3 plus the four vertices before
    // it.
    EXPECT_EQ(s->faces[3].a, 4);
    EXPECT_EQ(s->faces[3].b, 6);
    EXPECT_EQ(s->faces[3].c, 7);
    ASSERT_EQ(s->parts.Count(), 2);
    EXPECT_EQ(PartName(*s, 1), L"right");
    EXPECT_EQ(s->parts[1].firstVertex, 4);
    EXPECT_EQ(s->parts[1].firstFace, 2);
    EXPECT_EQ(s->parts[1].vertexCount, 4);
    EXPECT_EQ(s->parts[1].faceCount, 2);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(ReadASE, SmoothingGroupsSplitSharedVerticesAndEveryKeyEndsAtZero) {
    AseObject o = Quad("q");
    o.smoothing = {1, 2};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({o, Quad("next", 5)}), s));
    EXPECT_EQ(s->parts[0].vertexCount, 6) << "the two ends of the shared diagonal are copied";
    EXPECT_EQ(s->parts[1].firstVertex, 6) << "the next object starts behind the copies";
    // The base counts the copies too: the first object ends with 4 + 2 vertices, so corner 0 of
    // the next one is 6. A base of 4 would point into the copies.
    EXPECT_EQ(s->faces[2].a, 6);
    for (const SurfaceFace& f : s->faces) EXPECT_EQ(f.key, 0);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(ReadASE, TextureFacesAreCountedFromTheObjectsOwnTextureCoordinates) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({Textured(Quad("a")), Textured(Quad("b"))}), s));
    ASSERT_EQ(s->uvs.Count(), 8);
    EXPECT_EQ(s->uvs[6], Vector2(1, 1));
    ASSERT_EQ(s->uvFaces.Count(), 4);
    // Texture faces have a base of their own, the number of texture coordinates read before this
    // object, here 4.
    EXPECT_EQ(s->uvFaces[2].a, 4);
    EXPECT_EQ(s->uvFaces[3].c, 7);
}

TEST(ReadASE, AnObjectWithoutTextureDataGetsFacesAndAPartButNoTextureFaces) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({Quad("plain")}), s));
    EXPECT_EQ(s->faces.Count(), 2);
    EXPECT_EQ(s->parts.Count(), 1);
    EXPECT_EQ(s->uvFaces.Count(), 0);
}

TEST(ReadASE, TextureFacesStayOnePerFaceAcrossObjectsWithoutOrWithOtherCounts) {
    AseObject fewer = Textured(Quad("fewer"));
    fewer.tfaces.pop_back();
    AseObject more = Textured(Quad("more"));
    more.tfaces.push_back({3, 3, 3});
    RefPtr<Surface> s;
    // Each object has two faces, so they start at faces 0, 2, 4, 6 and 8. The missing texture face
    // of "fewer" is made up for and the third one of "more" is dropped; otherwise the lists would
    // drift apart for the objects behind them. The coordinates of "more" start at 8, after four
    // each from "a" and "fewer".
    ASSERT_TRUE(Read(MakeAse({Quad("none"), Textured(Quad("a")), fewer, more, Quad("none again")}), s));
    ASSERT_EQ(s->uvFaces.Count(), s->faces.Count());
    EXPECT_EQ(s->uvFaces[2].a, 0) << "texture face 2 belongs to face 2, the first face of the second object";
    EXPECT_EQ(s->uvFaces[3].c, 3);
    EXPECT_EQ(s->uvFaces[6].a, 8) << "the fourth object's first texture face, after a cut list";
    EXPECT_TRUE(HasIndicesInRange(*s));
}

TEST(ReadASE, AnObjectWithoutAFaceListStillMovesTheBases) {
    AseObject broken = Quad("no faces");
    broken.faceList = false;
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({broken, Quad("after", 4)}), s));
    ASSERT_EQ(s->parts.Count(), 1) << "the object without faces gets no part";
    EXPECT_EQ(s->faces.Count(), 2);
    // The four vertices of the faceless object stay in the surface, so the next object has to
    // start counting at 4.
    EXPECT_EQ(s->parts[0].firstVertex, 4);
    EXPECT_TRUE(s->vertices[s->faces[0].a].position == Vector3(4, 0, 0))
        << "the next object's faces use its own vertices, not those of the object before";
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(ReadASE, AnIndexBeyondItsObjectIsClampedToTheObjectsLastVertex) {
    AseObject first = Quad("a");
    // Without the clamp, index 6 would land on a vertex of the second object, in range for the
    // surface but in the wrong part. The limits for this object are 0 and 3, so 6 becomes 3 and -2
    // becomes 0.
    first.faces[0] = {0, 6, -2};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({first, Quad("b")}), s));
    EXPECT_EQ(s->faces[0].b, 3);
    EXPECT_EQ(s->faces[0].c, 0);
    EXPECT_TRUE(PartsUseTheirOwnVertices(*s));
}

TEST(ReadASE, AFaceListThatEndsEarlyStillYieldsEveryFaceDegenerateAtTheFirstVertex) {
    std::string text = MakeAse({Quad("q", 1)});
    std::string secondFace = text.substr(text.find("*MESH_FACE    1:"));
    // secondFace starts at the keyword, so its first line end gives the length of the line to cut.
    // The face count in the text still says 2.
    text.erase(text.find("*MESH_FACE    1:"), secondFace.find('\n') + 1);
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(text, s));
    ASSERT_EQ(s->faces.Count(), 2);
    EXPECT_EQ(s->faces[1].a, 0);
    EXPECT_EQ(s->faces[1].b, 0);
    EXPECT_EQ(s->faces[1].c, 0);
}

TEST(ReadASE, AVertexMissingFromItsListIsAppendedAtTheOrigin) {
    std::string text = MakeAse({Quad("q", 1)});
    size_t third = text.find("*MESH_VERTEX    2");
    // Vertex 2 loses its whole line, vertex 3 just the twelve characters of its keyword, so its
    // numbers stay behind as stray text. The vertex count still says 4. The quad starts at x = 1,
    // so no real corner lies at the origin and could pass for a filled one.
    text.erase(third, text.find('\n', third) - third);
    text.erase(text.find("*MESH_VERTEX    3"), 12);
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(text, s));
    ASSERT_EQ(s->vertices.Count(), 4);
    EXPECT_TRUE(s->vertices[2].position == Vector3(0, 0, 0));
    EXPECT_TRUE(s->vertices[3].position == Vector3(0, 0, 0));
}

TEST(ReadASE, AnObjectNamedWithNcHasAllItsFacesFlaggedNoContact) {
    AseObject tyre = Quad("Tyre#nc");
    // Two groups make the reader split vertices, and the flag has to be on both faces after that
    // as well.
    tyre.smoothing = {1, 2};
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({Quad("body"), tyre}), s));
    EXPECT_EQ(s->faces[0].flags, 0u);
    EXPECT_EQ(s->faces[2].flags, kFaceNoContact);
    EXPECT_EQ(s->faces[3].flags, kFaceNoContact);
    EXPECT_EQ(PartName(*s, 1), L"Tyre#nc");
}

TEST(ReadASE, AnObjectWithoutANameIsTheDefaultPartAndLongNamesAreCut) {
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(MakeAse({Quad(""), Quad(std::string(300, 'n'))}), s));
    EXPECT_EQ(PartName(*s, 0), L"default");
    EXPECT_EQ(PartName(*s, 1), std::wstring(99, L'n'));
}

TEST(ReadASE, ANameInTheSystemCodePageBecomesWideText) {
    RefPtr<Surface> s;
    // Both spellings stand in one file, so the encoding is chosen for each name and not once for
    // the file.
    ASSERT_TRUE(Read(MakeAse({Quad("T\xc3\xbcr"), Quad("T\xfcr")}), s));
    EXPECT_EQ(PartName(*s, 0), L"T\u00fcr") << "UTF-8";
    EXPECT_EQ(PartName(*s, 1), L"T\u00fcr") << "a byte that is no UTF-8 is Windows-1252";
}

TEST(ReadASE, AFileWithCrlfLineEndsReadsLikeTheSameFileWithLfLineEnds) {
    std::vector<AseObject> objects = {Textured(Quad("Door L")), Quad("roof", 3)};
    RefPtr<Surface> lf, crlf;
    ASSERT_TRUE(Read(MakeAse(objects, "\n"), lf));
    ASSERT_TRUE(Read(MakeAse(objects, "\r\n"), crlf));
    EXPECT_TRUE(SameSurface(*lf, *crlf));
    EXPECT_EQ(PartName(*crlf, 0), L"Door L");
}

TEST(ReadASE, ACarriageReturnInsideAQuotedNameIsDropped) {
    std::string text = MakeAse({Quad("ab")});
    // Two characters past the opening quote is between a and b, so the name is broken in the
    // middle.
    text.insert(text.find("\"ab\"") + 2, "\r");
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(text, s));
    EXPECT_EQ(PartName(*s, 0), L"ab");
}

TEST(ReadASE, AnObjectMissingItsCountsIsSkippedAndTheNextOneRead) {
    std::string text = MakeAse({Quad("skipped"), Quad("kept", 2)});
    // Removes the keyword from the first object and leaves its number behind. Unlike an object
    // that lacks just its face list, this one adds no vertices: 4 remain, not 8.
    text.erase(text.find("*MESH_NUMFACES"), 14);
    RefPtr<Surface> s;
    ASSERT_TRUE(Read(text, s));
    ASSERT_EQ(s->parts.Count(), 1);
    EXPECT_EQ(PartName(*s, 0), L"kept");
    EXPECT_EQ(s->vertices.Count(), 4);
}

class ReadASEHugeCounts : public ::testing::TestWithParam<const char*> {};

TEST_P(ReadASEHugeCounts, ACountBeyondWhatTheRestOfTheFileCanHoldFailsWithTheLogLine) {
    std::string text = MakeAse({Textured(Quad("q"))});
    std::string keyword = GetParam();
    // The space ends the keyword, so a longer word that starts the same way is not taken for it.
    size_t at = text.find(keyword + " ");
    ASSERT_NE(at, std::string::npos);
    // Two thousand million still fits a signed 32-bit integer, so the number parses normally and
    // has to be refused for its size.
    text.replace(at, text.find('\n', at) - at, keyword + " 2000000000");
    LogWatch log;
    RefPtr<Surface> callers = CallersSurface();
    RefPtr<Surface> s = callers;
    EXPECT_FALSE(Read(text, s));
    EXPECT_FALSE(s);
    EXPECT_TRUE(log.Logged("... ReadASE failed"));
    EXPECT_TRUE(IsUntouchedCallersSurface(*callers));
}
INSTANTIATE_TEST_SUITE_P(Keywords, ReadASEHugeCounts,
                         ::testing::Values("*MESH_NUMVERTEX", "*MESH_NUMFACES", "*MESH_NUMTVERTEX",
                                           "*MESH_NUMTVFACES"));

TEST(ReadASE, TheCountsOfAllObjectsTogetherCannotExceedTheFileSize) {
    std::string text;
    // A vertex missing from its list is filled in, so the empty lists here would still yield 5000
    // vertices each: a million from about 15,000 bytes of text. A running total is needed to stop
    // that.
    for (int i = 0; i < 200; ++i)
        text += "*GEOMOBJECT { *MESH_NUMVERTEX 5000 *MESH_NUMFACES 0 *MESH_VERTEX_LIST { } }\n";
    ASSERT_LT(text.size(), 5000u * 200) << "each count alone fits in the file, all of them do not";
    LogWatch log;
    RefPtr<Surface> s;
    EXPECT_FALSE(Read(text, s));
    EXPECT_TRUE(log.Logged("... ReadASE failed"));
}

TEST(ReadASE, AnObjectWithFacesButNoVerticesIsABadFile) {
    AseObject hollow = Quad("hollow");
    // The faces stay and have no vertex an index could be clamped to.
    hollow.vertices.clear();
    LogWatch log;
    RefPtr<Surface> s;
    EXPECT_FALSE(Read(MakeAse({hollow}), s));
    EXPECT_TRUE(log.Logged("... ReadASE failed"));
}

TEST(ReadASE, TruncatedAtEveryOffsetNeverHandsOutIndicesOutOfRange) {
    AseObject o = Textured(Quad("q"));
    o.smoothing = {1, 2};
    std::string text = MakeAse({o, Quad("r", 1)});
    for (size_t size = 0; size <= text.size(); ++size) {
        RefPtr<Surface> s;
        // Both outcomes are allowed, since text cut between objects may still be a readable file.
        // What may not happen is success with indices out of range, or failure with a surface
        // handed out. The last round reads the whole text.
        if (Read(text.substr(0, size), s)) {
            EXPECT_TRUE(HasIndicesInRange(*s)) << "cut at " << size;
            EXPECT_TRUE(PartsUseTheirOwnVertices(*s)) << "cut at " << size;
        } else {
            EXPECT_FALSE(s);
        }
    }
}

TEST(ReadASE, AFileThatCannotBeOpenedLeavesTheReferenceAloneAndAFileNameReads) {
    LogWatch log;
    RefPtr<Surface> callers = CallersSurface();
    RefPtr<Surface> s = callers;
    EXPECT_FALSE(ReadASE(L"/nonexistent/model.ase", s));
    EXPECT_EQ(s.Get(), callers.Get());
    EXPECT_EQ(log.LineCount(), 0u);

    std::string path = TempPath("model.ase");
    WriteFile(path, MakeAse({Quad("a"), Quad("b")}));
    // s still holds the caller's surface here, so this also covers a successful read that replaces
    // an existing one.
    EXPECT_TRUE(ReadASE(Wide(path).c_str(), s));
    std::remove(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->parts.Count(), 2);
}

// The skinned dialect.

AseObject SkinnedQuad(const std::string& name, std::vector<int> boneIds) {
    AseObject o = Quad(name);
    o.boneIds = std::move(boneIds);
    // Three weights are stored for four bones; the fourth takes what is missing to 1. Vertex 2
    // therefore follows its fourth bone entirely, and vertex 3 gives it 0.25. Vertex 1 already
    // adds up to 1 and leaves it nothing.
    o.weights = {{1, 0, 0}, {0.5f, 0.25f, 0.25f}, {0, 0, 0}, {0.25f, 0.25f, 0.25f}};
    o.bones = {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}, {1, 1, 0, 0}};
    return o;
}

TEST(ReadASESkinned, ReadsWeightsBonesAndTheBoneMapWithBonesCountedPerObject) {
    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(Read(MakeAse({SkinnedQuad("arm", {11, 12}), SkinnedQuad("leg", {21, 22})}), m));
    ASSERT_EQ(m->vertices.Count(), 8);
    ASSERT_EQ(m->skin.Count(), 8);
    EXPECT_TRUE(m->skin[1].rest == m->vertices[1].position);
    EXPECT_EQ(m->skin[1].w1, 0.5);
    EXPECT_EQ(m->skin[1].w2, 0.25);
    EXPECT_EQ(m->skin[1].bones[1], 1);
    EXPECT_EQ(m->skin[6].bones[3], 3) << "bone 1 of the second object is bone 2 + 1";
    // The second object's bones start behind the two of the first, so its bone 0 is 2 in the mesh.
    // The numbers 21 and 22 are ids, kept in boneIds, not indices.
    EXPECT_EQ(m->skin[4].bones[0], 2);
    ASSERT_EQ(m->boneIds.Count(), 4);
    EXPECT_EQ(m->boneIds[0], 11);
    EXPECT_EQ(m->boneIds[3], 22);
    ASSERT_EQ(m->boneMatrices.Count(), 4);
    EXPECT_TRUE(m->boneMatrices[3] == Matrix4::Identity());
    ASSERT_EQ(m->parts.Count(), 2);
    EXPECT_EQ(m->parts[1].firstVertex, 4);
}

TEST(ReadASESkinned, ElementsBecomeThePartsOfTheirObjectAndNothingIsSplit) {
    AseObject o = SkinnedQuad("body", {1});
    o.smoothing = {1, 2};
    // Each element gives first vertex, vertex count, first face and face count, relative to its
    // object. "lower" begins at face 1 and "head" has two faces, so its part begins at 3. Both
    // elements start at vertex 0, so parts may overlap in vertices.
    o.elements = {{"upper", 0, 3, 0, 1}, {"lower", 0, 4, 1, 1}};
    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(Read(MakeAse({SkinnedQuad("head", {0}), o}), m));
    ASSERT_EQ(m->parts.Count(), 3);
    EXPECT_EQ(PartName(*m, 1), L"upper");
    EXPECT_EQ(m->parts[2].firstVertex, 4);
    EXPECT_EQ(m->parts[2].firstFace, 3);
    EXPECT_EQ(m->parts[2].vertexCount, 4);
    EXPECT_EQ(m->vertices.Count(), 8) << "an object with elements keeps its vertices unsplit";
}

TEST(ReadASESkinned, NoContactNamesDoNotMarkFacesInTheSkinnedDialect) {
    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(Read(MakeAse({SkinnedQuad("Tyre#nc", {0})}), m));
    EXPECT_EQ(m->faces[0].flags, 0u);
}

TEST(ReadASESkinned, ASplitVertexFollowsTheSameBonesAsItsOriginal) {
    AseObject o = SkinnedQuad("split", {5, 6});
    o.smoothing = {1, 2};
    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(Read(MakeAse({o, SkinnedQuad("after", {7, 8})}), m));
    ASSERT_EQ(m->vertices.Count(), 10);
    // Had the split copied vertices without their skin records, there would be 8 records here, and
    // those of the second object would sit two places too early.
    ASSERT_EQ(m->skin.Count(), 10) << "one skin record per vertex, matched by index";
    for (int v = 0; v < m->vertices.Count(); ++v)
        EXPECT_TRUE(m->skin[v].rest == m->vertices[v].position) << "vertex " << v;
    // With records missing, index 6 would hold the second object's third vertex, whose w1 is 0.
    EXPECT_EQ(m->skin[6].w1, 1) << "the first vertex of the next object keeps its own record";
    Matrix4 lift = Matrix4::Translation(0, 0, 2);
    // The argument is the bone's id from the file, not its index; the mesh has just four bones, at
    // 0 to 3.
    m->SetBoneMatrix(5, lift);
    m->SetBoneMatrix(6, lift);
    m->ApplySkin();
    // All bones of the first object rise by 2, so its six vertices, copies included, must rise by
    // exactly 2 if their weights add up to 1. The bones of the second object keep their identity
    // matrix and its vertices stay at z = 0.
    for (int v = 0; v < 6; ++v) EXPECT_NEAR(m->vertices[v].position.z, 2, 1e-12) << "vertex " << v;
    for (int v = 6; v < 10; ++v) EXPECT_NEAR(m->vertices[v].position.z, 0, 1e-12) << "vertex " << v;
}

TEST(ReadASESkinned, AnObjectWithoutABoneCountIsSkipped) {
    AseObject plain = Quad("plain");
    RefPtr<SkinnedMesh> m;
    ASSERT_TRUE(Read(MakeAse({plain, SkinnedQuad("skinned", {3})}), m));
    ASSERT_EQ(m->parts.Count(), 1);
    EXPECT_EQ(PartName(*m, 0), L"skinned");
    // The skipped object leaves no vertices behind, so the skinned one starts at 0.
    EXPECT_EQ(m->vertices.Count(), 4);
}

TEST(ReadASESkinned, AHugeBoneCountFailsWithTheLogLine) {
    std::string text = MakeAse({SkinnedQuad("q", {1})});
    text.replace(text.find("*MESH_NUMBONES 1"), 16, "*MESH_NUMBONES 2000000000");
    LogWatch log;
    // Starts with a mesh in the reference, so the null check below proves that the failure cleared
    // it.
    RefPtr<SkinnedMesh> m = CallersSkinnedMesh();
    EXPECT_FALSE(Read(text, m));
    EXPECT_FALSE(m);
    EXPECT_TRUE(log.Logged("... ReadASE failed"));
}

TEST(ReadASESkinned, TruncatedAtEveryOffsetNeverHandsOutAnInconsistentMesh) {
    AseObject o = SkinnedQuad("q", {1, 2});
    o.smoothing = {3, 4};
    // With an element the first object stays unsplit in spite of its groups, while the second has
    // none and becomes a part itself, so the cuts pass through both ways of making parts.
    o.elements = {{"e", 0, 4, 0, 2}};
    std::string text = MakeAse({o, SkinnedQuad("r", {3})});
    for (size_t size = 0; size <= text.size(); ++size) {
        RefPtr<SkinnedMesh> m;
        if (!Read(text.substr(0, size), m)) continue;
        EXPECT_TRUE(HasIndicesInRange(*m)) << "cut at " << size;
        // Each vertex needs a record at its own index, or skinning would read past the end. A cut
        // file may have records to spare.
        EXPECT_GE(m->skin.Count(), m->vertices.Count()) << "cut at " << size;
        for (const SkinVertex& v : m->skin)
            for (uint8_t b : v.bones) EXPECT_LT(b, std::max(m->boneIds.Count(), 1)) << "cut at " << size;
    }
}

}  // namespace
