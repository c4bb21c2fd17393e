// ForwardingPlugin: a renderer plug-in for tests that hands every call to the renderer the test set for
// its role, reporting itself software or not and, in its not-ready form, never ready.
//
// Built with NX_FAKE_ROLE ("pelwick" or "pelgrom"), NX_FAKE_SOFTWARE (1 or 0) and NX_FAKE_READY (1: ready
// when the target is; 0: never ready).
#include "tests/views/plugins/FakePluginTargets.h"

namespace {

// Passes renderer calls on to the target registered for NX_FAKE_ROLE, which is looked up anew on
// each call, so a test can change or clear it while the plug-in stays loaded. Calls without a
// result go through Forward, which drops them when there is no target; calls with a result ask the
// target themselves and fall back to a fixed value. IsSoftware is the exception and answers from
// the build setting alone. The object keeps no state of its own, and GetRefAPI hands out the one
// static instance.
class ForwardingRenderer final : public RefAPI {
public:
    bool IsReady() const override {
        RefAPI* t = Target();
        // The target is asked before the build setting is applied, so it still sees the IsReady
        // call in the never-ready form.
        bool ready = t && t->IsReady();
        return NX_FAKE_READY && ready;
    }
    bool IsView3D() const override { return Target() ? Target()->IsView3D() : true; }
    bool IsSoftware() const override { return NX_FAKE_SOFTWARE; }
    // Without a target the answer is false, so the caller sees a window that was not attached.
    bool AttachWindow(NxWindow* w) override { return Target() ? Target()->AttachWindow(w) : false; }
    void Init(NxWindow* w, const wchar_t* f) override { Forward(&RefAPI::Init, w, f); }
    void Shutdown(NxWindow* w) override { Forward(&RefAPI::Shutdown, w); }
    void BeginFrameOnDC(NxCanvas* dc, const Vector4& c) override { Forward(&RefAPI::BeginFrameOnDC, dc, c); }
    void BeginFrame(NxWindow* w, const Vector4& c) override { Forward(&RefAPI::BeginFrame, w, c); }
    void FlushFrame(NxCanvas* dc) override { Forward(&RefAPI::FlushFrame, dc); }
    void EndFrame(NxWindow* w) override { Forward(&RefAPI::EndFrame, w); }
    void ReloadShaders(const wchar_t* f) override { Forward(&RefAPI::ReloadShaders, f); }
    void PurgeImages() override { Forward(&RefAPI::PurgeImages); }
    void ReadPixels(uint8_t* b, int w, int h) override { Forward(&RefAPI::ReadPixels, b, w, h); }
    void DrawViewportFrame(const Vector4& c) override { Forward(&RefAPI::DrawViewportFrame, c); }
    void SetBackgroundTime(double t) override { Forward(&RefAPI::SetBackgroundTime, t); }
    void SetCamera(const ViewCamera& c) override { Forward(&RefAPI::SetCamera, c); }
    void SetModelMatrix(const Matrix4& m) override { Forward(&RefAPI::SetModelMatrix, m); }
    bool IsBoxOutside(const BoundingBox& b) const override {
        // False means not outside, so a caller that skips hidden boxes goes on to draw, and
        // Forward then drops those draw calls.
        return Target() ? Target()->IsBoxOutside(b) : false;
    }
    void SelectFont(const wchar_t* f, bool b, bool i) override { Forward(&RefAPI::SelectFont, f, b, i); }
    void SetTexture(const wchar_t* f) override { Forward(&RefAPI::SetTexture, f); }
    void SetImageTransparency(const wchar_t* f, double a, double l, double h) override {
        Forward(&RefAPI::SetImageTransparency, f, a, l, h);
    }
    void SetLineColor(const Vector4& c) override { Forward(&RefAPI::SetLineColor, c); }
    void SetFillColor(const Vector4& c) override { Forward(&RefAPI::SetFillColor, c); }
    void BeginScene(int m) override { Forward(&RefAPI::BeginScene, m); }
    void SetShadows(bool on) override { Forward(&RefAPI::SetShadows, on); }
    void SetDepthTest(bool on) override { Forward(&RefAPI::SetDepthTest, on); }
    void SetShowAllEdges(bool on) override { Forward(&RefAPI::SetShowAllEdges, on); }
    void SetContours(bool on) override { Forward(&RefAPI::SetContours, on); }
    void SetTextAlways(bool on) override { Forward(&RefAPI::SetTextAlways, on); }
    // Forward returns nothing and is not const, so a const query with a result has to do its own
    // check for a target.
    double GetGridSize() const override { return Target() ? Target()->GetGridSize() : 0; }
    void Invert() override { Forward(&RefAPI::Invert); }
    void FlushDrawList() override { Forward(&RefAPI::FlushDrawList); }
    void AddToDrawList(Surface* s, const Matrix4& m, const SurfacePart& p) override {
        Forward(&RefAPI::AddToDrawList, s, m, p);
    }
    void DrawTexturedPart(Surface* s, const Matrix4& m, const SurfacePart& p, int mode) override {
        Forward(&RefAPI::DrawTexturedPart, s, m, p, mode);
    }
    void DrawMesh(Surface* s, int key) override { Forward(&RefAPI::DrawMesh, s, key); }
    void DrawBox(const BoundingBox& b, bool d) override { Forward(&RefAPI::DrawBox, b, d); }
    void DrawTriangle(const Vector3* p, const Vector3* n, const Vector2* uv, const Vector4* c) override {
        Forward(&RefAPI::DrawTriangle, p, n, uv, c);
    }
    void DrawImage(const Vector3* c, const wchar_t* f, const Vector3* n) override {
        Forward(&RefAPI::DrawImage, c, f, n);
    }
    void DrawQuad(const Vector3* p, const Vector3* n, const Vector2* uv, const Vector4* c) override {
        Forward(&RefAPI::DrawQuad, p, n, uv, c);
    }
    void DrawBackground(const wchar_t* f, double s, const Vector2& p) override {
        Forward(&RefAPI::DrawBackground, f, s, p);
    }
    void DrawLine(const Vector3& a, const Vector3& b) override { Forward(&RefAPI::DrawLine, a, b); }
    void DrawSky(const wchar_t* s) override { Forward(&RefAPI::DrawSky, s); }
    void DrawGrid(const wchar_t* s, const Vector2& c, const Vector4& mi, const Vector4& ma,
                  const Vector4& ax) override {
        Forward(&RefAPI::DrawGrid, s, c, mi, ma, ax);
    }
    void DrawPoint(const Vector3& p, const Vector4& c) override { Forward(&RefAPI::DrawPoint, p, c); }
    void DrawText3D(const Vector3& p, const Vector3& r, const Vector4& c, double s, const wchar_t* t, bool f,
                    const wchar_t* face, bool b, bool i) override {
        Forward(&RefAPI::DrawText3D, p, r, c, s, t, f, face, b, i);
    }
    BoundingBox MeasureText3D(const Vector3& p, const Vector3& r, double s, const wchar_t* t, bool f, int n,
                              Matrix4* m, const wchar_t* face, bool b, bool i) override {
        // Without a target the result is a default box and the matrix behind m is left unwritten.
        return Target() ? Target()->MeasureText3D(p, r, s, t, f, n, m, face, b, i) : BoundingBox();
    }

private:
    // A role text other than "pelwick" or "pelgrom" would give null here, and the renderer would
    // act as one without a target.
    static RefAPI* Target() { return nxfake_GetTarget(NX_FAKE_ROLE); }

    // The operation is a pointer to a RefAPI member, so the call is dispatched virtually to the
    // target's own override. Reference arguments such as a const Vector4& stay bound to the
    // caller's object and are not copied.
    template <class Operation, class... Args>
    void Forward(Operation operation, Args&&... args) {
        // The target is fetched once, so the null check and the call use the same pointer. The
        // arguments are passed on as lvalues, which suits the values, pointers and const
        // references of this interface; a parameter taken by rvalue reference would not bind.
        if (RefAPI* t = Target()) (t->*operation)(args...);
    }
};

// Each loaded plug-in library has its own instance, which lives only as long as the library stays
// loaded.
ForwardingRenderer renderer;

}  // namespace

// C linkage keeps the name unmangled, so a lookup of "GetRefAPI" by name finds it, and default
// visibility exports it even in a build that hides symbols. The caller gets the address of a
// static object and must not delete it.
extern "C" __attribute__((visibility("default"))) RefAPI* GetRefAPI() {
    return &renderer;
}
