// roadm_api: the roadm_ family: the roads of the current simulation by id, and the corners of their
// network.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "scene/RoadAccess.h"
#include "views/ScreenPoints.h"

// Edits the roads of the current simulation by id and the crossing data that their manager holds.
// WithRoad finds one road and runs a lambda on it, adding the manager as a parameter where the
// work spans both; WithRoads serves calls that concern the whole network. Results come back
// through pointers that mostly may be null, with the return value as status, count or index. Cross
// points are entered, updated and read by separate calls, so a caller updates them before reading
// the results.
NX_API int NX_CALL roadm_AddRoad(int id, double x, double y) {
    // The road is created first, and only then is the number from AddRoad passed on together with
    // the wanted id.
    return WithRoads(-1, [&](RoadManager& roads) { return GiveWantedId(roads.AddRoad(x, y), id); });
}

NX_API void NX_CALL roadm_RemoveRoad(int id) {
    WithRoads([&](RoadManager& roads) { roads.RemoveObject(id); });
}

NX_API void NX_CALL roadm_Select(int id) {
    WithRoad(id, [](Road& road) { road.selected = 1; });
}

NX_API void NX_CALL roadm_Deselect(int id) {
    WithRoad(id, [](Road& road) { road.selected = 0; });
}

NX_API int NX_CALL roadm_IsSelected(int id) {
    return WithRoad(id, 0, [](Road& road) { return road.selected ? 1 : 0; });
}

NX_API void NX_CALL roadm_Enable(int id) {
    WithRoad(id, [](Road& road) {
        // The flag is set before Update so that the update sees the new state. Selecting a road
        // changes only its flag and calls no Update.
        road.enabled = 1;
        road.Update();
    });
}

NX_API void NX_CALL roadm_Disable(int id) {
    WithRoad(id, [](Road& road) {
        road.enabled = 0;
        road.Update();
    });
}

NX_API int NX_CALL roadm_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    // A result of 0 means either that there is no such road or that the road refused the move.
    return WithRoad(id, 0,
                    [&](Road& road) { return road.SetHandlePosition(handle, x, y, snap != 0) ? 1 : 0; });
}

