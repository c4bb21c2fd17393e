// RecordingRenderer: records calls and draws meshes into lists of edges, faces and custom-drawn parts.
#include "tests/support/RecordingRenderer.h"

#include <algorithm>
#include <cwctype>

namespace {

// The software renderer draws nothing of a part larger than its vertex buffer.
constexpr int kMaxPartVertices = 150000;

// Alpha is multiplied as well, so 0.5 by 0.5 gives an opacity of 0.25.
Vector4 Modulate(const Vector4& a, const Vector4& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}

// The size check comes before a[n] is read, so a shorter name ends the loop in time. The final
// length test rejects a mere prefix: "steelwork" does not match "steel". The second name must not
// be null.
bool SameNameIgnoringCase(const std::wstring& a, const wchar_t* b) {
    size_t n = 0;
    for (; b[n]; ++n)
        if (n >= a.size() || std::towlower(a[n]) != std::towlower(b[n])) return false;
    return n == a.size();
}

// The outcode of a clip-space point: one bit per plane of the view volume it lies outside of.
int Outcode(const Vector4& p) {
    // The limits are tested against w before any division: depth runs from 0 to w, x and y from -w
    // to w. The point (2, 0, 0.5, 1) gives 8, and a point on a plane counts as inside.
    return (p.z < 0 ? 1 : 0) | (p.z > p.w ? 2 : 0) | (p.x < -p.w ? 4 : 0) | (p.x > p.w ? 8 : 0) |
           (p.y < -p.w ? 16 : 0) | (p.y > p.w ? 32 : 0);
}

// A part is accepted whole or refused whole; nothing is trimmed to the mesh.
bool PartFitsMesh(const Surface& mesh, const SurfacePart& part) {
    if (part.vertexCount <= 0 || part.faceCount <= 0 || part.firstVertex < 0 || part.firstFace < 0)
        return false;
    if (part.vertexCount > kMaxPartVertices) return false;
    // Widened before adding, because two large int values could overflow and pass the test as a
    // negative sum.
    return int64_t(part.firstVertex) + part.vertexCount <= mesh.vertices.Count() &&
           int64_t(part.firstFace) + part.faceCount <= mesh.faces.Count();
}

}  // namespace

// These matrices are set nowhere else: SetCamera only logs its call.
void RecordingRenderer::SetViewProjection(const Matrix4& view_, const Matrix4& projection_) {
    view = view_;
    projection = projection_;
}

// Counts calls the renderer makes on itself too: one EndFrame also adds one FlushDrawList.
int RecordingRenderer::CountCalls(const std::string& name) const {
    return int(std::count(calls.begin(), calls.end(), name));
}

void RecordingRenderer::ClearRecords() {
    calls.clear();
    lines.clear();
    boxes.clear();
    meshEdges.clear();
    meshFaces.clear();
    customDraws.clear();
    viewUpdates.clear();
    // This is the record of AddToDrawList calls, not the pending draw list, so parts already
    // queued are still drawn by the next flush.
    queued.clear();
    quads.clear();
}

// The first match wins, so defining a second shader under the same name has no effect. The result
// may refer into the shader table, which a later DefineShader can move; AddToDrawList therefore
// copies it.
const RecordingRenderer::Shader& RecordingRenderer::FindShader(const wchar_t* name) const {
    for (const Shader& s : shaders)
        if (SameNameIgnoringCase(s.name, name)) return s;
    return defaultShader;
}

bool RecordingRenderer::IsReady() const {
    Record("IsReady");
    return ready;
}

bool RecordingRenderer::IsView3D() const {
    Record("IsView3D");
    return view3D;
}

bool RecordingRenderer::IsSoftware() const {
    Record("IsSoftware");
    return software;
}

bool RecordingRenderer::AttachWindow(NxWindow*) {
    Record("AttachWindow");
    return true;
}

void RecordingRenderer::Init(NxWindow*, const wchar_t*) {
    Record("Init");
    ready = true;
}

void RecordingRenderer::Shutdown(NxWindow*) {
    Record("Shutdown");
    ready = false;
    // Pending parts are dropped undrawn.
    drawList.clear();
}

void RecordingRenderer::BeginFrameOnDC(NxCanvas*, const Vector4&) {
    Record("BeginFrameOnDC");
    // Parts queued before the frame begins are lost, so queue them between the begin and the
    // flush.
    drawList.clear();
}

void RecordingRenderer::BeginFrame(NxWindow*, const Vector4&) {
    Record("BeginFrame");
    drawList.clear();
}

void RecordingRenderer::FlushFrame(NxCanvas*) {
    Record("FlushFrame");
    FlushDrawList();
}

void RecordingRenderer::EndFrame(NxWindow*) {
    Record("EndFrame");
    FlushDrawList();
}

