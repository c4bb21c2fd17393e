// BroadPhase: the bodies of one step placed in the world with the boxes around their meshes, and the
// pairs whose boxes touch, found by sweep and prune.
#pragma once

#include "geometry/Array.h"
#include "geometry/MeshQueries.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

// Shared by the passes of a step that test pairs of bodies (the collision pass and the resting-contact
// pass): each places the bodies at the state it works on, and two bodies whose boxes are apart cannot
// touch, which settles most pairs before any mesh test. Kept by its owner between steps, so that a step
// allocates nothing once the lists have grown.
class BroadPhase {
public:
    struct Placement {
        PlacedSurface surface;
        Vector3 low, high;  // the world box, padded by a rounding margin
        bool hasMesh = false;
    };
    struct Pair {
        int first, second;  // indices into the placed list
    };

    // Every body of the list placed at its current state; false when the list could not grow.
    bool Place(const Array<RefPtr<Body>>& bodies);
    int Count() const { return placements.Count(); }
    const Placement& operator[](int i) const { return placements[i]; }
    // Both have meshes and their boxes touch.
    bool MayTouch(int i, int j) const;

    // The pairs of placed bodies with meshes whose boxes touch, each with one body of group `first` and
    // one of group `second` (a body's group: its flag in the array, one per placed body). Within one
    // group (the same array) each pair comes once with first < second. The pairs come sorted by first,
    // then second: the order of two nested loops over the list. False when a list could not grow.
    bool FindPairs(const Array<char>& first, const Array<char>& second, Array<Pair>& pairs);

private:
    Array<Placement> placements;
    Array<int> sweep;  // the bodies of both groups by the low end of their boxes on the sweep axis
};
