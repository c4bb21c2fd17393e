// EEScontact: the record of one resolved collision contact and of a host's manual contact.
#pragma once

#include <cstdint>

#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"

// What a contact did to one of its bodies. Velocities m/s and rad/s, depth m, EES m/s.
struct ContactBodyState {
    Vector3 velocityBefore;
    Vector3 velocityAfter;
    Vector3 angularBefore;
    Vector3 angularAfter;
    double crushDepth = 0;
    double ees = 0;
    double eesUser = 0;  // the host's value
};

// Heading and elevation of a contact plane's normal, radians; heading 0 is the plane whose normal points
// along -y.
struct PlaneAngles {
    double heading = 0;
    double elevation = 0;
};

// A value record: copying copies every field and takes its own references to the two bodies, which stay
// alive as long as a record names them, so a record never dangles after the host removes a body.
// Destruction releases body B, then body A.
struct EEScontact {
    RefPtr<Body> bodyA;  // the one with the lower index in the body list when detected
    RefPtr<Body> bodyB;
    // On a manual contact: which contact of its pair it stands for, from 0; detected contacts keep -1.
    int32_t order = -1;
    double time = 0;                // impulse, s
    double timeDetect = 0;          // first overlap of the pair, s; the key of the contact id
    double depthOfPenetration = 0;  // delay between the first overlap and the impulse, s
    Vector3 position;               // contact point
    Vector3 planeNormal;
    Vector3 deltaVelocity;  // velocity of A relative to B at the point after the impulse
    Vector3 impulse;        // on A, N s; B receives its negative
    Vector3 stickImpulse;   // (1 + restitution) x the impulse that would stop the relative motion
    double friction = 0;
    double restitution = 0;
    uint8_t manual = 0;    // shaped by a manual contact
    uint8_t redetect = 0;  // manual contact: recompute position and plane at its next detection
    ContactBodyState stateA;
    ContactBodyState stateB;

    EEScontact() = default;
    EEScontact(Body* a, Body* b, double impulseTime, double detectTime, int32_t pairOrder)
        : bodyA(a), bodyB(b), order(pairOrder), time(impulseTime), timeDetect(detectTime) {}

    // Names the pair (a, b) in either order.
    bool IsOfPair(const Body* a, const Body* b) const {
        return (bodyA == a && bodyB == b) || (bodyA == b && bodyB == a);
    }

    // The angles of the normalised plane normal: heading = atan2(n.y, n.x) + pi/2 in (-pi/2, 3pi/2],
    // elevation = atan2(n.z, |n.xy|).
    PlaneAngles GetPlaneAngle() const;
    // The unit normal of those angles; with a positive snap angle (radians) both angles are first rounded
    // to its nearest multiple.
    void SetPlaneAngle(double heading, double elevation, double snapAngle);
};
