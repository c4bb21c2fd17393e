// Car: the body kind 2: a rigid body on axles of damped wheels, with its type, mass, steering and brakes.
#pragma once

#include <cstdint>
#include <mutex>

#include "geometry/Array.h"
#include "geometry/Matrix3.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"
#include "vehicles/CarSeqItem.h"
#include "vehicles/CarTrackSurface.h"
#include "vehicles/DampedWheel.h"

class Constraint;
class RefAPI;
class Simulation;

// Frames: x forward, y left, z up. Wheel mounts and axle positions are measured from the car's reference
// point; the body position is the centre of mass. The mass record's centre offset c is the shift of the
// centre of mass that the cargo causes, in the car's own convention: c.x rearward from the reference
// point, c.z upward, c.y = 0; the reference point lies at (c.x, 0, -c.z) from the centre of mass. The core
// never reads that offset. The reference point stands at the centre-of-gravity height above the ground,
// which is every wheel's rest distance. SI units, angles in radians, axles counted from 1.
//
// Wheels: axle a has its left wheel at index 2a - 2 and its right one at 2a - 1; at most 5 axles. The
// step reaches the car only through the Body operations it overrides.
//
// Threads: every setter below stops a running evaluation before it changes anything, so the worker never
// steps wheels that the host frees or rewrites. The Apply... and Steer... forms change only what the
// control sequence sets during a step and are for the evaluating thread.
class Car : public Body {
public:
    // What GetType reports for a car.
    static constexpr int kBodyType = kBodyTypeCar;

    explicit Car(SimulationClock* owner);
    ~Car() override;

    int GetType() const override { return kBodyType; }
    // The wheels' histories from t on, then the body's keys.
    void ResetToTime(double t) override;
    // The wheels' states, then the body's key.
    void RecordKey() override;
    // The control sequence, then every wheel's forces in array order, then the body's own forces, then
    // the drawbar's. A failure inside is counted and logged once per run; the step goes on.
    void ComputeForces() override;
    // The body's step, then the drawbar's, whose yaw then steers axle 1 of a steered trailer.
    void Integrate() override;
    // The hitch joints to the leader for the contact solver.
    void AddConstraints(Array<Constraint>& pool) override;
    // With `place` a trailer is set onto its leader's coupling point; with `propagate` its own trailer
    // follows.
    void UpdateDependencies(Body* other, bool propagate, bool place) override;
    // The sequence items, then (when asked) the kinematic segments.
    int GetKinPointCount(bool withKinematics) const override;
    // Item i's start (type 1 for item 0, else 2 after a by-time and 3 after a by-distance item), then
    // the segments' start times.
    double GetKinPointTime(int i, int* type = nullptr) const override;
    // The brake lag of a braking item or of a speeding-up or braking segment, else 0.
    double GetKinPointValue(int i) const override;
    // Lays the body on the ground, then raises its initial position by `height` along the car's up axis.
    void ToPlane() override;
    // Own mass without cargo, kg, at least 1e-6.
    void SetMass(double mass) override;
    double GetMass() const override { return ownMass; }
    // The base inertia (without cargo); the cargo is added on top.
    void SetInertia(const Vector3& diagonal) override;
    Vector3 GetInertia() const override;
    // The base's, then the segment's start is raised by `height` (unless only its height was set).
    void SetKinPosition(int i, const Vector3& p, bool heightOnly) override;

    // The model is fitted to the car box: its thin side parts are measured and left out of the width.
    bool SetSurface(const wchar_t* fileName, double tolerance, int32_t leafSize, const Matrix4* matrix) override;
    bool SetSurface(Surface* given, double tolerance, int32_t leafSize, const Matrix4* matrix) override;
    // The car box (length, width, total height), each at least 1e-6.
    void SetSize(const Vector3& size) override;
    Vector3 GetSize() const override { return size; }
    // Places the model so that its box spans the car box and its underside stands `height` above ground.
    void UpdateMeshTransform() override;

