// TerrainNetwork: the grid of cells over the terrain's triangle arrays, the base quads, and the imprint of
// polygon outlines into the triangles.
#include <cmath>

#include "geometry/BoxTests.h"
#include "geometry/Clamp.h"
#include "geometry/Polygon2D.h"
#include "scene/TerrainSurface.h"

namespace {
// Keeps points on the rectangle's border within the grid, and gives a rectangle of no width a grid
// 0.002 m wide, so the cell size never becomes zero.
constexpr double kGridMargin = 0.001;  // metres around the rectangle
constexpr double kCellsPerMetre = 0.5;  // cells of about 2 m
}  // namespace

// With cells 2 m wide, a point 5 m right of gridMin.x falls in column floor(2.5) = 2. A point
// exactly on gridMax.x would come out as `columns` and is clamped to the last one.
void TerrainSurface::ClampedCell(const Vector2& p, int* column, int* row) const {
    // Clamped as doubles first, so that far points and NaN never reach the integer conversion.
    const double c = ClampToRange(std::floor((p.x - gridMin.x) / cellWidth), 0, columns - 1);
    const double r = ClampToRange(std::floor((p.y - gridMin.y) / cellHeight), 0, rows - 1);
    *column = int(c);
    *row = int(r);
}

bool TerrainSurface::CellOfPoint(const Vector2& p, int* column, int* row) const {
    *column = *row = 0;
    // Written as a negated "inside" test so that NaN, which fails every comparison, counts as
    // outside.
    if (!(p.x >= gridMin.x && p.x <= gridMax.x && p.y >= gridMin.y && p.y <= gridMax.y)) return false;
    ClampedCell(p, column, row);
    return true;
}

bool TerrainSurface::CellsOfRect(const Vector2& min, const Vector2& max, int* c0, int* r0, int* c1,
                                 int* r1) const {
    *c0 = *r0 = *c1 = *r1 = 0;
    if (!OverlapRects2D(min, max, gridMin, gridMax)) return false;
    // A rectangle reaching past the grid gets the border cells on that side, so the ranges handed
    // back are valid indices into `cells`.
    ClampedCell(min, c0, r0);
    ClampedCell(max, c1, r1);
    return true;
}

bool TerrainSurface::CellsOfSegment(const Vector2& a, const Vector2& b, int* c0, int* r0, int* c1,
                                    int* r1) const {
    // Takes the cells of the segment's bounding rectangle, so a long diagonal also yields cells it
    // never touches; CrossEdges makes the real decision later.
    return CellsOfRect(Vector2(std::min(a.x, b.x), std::min(a.y, b.y)), Vector2(std::max(a.x, b.x), std::max(a.y, b.y)),
                       c0, r0, c1, r1);
}

bool TerrainSurface::CellsOfTriangle(const TerrainTriangle& t, int* c0, int* r0, int* c1, int* r1) const {
    return CellsOfRect(t.min, t.max, c0, r0, c1, r1);
}

