// DampedWheel: one wheel of a car: a point-contact suspension and a slip-angle tyre, with its history.
#pragma once

#include <atomic>
#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Surface.h"
#include "geometry/Vector3.h"
#include "vehicles/TracePoint.h"
#include "vehicles/WheelState.h"

class Car;
class Constraint;
class RefAPI;
class Simulation;
class SymbolMesh;

// The suspension is a linear spring, preloaded so that it carries the static load L at zero travel, with
// a double-rate zone below `travelMid` and a viscous damper, acting along the car's down axis. The tyre
// gives a braking (or driving) force along its rolling direction and a lateral force that grows linearly
// with the slip angle up to `maxSlip` (for a friction of 1), both bounded by the friction circle. Each
// step the wheel adds one force at its contact point to the car; nothing of it enters the contact solver.
//
// Frames: the car body frame has its origin at the car's centre of mass, x forward, y left, z up. SI
// units; angles in radians.
//
// Threads: ComputeForces, RecordState and the track points run in the evaluating thread; GetState and
// the track readers may run in the host's thread at the same time. The history is sized by ResetToTime
// before a run and never moves during it; the states the host may read are published after each record.
// The track points grow under the simulation's contact lock, which their readers take shared.
//
// The Surface base is only a draw-list handle for the tyre track; its own lists stay empty.
class DampedWheel : public Surface {
public:
    // L = static load in N; k = L / g x stiffnessFactor, c = L / g x dampingFactor. The simulation may be
    // null (no ground: the wheel never touches anything). The car is not counted.
    DampedWheel(Simulation* simulation, Car* car, const Vector3& mountPoint, double restDistance,
                double staticLoad, double stiffnessFactor, double dampingFactor, double travelMin,
                double travelMid, double travelMax, double radius, double width);
    ~DampedWheel() override;

    // One step of suspension and tyre forces, added to the car at the contact point.
    void ComputeForces();
    // The outcome of a step without ground contact: relaxed travel, no forces, an open track run closed.
    void ClearContact();
    // Records the tyre track: a sliding point opens or extends a run (points closer than 0.2 m to the
    // last one are skipped), a point without sliding closes an open run (with the point itself first when
    // endPoint is set).
    void AddTracePoint(const Vector3& point, const Vector3& normal, bool sliding, bool endPoint);

    // History. Stores the current state as the simulation's current key (key 1 also fills key 0).
    void RecordState();
    // The state at t: the recorded states interpolated, clamped to the last published one; before 0 the
    // first state with the initial steer and mount offset; the unset time gives the current fields at
    // time 0 (after a reset: the state the reset left, while no state is published).
    WheelState GetState(double t) const;
    // Sizes the history for a run and restores the wheel to the key before t; track points from t on are
    // dropped. Steer and mount offsets are left for the car to set.
    void ResetToTime(double t);
    // The number of recorded states the host may read.
    int GetPublishedStateCount() const { return publishedStates.load(std::memory_order_acquire); }

    // The track points, copied under the simulation's lock (the drawing reads from the copy).
    bool CopyTrace(Array<TracePoint>& out) const;
    int GetTraceCount() const;

    // Drawing (DampedWheelDrawing.cpp), in the host's thread. Times in s; before 0 the wheel shows its
    // initial steer; the unset time -1.7e308 shows the current fields.
    //
    // Queues the wheel as the handle of its tyre track for the display time (the unset time: the
    // simulation's animation time); the renderer draws it back through DrawCustom.
    void DrawTrack(RefAPI* renderer, double t);
    // The tyre track, 5 cm above the ground: while the simulation plays up to the earlier of the time of
    // key partId and the last computed step, else whole. Lines in the top view and with the software
    // renderer, else ribbons of the tyre width that fade in and out at the ends of each run.
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override;
    // The wheel cylinder at t, steered and spun, its centre r above the contact point; nothing outside
    // the view.
    void Draw(RefAPI* renderer, double t);
    // The wheel's top-view outline at t (2r long, w wide), faded as the car's inactive parts are.
    void DrawPath(RefAPI* renderer, double t);

    // The shared wheel cylinder (a unit cylinder about the y axis, made by the first wheel), or null.
    static SymbolMesh* SharedMesh();
    // Number of wheels that use the shared mesh.
    static int SharedMeshUsers();

    Simulation* simulation;
    Car* car;  // while null the wheel computes nothing
    double travel = 0;             // spring travel of the last step, m, positive = extended
    double normalForce = 0;        // N of the last step
    double longitudinalForce = 0;  // Fx, along the rolling direction
    double lateralForce = 0;       // Fy, along the ground lateral direction
    double friction = 0;           // mu at the last contact, 0 without one
    double spinRate = 0;           // rad/s, for drawing
    double spinAngle = 0;          // rad, for drawing
    uint8_t absPhase = 0;          // flips every step; selects the ABS priority
    Vector3 mountPoint;            // car reference frame: x along the car, y = +-track/2, z = 0
    Vector3 mountOffset;           // added to the mount point to give the body-frame point
    Vector3 initialMountOffset;    // the offset before time 0
    double restDistance;           // mount point down to the ground contact at rest
    double staticLoad;             // L: share of the weight of the car's own mass, N
    double brakingLoad;            // share of the weight of the total mass, N
    double stiffness;              // k, N/m
    double damping;                // c, N s/m
    double travelMin, travelMid, travelMax;
    double steer = 0;              // rad, positive to the left
    double initialSteer = 0;       // used before time 0
    double maxSlip = 0.17453292519943295;  // slip angle of saturation at friction 1
    double brakeRatio = 0;         // in units of g
    double radius;
    double width;
    uint8_t brakeMode = 1;         // 1: the ratio brakes; 0: it drives
    uint8_t backward = 0;          // drive backwards
    uint8_t absOn = 0;             // anti-lock braking

private:
    struct Contact;
    // The segment cast from the top of the travel range down to its bottom; false without ground.
    bool CastGround(const Vector3& start, const Vector3& vector, Constraint& hit) const;
    // Steps 5 to 17 on a hit: false when the hit gives no usable contact.
    bool ApplyContact(const Vector3& mount, const Vector3& down, const Constraint& hit);
    // The tyre forces within the friction circle; writes longitudinalForce and lateralForce.
    void TyreForces(const Contact& contact);
    WheelState CurrentState(double time) const;
    void InitMesh();
    void RestoreRest();
    void DrawTrackPoints(RefAPI* renderer, int partId) const;

    Array<TracePoint> trace;
    Array<WheelState> history;
    WheelState resetState;  // what the host reads while no state is published
    std::atomic<int> publishedStates{0};
};

// The angle between the wheel plane and a direction, whichever way the wheel rolls: |fmod(a, 2 pi)|,
// folded to pi - a' above pi / 2.
double AcuteAngle(double a);