    // Every default of the type, two new axles; cargo, ABS, brake characteristic are kept.
    void SetDefault(int32_t carType, int32_t suspensionType);
    // The type's hitch defaults; mass, size, axles and heights stay.
    void SetCarType(int32_t carType);
    int32_t GetCarType() const { return carType; }
    void SetSuspensionType(int32_t type);
    int32_t GetSuspensionType() const { return suspensionType; }
    // Cargo masses 1 to 4 in kg, each at least 0: behind the front seats, on the rear seats, on the roof,
    // behind the last axle.
    void SetCargo(double m1, double m2, double m3, double m4);
    double GetCargo(int i) const { return i >= 0 && i < 4 ? cargo[i] : 0; }
    void SetCOGheight(double h);
    double GetCOGheight() const { return cogHeight; }
    void SetHeight(double h);
    double GetHeight() const { return height; }
    void SetOverhang(double d);
    double GetOverhang() const { return overhang; }
    void SetHitchParams(const double h[5]);
    void GetHitchParams(double h[5]) const;
    // Lower and upper limit of the first, then of the second hitch joint angle.
    void GetHitchLimits(double limits[4]) const;
    bool GetCollidesWithLeader() const { return collidesWithLeader != 0; }
    void SetSteeredTrailerInitialAngle(double a);
    double GetSteeredTrailerInitialAngle() const { return steeredTrailerInitialAngle; }
    void SetBrakeCharacteristic(uint8_t on);
    uint8_t GetBrakeCharacteristic() const { return brakeCharacteristic; }

    // Axles. An axle outside 1 .. count leaves the car as it is (the double getters give 0, the
    // out-pointer getters write nothing).
    void SetAxleCount(int n);  // clamped to [0, 5]
    int GetAxleCount() const { return wheels.Count() / 2; }
    // Axle 1: its x; a later axle: its distance behind the previous one (at least 1e-6). Later axles move
    // with it.
    void SetAxleBase(int axle, double d);
    double GetAxleBase(int axle) const;
    void SetAxleWidth(int axle, double w);
    double GetAxleWidth(int axle) const;
    void SetAxleTire(int axle, double radius, double width);  // each at least 1e-6
    void GetAxleTire(int axle, double* radius, double* width) const;
    void SetAxleMaxSlip(int axle, bool left, double angle);  // at least 0
    double GetAxleMaxSlip(int axle, bool left) const;
    void SetAxleSuspension(int axle, bool left, double k, double c);  // each at least 0.1
    void GetAxleSuspension(int axle, bool left, double* k, double* c) const;
    void SetABS(uint8_t on);
    uint8_t GetABS() const;
    void SetWheelBrakeMode(uint8_t brake);
    void SetWheelBackward(uint8_t backward);
    // The brake ratio of one wheel, at least 0.
    void SetAxleBrakeRatio(int axle, double ratio, bool left);

    // The forms the control sequence uses during a step: no stop.
    void ApplyWheelBrakeMode(uint8_t brake);
    void ApplyWheelBackward(uint8_t backward);
    void ApplyAxleBrakeRatio(int axle, double ratio, bool left);

    // Steering, positive to the left. axle < 1: every front wheel by the Ackermann rule about the middle
    // of the rear axles; axle >= 1: that axle. `initial` writes the steer used before time 0.
    void SetSteering(double angle, int axle, bool initial);
    void SetAxleSteering(int axle, double angle, bool initial);
    void Steer(double angle, int axle, bool initial);
    void SteerAxle(int axle, double angle, bool initial);
    // The mean recorded steer of the axle's wheels at t.
    double GetAxleSteering(int axle, double t) const;
    // The car's steering at t, back from the first usable front wheel; 0 when it cannot be formed.
    double GetSteering(double t) const;

    // Brakes. z in units of g, decelerations in m/s^2; a ratio array has 10 entries in wheel order.
    // Rear-axle braking force (in units of the weight) at which both axles use the same adhesion.
    double IdealRearBraking(double z) const;
    // Fits the two-segment characteristic through the ideal curve at z = 0, 0.5 and 1.
    void UpdateBrakeCharacteristic();
    // The rear axle's share of the braking force by the characteristic, in [0, 1].
    double InstalledRearShare(double z) const;
    // One ratio per existing wheel for the deceleration a.
    void SetAcceleration(double a, double* ratios) const;
    // The deceleration the ratios give with the car's adhesion; 0 for null.
    double GetDeceleration(const double* ratios) const;
    double GetBrakeKnee() const { return brakeKnee; }
    double GetBrakeSlope1() const { return brakeSlope1; }
    double GetBrakeSlope2() const { return brakeSlope2; }

    // Mass, inertia, cargo, then wheels and brakes, after every change of the car's parameters.
    void UpdateMass();
    // Axle loads, offsets, rest distance and suspension rates of every wheel, then the mesh.
    void UpdateWheels();
    // The lateral width of the model's thin side parts (mirrors and the like) beyond the body.
    double EvalOverlapedPart() const;
    double GetOverlappedPart() const { return overlappedPart; }