// Lists the index in every cell the triangle's bounding box overlaps, so one triangle may turn up
// several times when cells are read together. One outside the grid is listed nowhere.
void TerrainSurface::GridInsert(const TerrainTriangle& t, int index) {
    int c0, r0, c1, r1;
    if (!CellsOfTriangle(t, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells[r * columns + c].Append(index);
}

// Finds the cells from the triangle's bounds, so it has to run while these are still the ones it
// was inserted with.
void TerrainSurface::GridRemove(const TerrainTriangle& t, int index) {
    int c0, r0, c1, r1;
    if (!CellsOfTriangle(t, &c0, &r0, &c1, &r1)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            for (int& entry : cells[r * columns + c])
                if (entry == index) {
                    // Blanked, not erased, so later entries keep their positions for a loop
                    // walking this cell; the imprint loops skip negative entries.
                    entry = -1;
                    break;
                }
}

// Lays the cells over the rectangle and enters the list's triangles, after filling an empty list
// with base quads. Later imprints of the list depend on this grid.
void TerrainSurface::SetupGrid(Array<TerrainTriangle>& list, const Vector2& min, const Vector2& max,
                               double quadSize) {
    gridMin = min - Vector2(kGridMargin, kGridMargin);
    gridMax = max + Vector2(kGridMargin, kGridMargin);
    const double W = gridMax.x - gridMin.x, H = gridMax.y - gridMin.y;
    // A 9 m wide rectangle gives W = 9.002 and floor(4.501) = 4 columns, each stretched to 2.2505
    // m so that together they cover the width exactly.
    columns = int(ClampToRange(std::floor(W * kCellsPerMetre), 1, kMaxCellsPerAxis));
    rows = int(ClampToRange(std::floor(H * kCellsPerMetre), 1, kMaxCellsPerAxis));
    cellWidth = W / columns;
    cellHeight = H / rows;
    for (Array<int>& cell : cells) cell.SetSize(0, false);
    if (list.Count() == 0) {
        // A quad size larger than the rectangle still gives one quad per axis.
        const int nx = int(ClampToRange(std::trunc(W * (1 / quadSize)), 1, kMaxQuadsPerAxis));
        const int ny = int(ClampToRange(std::trunc(H * (1 / quadSize)), 1, kMaxQuadsPerAxis));
        for (int j = 1; j <= ny; ++j)
            for (int i = 1; i <= nx; ++i) {
                // The right side of quad i and the left side of quad i + 1 come from the same
                // expression, so neighbours share identical corners.
                const double x0 = gridMin.x + (i - 1) * W / nx, x1 = gridMin.x + i * W / nx;
                const double y0 = gridMin.y + (j - 1) * H / ny, y1 = gridMin.y + j * H / ny;
                // Both halves are counter-clockwise and share the diagonal from (x1, y0) to (x0,
                // y1).
                list.Append(TerrainTriangle({x0, y0}, {x1, y0}, {x0, y1}));
                list.Append(TerrainTriangle({x0, y1}, {x1, y0}, {x1, y1}));
            }
    }
    for (int i = 0; i < list.Count(); ++i) GridInsert(list[i], i);
}

void TerrainSurface::AppendTriangle(Array<TerrainTriangle>& list, const Vector2& a, const Vector2& b,
                                    const Vector2& c) {
    // Without a new entry the last index would belong to another triangle, so the grid is left
    // alone.
    if (!list.Append(TerrainTriangle(a, b, c))) return;
    GridInsert(list[list.Count() - 1], list.Count() - 1);
}

void TerrainSurface::Reshape(Array<TerrainTriangle>& list, int i, const Vector2& a, const Vector2& b,
                             const Vector2& c) {
    // The order matters: removal needs the old bounds, Update renews the values derived from the
    // corners, and insertion then uses the new ones.
    GridRemove(list[i], i);
    list[i].c0 = a;
    list[i].c1 = b;
    list[i].c2 = c;
    list[i].Update();
    GridInsert(list[i], i);
}

// Each outline point inside a triangle splits it in three around the point. A triangle is visited once
// per point, however many cells list it.
void TerrainSurface::ImprintVertices(Array<TerrainTriangle>& list, const Array<Vector2>& outline, int& step) {
    for (const Vector2& p : outline) {
        int column, row;
        if (CellOfPoint(p, &column, &row)) {
            const Array<int>& cell = cells[row * columns + column];
            // Fixed before the loop, as splitting appends to this very cell. The new pieces have p
            // as a corner and need no visit for it.
            const int length = cell.Count();
            for (int j = 0; j < length; ++j) {
                const int i = cell[j];
                // A visit leaves the mark at step + 1. At step 0 a visited triangle has mark 1 and
                // is skipped; at step 1 the mark no longer exceeds the step, so it is open to the
                // next point.
                if (i < 0 || list[i].mark < 0 || list[i].mark > step) continue;
                if (list[i].ContainsStrictly(p)) {
                    // A copy, because appending may move the list and Reshape overwrites entry i
                    // while the old corners are still needed.
                    const TerrainTriangle t = list[i];
                    AppendTriangle(list, t.c1, t.c2, p);
                    AppendTriangle(list, t.c2, t.c0, p);
                    Reshape(list, i, t.c0, t.c1, p);
                }
                list[i].mark = step + 1;
            }
        }
        ++step;
    }
}

// I[0] lies on side c0-c1, I[1] on c1-c2 and I[2] on c2-c0, with f telling which are set. One, two
// or three crossings give two, three or four triangles; entry i becomes one of them, and all keep
// the winding of the original.
void TerrainSurface::SplitCrossed(Array<TerrainTriangle>& list, int i, const Vector2 (&I)[3], const bool (&f)[3]) {
    const TerrainTriangle t = list[i];
    const Vector2 &c0 = t.c0, &c1 = t.c1, &c2 = t.c2;
    if (f[0] && f[1] && f[2]) {
        AppendTriangle(list, I[0], I[1], I[2]);
        AppendTriangle(list, I[0], c1, I[1]);
        AppendTriangle(list, I[1], c2, I[2]);
        Reshape(list, i, c0, I[0], I[2]);
    } else if (f[0] && f[1]) {
        AppendTriangle(list, c0, I[0], I[1]);
        AppendTriangle(list, I[0], c1, I[1]);
        Reshape(list, i, c0, I[1], c2);
    } else if (f[0] && f[2]) {
        AppendTriangle(list, c0, I[0], I[2]);
        AppendTriangle(list, I[0], c2, I[2]);
        Reshape(list, i, I[0], c1, c2);
    } else if (f[1] && f[2]) {
        AppendTriangle(list, c2, I[2], I[1]);
        AppendTriangle(list, I[2], c1, I[1]);
        Reshape(list, i, c0, c1, I[2]);
    } else if (f[0]) {
        // With a single crossing the cut runs to the opposite corner, here c2. This follows the
        // outline because its points became corners beforehand, so the edge starts, ends or passes
        // there.
        AppendTriangle(list, c0, I[0], c2);
        Reshape(list, i, I[0], c1, c2);
    } else if (f[1]) {
        AppendTriangle(list, c0, I[1], c2);
        Reshape(list, i, c0, c1, I[1]);
    } else if (f[2]) {
        AppendTriangle(list, c1, I[2], c0);
        Reshape(list, i, I[2], c1, c2);
    }
}

// Each outline edge splits the triangles whose edges it crosses strictly between their corners. A split
// triangle is marked 0 again and looked at once more if its index comes up later in the same list.
void TerrainSurface::ImprintEdges(Array<TerrainTriangle>& list, const Array<Vector2>& outline, int& step) {
    const int n = outline.Count();
    for (int k = 0; k < n; ++k) {
        const Vector2 &a = outline[k], &b = outline[(k + 1) % n];
        int c0, r0, c1, r1;
        if (CellsOfSegment(a, b, &c0, &r0, &c1, &r1)) {
            // Gathered into a separate list, since splitting changes the cells being read.
            // Duplicates from neighbouring cells are stopped by the mark.
            candidates.SetSize(0, false);
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) candidates.AppendArray(cells[r * columns + c]);
            const int length = candidates.Count();
            for (int j = 0; j < length; ++j) {
                const int i = candidates[j];
                if (i < 0 || list[i].mark < 0 || list[i].mark > step) continue;
                list[i].mark = step + 1;
                Vector2 I[3];
                bool f[3];
                if (!list[i].CrossEdges(a, b, I, f)) continue;
                list[i].mark = 0;
                SplitCrossed(list, i, I, f);
            }
        }
        ++step;
    }
}

void TerrainSurface::ImprintPolygon(Array<TerrainTriangle>& list, const Array<Vector2>& outline,
                                    const Vector2& rectMin, const Vector2& rectMax) {
    if (!OverlapRects2D(rectMin, rectMax, gridMin, gridMax)) return;
    // The step starts again at 0 for this outline. A mark of 12 left by an earlier one would hide
    // its triangle until step 12.
    for (TerrainTriangle& t : list)
        if (t.IsLive()) t.mark = 0;
    int step = 0;
    // Points go before edges, so that edges run between triangle corners and do not end inside a
    // triangle. The step carries on from one pass to the other, which keeps the marks comparable.
    ImprintVertices(list, outline, step);
    ImprintEdges(list, outline, step);
}

void TerrainSurface::RemoveBySide(Array<TerrainTriangle>& list, const Array<Vector2>& outline, bool keepInside) {
    for (int i = 0; i < list.Count(); ++i) {
        TerrainTriangle& t = list[i];
        if (!t.IsLive()) continue;
        // One point can speak for the whole triangle because the outline was imprinted first, so
        // triangles no longer straddle it.
        const bool inside = PointInPolygon2D(t.centroid, outline.Data(), 0, outline.Count(), 1, true);
        if (t.IsDegenerate() || inside != keepInside) {
            GridRemove(t, i);
            // The entry stays in the list, since erasing it would shift the indices held by the
            // cells.
            t.mark = TerrainTriangle::kRemoved;
        }
    }
}

void TerrainSurface::ImprintKeepInside(Array<TerrainTriangle>& list, const Array<Vector2>& outline,
                                       const Vector2& rectMin, const Vector2& rectMax) {
    if (!OverlapRects2D(rectMin, rectMax, gridMin, gridMax)) {
        // An outline off the grid has none of the triangles inside, so all are removed.
        // ImprintCutOut in the same case has nothing to cut and leaves the list as it is.
        for (TerrainTriangle& t : list) t.mark = TerrainTriangle::kRemoved;
        return;
    }
    ImprintPolygon(list, outline, rectMin, rectMax);
    RemoveBySide(list, outline, true);
}

void TerrainSurface::ImprintCutOut(Array<TerrainTriangle>& list, const Array<Vector2>& outline,
                                   const Vector2& rectMin, const Vector2& rectMax) {
    if (!OverlapRects2D(rectMin, rectMax, gridMin, gridMax)) return;
    ImprintPolygon(list, outline, rectMin, rectMax);
    RemoveBySide(list, outline, false);
}