void RecordingRenderer::ReloadShaders(const wchar_t*) {
    Record("ReloadShaders");
}
void RecordingRenderer::PurgeImages() {
    Record("PurgeImages");
}
void RecordingRenderer::ReadPixels(uint8_t*, int, int) {
    Record("ReadPixels");
}
void RecordingRenderer::DrawViewportFrame(const Vector4&) {
    Record("DrawViewportFrame");
}
void RecordingRenderer::SetBackgroundTime(double) {
    Record("SetBackgroundTime");
}
void RecordingRenderer::SetCamera(const ViewCamera&) {
    Record("SetCamera");
}

void RecordingRenderer::SetModelMatrix(const Matrix4& matrix) {
    Record("SetModelMatrix");
    modelMatrix = matrix;
}

bool RecordingRenderer::IsBoxOutside(const BoundingBox& box) const {
    Record("IsBoxOutside");
    Vector3 corners[8];
    box.GetVertices(corners);
    Matrix4 viewProjection = view * projection;
    // Starts with all bits set, and each corner keeps only the planes it also lies outside of.
    // Corners with codes 4 and 8 leave 0, since the box spans the view; corners with 4 and 20
    // leave 4, so the box is outside. The model matrix takes no part here.
    int common = ~0;
    for (int i = 0; i < box.GetVertexCount() && i < 8; ++i)
        common &= Outcode(Matrix4::Transform(corners[i], viewProjection));
    return common != 0;
}

void RecordingRenderer::SelectFont(const wchar_t*, bool, bool) {
    Record("SelectFont");
}
void RecordingRenderer::SetTexture(const wchar_t*) {
    Record("SetTexture");
}
void RecordingRenderer::SetImageTransparency(const wchar_t*, double, double, double) {
    Record("SetImageTransparency");
}

void RecordingRenderer::SetLineColor(const Vector4& color) {
    Record("SetLineColor");
    lineColor = color;
}

void RecordingRenderer::SetFillColor(const Vector4& color) {
    Record("SetFillColor");
    fillColor = color;
}

void RecordingRenderer::BeginScene(int) {
    Record("BeginScene");
}
void RecordingRenderer::SetShadows(bool) {
    Record("SetShadows");
}
void RecordingRenderer::SetDepthTest(bool) {
    Record("SetDepthTest");
}

void RecordingRenderer::SetShowAllEdges(bool on) {
    Record("SetShowAllEdges");
    showAllEdges = on;
}

void RecordingRenderer::SetContours(bool) {
    Record("SetContours");
}

void RecordingRenderer::SetTextAlways(bool on) {
    Record("SetTextAlways");
    textAlways = on;
}

double RecordingRenderer::GetGridSize() const {
    Record("GetGridSize");
    return 0;
}
void RecordingRenderer::Invert() {
    Record("Invert");
}

void RecordingRenderer::AddToDrawList(Surface* mesh, const Matrix4& matrix, const SurfacePart& part) {
    Record("AddToDrawList");
    if (!mesh) return;
    // Recorded before the name is cut below, so tests see the part as the caller passed it.
    queued.push_back({mesh, matrix, part});
    // The part and matrix are copied, but the surface is held by pointer and must live until the
    // flush.
    Entry entry{part, matrix, mesh, {}};
    // Ends the name at the first '#', so "Steel#2" looks up the shader "Steel". The cut is made in
    // the entry's own copy.
    for (wchar_t& ch : entry.part.name)
        if (ch == L'#') ch = 0;
    // The shader is fixed at queue time; one defined later does not affect this entry.
    entry.shader = FindShader(entry.part.name);
    drawList.push_back(entry);
}

void RecordingRenderer::FlushDrawList() {
    Record("FlushDrawList");
    // Taken out first: a surface drawing itself may queue further parts, which wait for the next flush.
    std::vector<Entry> queued;
    queued.swap(drawList);
    // All marks are cleared before anything is drawn. A surface may stand in several entries, and
    // clearing its mark between them would make its once-per-frame parts update again.
    for (const Entry& entry : queued) entry.mesh->frameMark = 0;
    for (const Entry& entry : queued) DrawEntry(entry);
}

void RecordingRenderer::DrawEntry(const Entry& entry) {
    if (entry.part.skip) return;
    Surface& mesh = *entry.mesh;
    // Two flagged parts of one surface cause one update, and the second is drawn with the view
    // flags of the first one's matrix. An unflagged part updates each time.
    if (!entry.part.oncePerFrame || mesh.frameMark == 0) {
        Matrix4 chain = entry.matrix * view * projection;
        viewUpdates.push_back({&mesh, chain});
        mesh.Update(kUpdateView, &chain);
        mesh.frameMark = 1;
    }
    // Set before the part is drawn, as custom drawing and EmitPart both use the current colours.
    // They stay in force after the flush.
    lineColor = Modulate(entry.shader.lineColor, entry.part.colorA);
    fillColor = Modulate(entry.shader.fillColor, entry.part.colorB);
    // Id 0 already means custom drawing; a negative id such as -1 goes to EmitPart.
    if (entry.part.id >= 0) {
        customDraws.push_back({&mesh, entry.part.id, entry.matrix, lineColor, fillColor});
        mesh.DrawCustom(this, entry.part.id, entry.matrix);
    } else {
        EmitPart(mesh, entry.part, 0, entry.shader.fill);
    }
}