    // ---- Control sequence (CarSequence.cpp) ----
    // Items are addressed by their index (0 .. count - 1); item 0 always exists. Setters stop a running
    // evaluation first; the readers that copy take the sequence's lock, since the worker derives the
    // items' start, duration and distance every step.
    int GetSeqCount() const;
    // The item for the evaluating thread and tests; null outside the sequence.
    CarSeqItem* GetSeqItem(int i);
    // A copy of item i; false outside the sequence.
    bool CopySeqItem(int i, CarSeqItem* out) const;
    // Item i (index >= 0), or for a negative index the state the sequence gives at t; false for an
    // index past the last item.
    bool GetSeqState(int index, double t, CarSeqItem* out) const;
    // The last item that starts at or before t, -1 when none.
    int GetSeqIdFromTime(double t) const;
    // From the last item down, the first whose start falls on the key, -1 when none.
    int GetSeqIdFromKey(int key) const;
    // Splits the item that holds t; the new item's index, or -1 before item 0's start.
    int AddSeqItem(double t);
    // A by-time item of no length before item i (0 < i <= count); i, or -1.
    int InsertSeqItem(int i);
    // Removes item i (1 <= i < count).
    bool RemoveSeqItem(int i);
    // Edits of item i; nothing outside the sequence. Axle index 0 .. 4 is axle 1 .. 5, wheel index
    // 0 .. 9 is 2 (axle - 1) + (0 left, 1 right). Times and lengths are stored at least 0: a negative
    // ramp time would ramp away from the target and a negative length start later items earlier.
    void SetSeqAxleAngle(int i, int axleIndex, double angle);
    void SetSeqWheelRatio(int i, int wheelIndex, double ratio);
    void SetSeqSteeringTime(int i, double seconds);
    void SetSeqBrakeLag(int i, double seconds);
    void SetSeqBrakeMode(int i, uint8_t brake);
    void SetSeqBackward(int i, uint8_t backward);
    void SetSeqHitch(int i, uint8_t released);
    void SetSeqLength(int i, uint8_t byTime, double duration, double distance);
    // The item's ratios for the deceleration a, m/s^2 (SetAcceleration).
    void SetSeqAcceleration(int i, double a);
    // Evaluates the sequence at the state whose forces are being computed: derives the items' timing
    // from the recorded motion, writes the current state's steering, ratios and modes into the wheels,
    // then steers after the followed track, if any. For the evaluating thread.
    void ApplySequence();

    // ---- Trailers and hitches (CarTrailer.cpp) ----
    // The leader, or null when this car or the leader is disabled.
    Car* GetLeader() const;
    // The first car of the simulation whose leader is this car, or null.
    Car* GetTrailer() const;
    // Whether the car is this car's leader or, recursively, up the leader's chain.
    bool IsLeader(const Car* car) const;
    // Couples to the leader (null uncouples); a leader that would close a cycle uncouples.
    void SetLeader(Car* leader);
    // The host's form: a car becomes the leader, no body uncouples, any other body changes nothing.
    void CoupleTo(Body* body);
    // The hitch point at t in the world; a steered trailer's drawbar turned by the steering (the unset
    // value: its recorded axle-1 angle).
    Vector3 GetHitchPoint(double t, double steering = kBodyUnset) const;
    // The leader's coupling point at t in the world; the own hitch point without a leader.
    Vector3 GetCouplingPoint(double t) const;
    bool IsHitchReleased() const { return hitchReleased != 0; }
    // Whether the body is the stored leader, disabled or not.
    bool IsCoupledTo(const Body* body) const { return body && leader.Get() == body; }
    // The drawbar body of a steered trailer: in no body list, stepped by the car.
    Body* GetDrawbar() const { return drawbar.Get(); }

