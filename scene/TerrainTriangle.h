// TerrainTriangle: one triangle of the ground triangulation in the plane, with its edges, rectangle and
// centroid, and the mark the passes of a build keep in it.
#pragma once

#include <cstdint>

#include "geometry/Vector2.h"

// A plain record copied by value; every change of a corner is followed by Update. A mark of -1 means
// removed (every pass skips it, its index stays); 0 or more means live, and the pass decides the rest.
struct TerrainTriangle {
    static constexpr int32_t kRemoved = -1;

    Vector2 c0, c1, c2;
    Vector2 e01, e02, e12;  // c1 - c0, c2 - c0, c2 - c1
    Vector2 min, max;       // the rectangle around the corners
    Vector2 centroid;
    int32_t mark = 0;

    TerrainTriangle() = default;
    TerrainTriangle(const Vector2& a, const Vector2& b, const Vector2& c) : c0(a), c1(b), c2(c) { Update(); }

    bool IsLive() const { return mark >= 0; }
    void Update();
    // Two equal corners, a vanishing angle at c0 (|sin| <= 1e-6), or clockwise or zero area.
    bool IsDegenerate() const;
    // p lies inside, not on an edge nor at a corner.
    bool ContainsStrictly(const Vector2& p) const;
    // Where the segment a -> b crosses the edges c0c1 (I[0]), c1c2 (I[1]) and c2c0 (I[2]) strictly between
    // their corners, the ends of a -> b included; a crossing equal to an earlier one is dropped. True when
    // any edge is crossed; points of edges not crossed are (0, 0).
    bool CrossEdges(const Vector2& a, const Vector2& b, Vector2 (&I)[3], bool (&f)[3]) const;
    double Area() const { return 0.5 * Vector2::Cross(e01, e02); }
};
