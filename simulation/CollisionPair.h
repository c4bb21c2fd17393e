// CollisionPair: the contact search between two body meshes, or a mesh and a plane.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/MeshBase.h"
#include "geometry/MeshQueries.h"
#include "geometry/RefCounted.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"

// The mesh placed in the world at its owner's current state (a body's state between two keys of the
// step); an empty placement for a null mesh.
PlacedSurface PlaceAtCurrentState(const MeshBase* mesh);

// Built on the stack for one pair and one step; every query places the meshes at their current state.
//
// The overlap list: the face pairs that CollectOverlaps finds and AddContactConstraints reads. It is one
// list per thread, shared by every pair of that thread and kept between steps, so the evaluation does not
// allocate it per pair; AddContactConstraints must follow CollectOverlaps on the same pair and thread.
class CollisionPair : public RefCounted {
public:
    CollisionPair() = default;
    CollisionPair(const MeshBase* a, const MeshBase* b) : meshA(a), meshB(b) {}
    // The plane through three world points and one mesh.
    CollisionPair(const Vector3& p0, const Vector3& p1, const Vector3& p2, const MeshBase* mesh)
        : meshA(mesh), planeP0(p0), planeP1(p1), planeP2(p2) {}

    // Some triangle of A touches some triangle of B (or the plane); false without mesh A. A failure
    // (no memory for the placed meshes) reaches the caller: the step counts it for this pair.
    bool Overlaps() const;
    // Fills the overlap list with the overlapping face pairs (face of A, face of B, two ints per pair), or
    // in the plane form the faces touching the plane, and returns how many it found.
    int CollectOverlaps() const;

    // The contact of two boxes seen from above: the point at the centroid of the region where the two
    // top-view outlines overlap, at the height of the two bottoms there, and the horizontal normal
    // perpendicular to the longest chord between crossings of the outlines (its sign is left to the
    // impulse). The bodies give the direction in which a box lying wholly inside the other is pushed out;
    // null bodies push nothing. Either output may be null; both are zeroed first. False when the boxes
    // give no contact.
    bool ComputeContact(const Body* bodyA, const Body* bodyB, Vector3* point, Vector3* normal) const;
    // The vertical line through the point's x and y meets both root boxes.
    bool IsInBothFootprints(const Vector3& point) const;

    // Appends resting contacts for the overlapping face pairs of the last CollectOverlaps on this pair:
    // one per approaching intersection, merged with those from `first` on that lie within 0.1 m with
    // nearly the same normal, the 30 fastest approaching kept. bodyA may be null (the world); bodyB must
    // be given. With useFaceFriction a face's own friction (when 0 or more) replaces the body's, and the
    // smaller of the two faces' values is taken.
    void AddContactConstraints(Body* bodyA, Body* bodyB, Array<Constraint>& list, int first,
                               double restitution, double frictionA, double frictionB,
                               bool useFaceFriction) const;
    // The same for the plane form, the plane being the world: contacts at points inside the rectangle of
    // the two corners are left out (nothing is left out when the corners are equal or null).
    void AddPlaneContactConstraints(Body* body, Array<Constraint>& list, int first, double restitution,
                                    double friction, const Vector2* excludeLow,
                                    const Vector2* excludeHigh) const;

    const MeshBase* meshA = nullptr;
    const MeshBase* meshB = nullptr;  // null in the plane form
    Vector3 planeP0, planeP1, planeP2;
};

// For sorting by approach speed, larger first: -1 when a's is larger, 1 when smaller, 0 when equal.
int CompareConstraintSpeed(const Constraint& a, const Constraint& b);