    // Drawing (CarDrawing.cpp), in the host's thread, also while an evaluation runs. Times in s; negative
    // times belong to the kinematic pre-impact phase; the unset time -1.7e308 stands for the current
    // state (the tracks: the animation time). Lines are drawn in the current line colour unless said.
    //
    // The model, the wheels (turned towards the direction of travel before time 0) and the hitch.
    void Draw(RefAPI* renderer, double time, int key) override;
    // The outline, an arrow at axle 1, the direction line and, from time 0 on, the wheel outlines; only
    // the outline for a car outside the view.
    void DrawMarker(RefAPI* renderer, double time) override;
    // The slot the step markers and the bodies at keys call: the direction line.
    void DrawCentreLine(RefAPI* renderer, double time) override { DrawDirectionLine(renderer, time); }
    // A line of 1 m from the top of the model along the direction of travel, in the tyre colour.
    void DrawDirectionLine(RefAPI* renderer, double time);
    // The car box without the model's side parts, with its diagonals exactly at time 0.
    void DrawOrientedBox(RefAPI* renderer, double time) override;
    // The outlines of the front wheels at the end of the interval, then the body's path.
    void DrawPath(RefAPI* renderer, double time, double interval) override;
    // The slot the simulation's extras call: the tyre tracks.
    void DrawExtras(RefAPI* renderer, double time) override { DrawTracks(renderer, time); }
    // Queues every wheel's tyre track and the pre-impact marks for the time.
    void DrawTracks(RefAPI* renderer, double time);
    // Drawbar and coupling lines of a trailer (types 2, 3 and 4).
    void DrawHitch(RefAPI* renderer, double time);
    // The tyre marks of the braking segments of the kinematic sequence, up to the display time -n x step
    // while the simulation plays, else whole: lines in the top view and with the software renderer,
    // strips of the tyre width that fade in and out otherwise.
    void BuildTrackMarks(RefAPI* renderer, int n);
    CarTrackSurface* GetTrackSurface() const { return trackSurface.Get(); }

    int GetWheelCount() const { return wheels.Count(); }
    DampedWheel* GetWheel(int i) const { return i >= 0 && i < wheels.Count() ? wheels[i].Get() : nullptr; }
    // The step's failures inside ComputeForces since the last reset.
    int GetForceFailures() const { return forceFailures; }

private:
    // The owning simulation, or null for a car on a test clock.
    Simulation* Owner() const;
    void StopEvaluation() const;
    // The type whose behaviour the car has: its own for 0 .. 6, else type 0.
    int32_t TableType() const;
    // Both wheels of the axle (from 1), or false.
    bool AxleWheels(int axle, DampedWheel** left, DampedWheel** right) const;
    DampedWheel* SideWheel(int axle, bool left) const;
    void AppendWheel();
    void RefitMesh();
    void AddCargo(double wheelbase);
    // The x of the wheels' reference line (the middle of the rear wheels); false without rear wheels.
    bool ReferenceLine(double* xRef) const;
    // l1 and l2 of a two-axle car, and h of the shifted centre of mass.
    void AxleDistances(double* l1, double* l2, double* h) const;
    // Sequence steps: the items' timing, the state applied, the track followed.
    void DeriveSeqTiming(double t, double step, double tEnd, int* last);
    void DeriveSeqItem(CarSeqItem& item, bool lastItem, double t, double tEnd, double* s) const;
    double SeqItemDuration(const CarSeqItem& item, double s, double tEnd, double t) const;
    void ApplySeqState(const CarSeqItem& state, int last);
    void FollowTrack(double t);
    // Edits item i under the lock, a running evaluation stopped first; nothing outside the sequence.
    template <class Edit>
    void EditSeqItem(int i, Edit edit);
    // Trailer steps.
    bool HasHitchedLeader() const;
    bool IsSteeredTrailerWithLeader() const;
    void ResetDrawbar(double t);
    void SteerByDrawbar();
    void PlaceOnLeader(Body* other);

    Array<RefPtr<DampedWheel>> wheels;
    int32_t carType = 0;
    int32_t suspensionType = 2;
    Matrix3 baseInertia;
    double ownMass = 0;
    double cogHeight = 0.54;
    double height = 0.26;
    double overhang = 0;
    double brakeKnee = 0.5;
    double brakeSlope1 = 0;
    double brakeSlope2 = 0;
    double cargo[4] = {0, 0, 0, 0};
    double steeredTrailerInitialAngle = 0;
    double overlappedPart = 0;
    Vector3 size;
    uint8_t brakeCharacteristic = 0;
    double hitch[5] = {0, 0, 0, 0, 0};
    double hitchLimits[4] = {0, 0, 0, 0};
    uint8_t collidesWithLeader = 1;
    int forceFailures = 0;
    Array<CarSeqItem> sequence;
    mutable std::mutex sequenceLock;
    uint8_t hitchReleased = 0;
    RefPtr<Car> leader;
    RefPtr<Body> drawbar;
    // The draw-list handle of the pre-impact tyre marks; the car holds its only reference.
    RefPtr<CarTrackSurface> trackSurface{new CarTrackSurface(Owner(), this)};
};