// Records the part's faces that carry the given key and are not culled. Edges are taken face by
// face, so one shared by two faces can appear twice, once from each side. The view flags must be
// up to date, which is why both callers come here after Surface::Update.
void RecordingRenderer::EmitPart(const Surface& mesh, const SurfacePart& part, int key, bool fill) {
    if (!PartFitsMesh(mesh, part)) return;
    // Reads the field rather than calling IsView3D, which would add an entry to the call list.
    bool allEdges = showAllEdges && view3D;
    // Entry k belongs to the edge from corner k to corner (k + 1) % 3, so the last one runs from C
    // back to A. Either a feature or a view bit is enough to draw the edge.
    static constexpr uint32_t kEdgeBits[3] = {kFaceFeatureAB | kFaceViewAB, kFaceFeatureBC | kFaceViewBC,
                                              kFaceFeatureCA | kFaceViewCA};
    for (int i = part.firstFace; i < part.firstFace + part.faceCount; ++i) {
        const SurfaceFace& f = mesh.faces[i];
        if (f.key != key || (f.flags & kFaceCulled)) continue;
        if (fill) meshFaces.push_back({&mesh, i, fillColor});
        for (int k = 0; k < 3; ++k)
            if (allEdges || (f.flags & kEdgeBits[k]))
                meshEdges.push_back({&mesh, f.Corner(k), f.Corner((k + 1) % 3), lineColor});
    }
}

void RecordingRenderer::DrawTexturedPart(Surface*, const Matrix4&, const SurfacePart&, int) {
    Record("DrawTexturedPart");
}

void RecordingRenderer::DrawMesh(Surface* mesh, int key) {
    Record("DrawMesh");
    // Written as a negation so that a NaN alpha is refused along with zero. A refused mesh is not
    // updated either.
    if (!mesh || !(fillColor.w > 0)) return;
    Matrix4 chain = modelMatrix * view * projection;
    viewUpdates.push_back({mesh, chain});
    mesh->Update(kUpdateView, &chain);
    // Covers the whole mesh, yet the vertex limit of PartFitsMesh still applies, so a larger mesh
    // records no edges.
    SurfacePart whole(0, 0, mesh->vertices.Count(), mesh->faces.Count(), nullptr, 1, 0, lineColor, fillColor);
    // Only edges are recorded, although the fill colour's alpha decided above whether to draw.
    EmitPart(*mesh, whole, key, false);
}

void RecordingRenderer::DrawBox(const BoundingBox& box, bool diagonals) {
    Record("DrawBox");
    Box drawn{};
    box.GetVertices(drawn.corners);
    drawn.diagonals = diagonals;
    boxes.push_back(drawn);
}
void RecordingRenderer::DrawTriangle(const Vector3*, const Vector3*, const Vector2*, const Vector4*) {
    Record("DrawTriangle");
}
void RecordingRenderer::DrawImage(const Vector3*, const wchar_t*, const Vector3*) {
    Record("DrawImage");
}
void RecordingRenderer::DrawQuad(const Vector3* points, const Vector3* normals, const Vector2* uvs,
                                 const Vector4* colors) {
    Record("DrawQuad");
    Quad quad{};
    // Each array that is not null must hold four elements.
    for (int i = 0; i < 4; ++i) {
        if (points) quad.points[i] = points[i];
        if (normals) quad.normals[i] = normals[i];
        if (uvs) quad.uvs[i] = uvs[i];
        if (colors) quad.colors[i] = colors[i];
    }
    quads.push_back(quad);
}
void RecordingRenderer::DrawBackground(const wchar_t*, double, const Vector2&) {
    Record("DrawBackground");
}

void RecordingRenderer::DrawLine(const Vector3& a, const Vector3& b) {
    Record("DrawLine");
    // A fully transparent line leaves its call in the list but no line record.
    if (lineColor.w > 0) lines.push_back({a, b, lineColor});
}

void RecordingRenderer::DrawSky(const wchar_t*) {
    Record("DrawSky");
}
void RecordingRenderer::DrawGrid(const wchar_t*, const Vector2&, const Vector4&, const Vector4&,
                                 const Vector4&) {
    Record("DrawGrid");
}
void RecordingRenderer::DrawPoint(const Vector3&, const Vector4&) {
    Record("DrawPoint");
}
void RecordingRenderer::DrawText3D(const Vector3&, const Vector3&, const Vector4&, double, const wchar_t*,
                                   bool, const wchar_t*, bool, bool) {
    Record("DrawText3D");
}

BoundingBox RecordingRenderer::MeasureText3D(const Vector3&, const Vector3&, double, const wchar_t*, bool,
                                             int, Matrix4*, const wchar_t*, bool, bool) {
    Record("MeasureText3D");
    return BoundingBox();
}