NX_API int NX_CALL roadm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithRoad(id, 0, [&](Road& road) {
        road.GetHandlePosition(handle, x, y);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetPointCount(int id) {
    return WithRoad(id, 0, [](Road& road) { return road.NodeCount(); });
}

NX_API int NX_CALL roadm_GetPoint(int id, int node, double* relX, double* relY, double* absX, double* absY) {
    return WithRoad(id, 0, [&](Road& road) {
        // The check comes before the reference into the node array is taken. A road of 3 nodes
        // accepts 0 to 2; otherwise the result is 0 and none of the four outputs is written.
        if (node < 0 || node >= road.NodeCount()) return 0;
        const RoadNode& n = road.Nodes()[node];
        SetIfNotNull(relX, n.relative.x);
        SetIfNotNull(relY, n.relative.y);
        SetIfNotNull(absX, n.absolute.x);
        SetIfNotNull(absY, n.absolute.y);
        return 1;
    });
}

NX_API int NX_CALL roadm_SetPoint(int id, int node, double x, double y) {
    return WithRoad(id, 0, [&](Road& road) { return road.SetPoint(node, Vector2(x, y)) ? 1 : 0; });
}

NX_API int NX_CALL roadm_SetOrientation(int id, double angle, double px, double py) {
    return WithRoad(id, 0, [&](Road& road) { return road.SetOrientation(angle, Vector2(px, py)) ? 1 : 0; });
}

NX_API int NX_CALL roadm_GetOrientation(int id, double* angle) {
    return WithRoad(id, 0, [&](Road& road) { return road.GetOrientation(angle) ? 1 : 0; });
}

NX_API int NX_CALL roadm_Split(int id, int node, double x, double y) {
    // Split's own number is returned to the caller, and -1 marks a missing road.
    return WithRoad(id, -1, [&](Road& road) { return road.Split(node, Vector2(x, y)); });
}

NX_API int NX_CALL roadm_Unsplit(int id, int node) {
    return WithRoad(id, 0, [&](Road& road) {
        // Unsplit gives nothing back here, so 1 says only that the road was found; the same holds
        // for roadm_Weld, while roadm_Unweld reports success or refusal.
        road.Unsplit(node);
        return 1;
    });
}

NX_API int NX_CALL roadm_Weld(int id, int node) {
    return WithRoad(id, 0, [&](Road& road) {
        road.Weld(node);
        return 1;
    });
}

NX_API int NX_CALL roadm_Unweld(int id, int node, double x, double y) {
    return WithRoad(id, 0, [&](Road& road) { return road.Unweld(node, Vector2(x, y)) ? 1 : 0; });
}

NX_API int NX_CALL roadm_SetLaneWidth(int id, double left, double right) {
    return WithRoad(id, 0, [&](Road& road) {
        road.SetLaneWidth(left, right);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetLaneWidth(int id, double* left, double* right) {
    return WithRoad(id, 0, [&](Road& road) {
        SetIfNotNull(left, road.leftWidth);
        SetIfNotNull(right, road.rightWidth);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetLengthAndRadius(int id, int segment, double* length, double* radius) {
    return WithRoad(id, 0, [&](Road& road) {
        // Neither the segment number nor the pointers are checked here; Road receives them as the
        // caller gave them.
        road.GetLengthAndRadius(segment, length, radius);
        return 1;
    });
}

NX_API int NX_CALL roadm_SetLength(int id, int segment, double length) {
    return WithRoad(id, 0, [&](Road& road) {
        road.SetLength(segment, length);
        return 1;
    });
}

NX_API int NX_CALL roadm_SetRadius(int id, int segment, double radius) {
    return WithRoad(id, 0, [&](Road& road) {
        road.SetRadius(segment, radius);
        return 1;
    });
}

NX_API int NX_CALL roadm_DistanceToCenter(int id, double x, double y, double* distance, int* segment) {
    return WithRoad(id, 0, [&](Road& road) {
        // Set to -1 beforehand, so a search that writes no segment leaves -1 and not an old value.
        // With a missing road the lambda does not run and segment stays as the caller left it.
        SetIfNotNull(segment, -1);
        return road.DistanceToCenter(Vector2(x, y), distance, segment) ? 1 : 0;
    });
}

NX_API int NX_CALL roadm_GetSegmentInfo(int id, double x, double y, int* segment, double* offset,
                                        double* alongSegment, double* alongRoad) {
    return WithRoad(id, 0, [&](Road& road) {
        return road.GetSegmentInfo(Vector2(x, y), segment, offset, alongSegment, alongRoad) ? 1 : 0;
    });
}

NX_API int NX_CALL roadm_SetCross(int roadId, double x, double y, int place) {
    // The unnamed Road parameter shows that the road is needed only for the lookup: the cross
    // belongs to the manager, which is given the road's id.
    return WithRoad(roadId, 0, [&](RoadManager& roads, Road&) {
        roads.SetCross(roadId, x, y, place != 0);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetCross(int roadId, double* x, double* y, int* onRoad) {
    return WithRoad(roadId, 0, [&](RoadManager& roads, Road&) {
        // The return value says that the road exists; whether the cross lies on it is reported
        // separately through onRoad.
        SetIfNotNull(onRoad, roads.GetCross(roadId, x, y) ? 1 : 0);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetCrossInfo(int roadId, int* segment, double* x, double* y) {
    return WithRoad(roadId, 0, [&](RoadManager& roads, Road& road) {
        // The manager holds a single cross for all roads. If crossRoadId is 7, asking about road 3
        // returns 0 and writes nothing.
        if (roads.crossRoadId != roadId) return 0;
        // crossSegment is not handed out directly; GetSegmentOfPoint converts it to the segment
        // number that callers see.
        SetIfNotNull(segment, road.GetSegmentOfPoint(roads.crossSegment));
        SetIfNotNull(x, roads.crossPoint.x);
        SetIfNotNull(y, roads.crossPoint.y);
        return 1;
    });
}

NX_API void NX_CALL roadm_BuildCrossScreenLines(void) {
    // The lines go into g_screenPoints, the same shared points that polym_AddPoly can read, so use
    // them before another call refills them.
    WithRoads([](RoadManager& roads) { roads.BuildCrossScreenLines(g_screenPoints); });
}

NX_API int NX_CALL roadm_GetCrossPointCount(void) {
    return WithRoads(0, [](RoadManager& roads) { return roads.CrossPoints().Count(); });
}

NX_API int NX_CALL roadm_GetCrossPoint(int index, double* x, double* y, double* depth) {
    return WithRoads(0, [&](RoadManager& roads) {
        // Counts from 0: with 3 cross points the valid indices are 0 to 2.
        if (index < 0 || index >= roads.CrossPoints().Count()) return 0;
        const RoadCrossPoint& cross = roads.CrossPoints()[index];
        SetIfNotNull(x, cross.point.x);
        SetIfNotNull(y, cross.point.y);
        SetIfNotNull(depth, cross.depth);
        return 1;
    });
}

NX_API int NX_CALL roadm_GetCrossPointInfo(int index, double* radius1, double* radius2) {
    return WithRoads(0, [&](RoadManager& roads) {
        // Counts from 1, unlike roadm_GetCrossPoint: with 3 cross points 1 to 3 are valid, and
        // index 1 reads element 0. The same point therefore needs an index one higher here.
        if (index < 1 || index > roads.CrossPoints().Count()) return 0;
        const RoadCrossPoint& cross = roads.CrossPoints()[index - 1];
        SetIfNotNull(radius1, cross.radius1);
        SetIfNotNull(radius2, cross.radius2);
        return 1;
    });
}

NX_API int NX_CALL roadm_AddCrossPoint(double x, double y, double depth) {
    // Returns the manager's number for the new input point. The update is a call of its own, so
    // several points can be entered before one roadm_UpdateCrossPoints.
    return WithRoads(-1, [&](RoadManager& roads) { return roads.AddInputCrossPoint(x, y, depth); });
}

NX_API int NX_CALL roadm_ClearCrossPoints(void) {
    return WithRoads(0, [](RoadManager& roads) {
        roads.ClearInputCrossPoints();
        return 1;
    });
}

NX_API int NX_CALL roadm_UpdateCrossPoints(void) {
    return WithRoads(0, [](RoadManager& roads) {
        roads.UpdateCrossPoints();
        return 1;
    });
}
