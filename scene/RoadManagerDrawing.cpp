// RoadManagerDrawing: the network's boundary pieces, and the selection pass of the roads with their cross
// point handles.
#include "refapi.h"
#include "scene/RoadManager.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Raises the lines off the ground plane z = 0 so that they do not coincide with it.
constexpr double kDrawHeight = 0.01;

Vector3 Lifted(const Vector2& p) {
    return Vector3(p.x, p.y, kDrawHeight);
}

// Uses the line colour the caller has set. It reads piece, so rounded corners show rounded, and a
// piece of fewer than two points draws nothing.
void DrawPieces(RefAPI& r, const Array<RefPtr<RoadJunction>>& junctions) {
    for (const RefPtr<RoadJunction>& junction : junctions) {
        const Array<Vector2>& piece = junction->piece;
        for (int i = 1; i < piece.Count(); ++i) r.DrawLine(Lifted(piece[i - 1]), Lifted(piece[i]));
    }
}

// A manager without a simulation counts as not playing.
bool Playing(const RoadManager& manager) {
    return manager.GetSimulation() && manager.GetSimulation()->IsPlaying();
}

}  // namespace

// A failing pass ends there; the first failure of each pass is logged.
template <class Pass>
void RoadManager::RunPass(int& failures, const wchar_t* operation, Pass pass) const {
    try {
        pass();
    } catch (...) {
        // The counter belongs to the pass, so a failure in one does not silence the log of the
        // other. The exception ends here and does not reach the views.
        if (failures++ == 0) LogFailure(operation);
    }
}

void RoadManager::DrawJunctions(RefAPI* renderer) const {
    if (!renderer || Playing(*this)) return;
    RunPass(junctionDrawFailures, L"DrawJunctions", [&] {
        Vector4 faint = g_theme.GetForegroundColor();
        // Changes a local copy: an alpha of 1 becomes 0.25 for this pass only.
        faint.w *= 0.25;
        renderer->SetLineColor(faint);
        DrawPieces(*renderer, junctions);
    });
}

// One selected road is enough to bring up all enabled roads, the pieces and all corner handles.
void RoadManager::DrawRoads(RefAPI* renderer) const {
    if (!renderer || !AnySelected() || Playing(*this)) return;
    RunPass(roadDrawFailures, L"DrawRoads", [&] {
        RefAPI& r = *renderer;
        for (const RefPtr<SceneObject>& road : Objects())
            if (road && road->enabled) road->Draw(renderer, 0);
        r.SetLineColor(g_theme.GetForegroundColor());
        DrawPieces(r, junctions);
        const Vector4 selection = g_theme.GetSelectionColor();
        r.SetLineColor(selection);
        for (const RoadCrossPoint& cross : crossPoints) {
            // The same position that GetHandlePosition reports and HitTest checks. At depth 0 the
            // handle sits on the corner itself.
            Vector2 handle = cross.point + cross.depth * cross.direction;
            r.DrawPoint(Lifted(handle), selection);
            r.DrawLine(Lifted(handle), Lifted(cross.point));
        }
    });
}

void RoadManager::DrawJunctionsIn(SceneManagerBase* roads, RefAPI* renderer) {
    if (const RoadManager* manager = dynamic_cast<const RoadManager*>(roads))
        manager->DrawJunctions(renderer);
}

// A null slot fails both tests and draws nothing.
void RoadManager::DrawRoadsIn(SceneManagerBase* roads, RefAPI* renderer) {
    if (const RoadManager* manager = dynamic_cast<const RoadManager*>(roads))
        manager->DrawRoads(renderer);
    else if (roads)
        roads->DrawAll(renderer);
}
