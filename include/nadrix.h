/* nadrix.h: the C interface of the nadrix accident-reconstruction library.
 *
 * Conventions: an adding function takes a wanted id (negative: the next free one) and returns the id or
 * -1; a getter with out-pointers returns 1 on success and 0 on failure and skips every null out-pointer;
 * an Is function returns 0 or 1; a setter does nothing for an id that does not exist. Units are metres,
 * seconds, kilograms and radians. Wide strings are wchar_t. Nothing thrown inside reaches the caller. */
#ifndef NADRIX_H
#define NADRIX_H

#include <stdint.h>
#include <wchar.h>

#include "nxplatform.h"

#ifdef __cplusplus
#define NX_EXTERN_C extern "C"
#else
#define NX_EXTERN_C
#endif

#define NX_API NX_EXTERN_C __attribute__((visibility("default")))
/* The calling-convention slot of the interface; it has no meaning on x86-64. */
#define NX_CALL

/* ---- Models ---------------------------------------------------------------------------------------- */

/* Reads a tqn, 3DS or ASE model (chosen by ".tqn", ".3ds" or ".ase" in the name, whatever its case) and
 * writes it as a zrm model file. Returns 1 when the target was written, else 0 (no partial file is left). */
NX_API int NX_CALL helpers_ConvertToZRM(const wchar_t* sourceFile, const wchar_t* targetFile);

/* ---- sim_: the current simulation as a whole ------------------------------------------------------
 * One simulation is current at a time. Without one, setters and actions do nothing and getters return
 * the defaults named below. Times are seconds; a key is the index of a recorded step, time = key × step,
 * negative keys belong to the kinematic pre-impact phase. Every call that changes the scene first stops
 * a running evaluation. */

/* Replaces the current simulation by a new one with default settings and the fixed, disabled ground body
 * (id 666); a running evaluation of the old one is stopped first. */
NX_API void NX_CALL sim_New(void);
/* Releases the current simulation (stopping its evaluation); afterwards there is none. */
NX_API void NX_CALL sim_Delete(void);

/* Adds a plain body; a negative id gives the smallest id of 1 or more not in use, any other id is taken
 * as given (not checked for uniqueness). Returns the id, or -1 on failure or without simulation. */
NX_API int NX_CALL sim_AddBody(int id);
/* Removes the first body with the id, whatever its kind; nothing for an unknown id. */
NX_API void NX_CALL sim_RemoveBody(int id);
/* Adds a car of type 0 (two axles, 1323.95 kg, flags 0); the id as for sim_AddBody. Returns the id, or -1
 * on failure or without simulation. */
NX_API int NX_CALL sim_AddCar(int id);
/* Removes the first body with the id when it is a car; nothing for any other id. */
NX_API void NX_CALL sim_RemoveCar(int id);
/* Adds a barrier: a 1 x 1 x 1 m block of 100 kg, centre of gravity 0.5 m above its underside, level 30,
 * flags 0; the id as for sim_AddBody. Returns the id, or -1 on failure or without simulation. */
NX_API int NX_CALL sim_AddBarrier(int id);
/* Adds an empty multibody; the id as for sim_AddBody. A definition file (may be null) is read into it;
 * whether the reading succeeds does not change the result. Returns the multibody's id, or -1 on failure
 * or without simulation. */
NX_API int NX_CALL sim_AddMultiBody(int id, const wchar_t* definitionFile);
/* Removes the multibody with the id, with its parts, belts and no-contact pairs; nothing for any other
 * id. */
NX_API void NX_CALL sim_RemoveMultiBody(int id);

/* Throws away the keys from time t (s) on: every body goes back to the key before t, or before the
 * current time when that is earlier. */
NX_API void NX_CALL sim_Reset(double t);
/* Resets one body and every body whose motion depended on it from time t (s); t <= 0 always applies.
 * Nothing for an unknown id. */
NX_API void NX_CALL sim_ResetBody(int id, double t);
/* Rebuilds the kinematic pre-impact sequence of the body and the minimum time; an unknown id rebuilds
 * every sequence. */
NX_API void NX_CALL sim_EvalKinematics(int id);
/* Evaluates from time t (s) to the maximum time in the calling thread, sending a paint to w1 and w2 (each
 * may be null) at most every 300 ms and once at the end. With a body id (else -1), only that body and the
 * bodies that interact with it are re-evaluated. The contact id (low and high 32-bit halves) names a
 * contact to re-detect, -1 for none. The flag is not used. */
NX_API void NX_CALL sim_EvalSynchronous(NxWindow* w1, NxWindow* w2, double t, int bodyId, int flag,
                                        int contactIdLow, int contactIdHigh);
/* As sim_EvalSynchronous, in a worker thread: returns once the run ends or after about 50 ms; paints are
 * posted at most every max(3 × last paint time, 1000 ms) and once at the end. */
NX_API void NX_CALL sim_EvalAsynchronous(NxWindow* w1, NxWindow* w2, double t, int bodyId, int flag,
                                         int contactIdLow, int contactIdHigh);
/* Stops a running asynchronous evaluation after its current step and waits for it. */
NX_API void NX_CALL sim_EvalStop(void);
/* Progress of the evaluation: current time / maximum time in [0, 1]; 0 without simulation. */
NX_API double NX_CALL sim_EvalStatus(void);
/* Runs the evaluation worker below normal priority (low != 0) or at normal priority, at once when one
 * runs; nothing without simulation. */
NX_API void NX_CALL sim_SetEvalPriority(int low);
/* 1 when the worker runs below normal priority, else 0; 0 without simulation. */
NX_API int NX_CALL sim_IsEvalPriorityLow(void);

/* The key the host selected; stored unchecked. */
NX_API void NX_CALL sim_SetSelectedKey(int key);
/* The selected key limited to the evaluated keys (the upper end wins); -1 without simulation. */
NX_API int NX_CALL sim_GetSelectedKey(void);
/* The key the host marked by picking; stored unchecked. */
NX_API void NX_CALL sim_SetHitKey(int key);
/* The hit key when it is evaluated, else sim_GetNumKeysKinematics() - 1 (no key): for a key past the
 * evaluated keys and for one below the kinematic keys alike; -1 without simulation. */
NX_API int NX_CALL sim_GetHitKey(void);
/* Number of keys from 0 to the maximum time: trunc(maximum time / step) + 1; 1 without simulation. */
NX_API int NX_CALL sim_GetNumKeys(void);
/* trunc(minimum time / step) - 1: one below the first key of the pre-impact phase; 0 without
 * simulation. */
NX_API int NX_CALL sim_GetNumKeysKinematics(void);
/* Time of a key in s: key × step; 0 without simulation. */
NX_API double NX_CALL sim_TimeFromKey(int key);
/* Key of a time t (s): trunc((t + 1e-12) / step), saturated to the int range (NaN gives 0); 0 without
 * simulation. */
NX_API int NX_CALL sim_KeyFromTime(double t);
/* Start of the earliest kinematic pre-impact phase in s, from -30 to 0; 0 without simulation. */
NX_API double NX_CALL sim_GetMinTime(void);

/* Integration step in s, clamped to [0.0001, 0.005]; 0.005 without simulation. */
NX_API void NX_CALL sim_SetIntegrationStep(double step);
NX_API double NX_CALL sim_GetIntegrationStep(void);
/* End of the evaluation in s, clamped to [0.1, 300]; 6 without simulation. */
NX_API void NX_CALL sim_SetMaxTime(double time);
NX_API double NX_CALL sim_GetMaxTime(void);
/* Delay between the first overlap of two bodies and their impulse in s, clamped to [0, 0.06]; 0.03
 * without simulation. */
NX_API void NX_CALL sim_SetDetectTime(double time);
NX_API double NX_CALL sim_GetDetectTime(void);
/* Restitution of contacts whose bodies leave it unset, clamped to [-0.99, 1]; 0.1 without simulation. */
NX_API void NX_CALL sim_SetDefaultContactRestitution(double restitution);
NX_API double NX_CALL sim_GetDefaultContactRestitution(void);
/* Friction of contacts whose bodies leave it unset, clamped to [0.01, 2]; 1 without simulation. */
NX_API void NX_CALL sim_SetDefaultContactFriction(double friction);
NX_API double NX_CALL sim_GetDefaultContactFriction(void);
/* EES threshold in m/s; values at or below 0 store 0; 0 without simulation. */
NX_API void NX_CALL sim_SetEESlimit(double limit);
NX_API double NX_CALL sim_GetEESlimit(void);
/* Time shown while the host plays the recorded motion, in s; a time past the last evaluated key starts
 * again at the minimum time. 0 without simulation. */
NX_API void NX_CALL sim_SetAnimationTime(double time);
NX_API double NX_CALL sim_GetAnimationTime(void);
/* Refresh-stop mode (flag != 0): an asynchronous evaluation computes only two steps from time 0 in the
 * calling thread. The getter returns 0 or 1; 0 without simulation. */
NX_API void NX_CALL sim_SetRefreshStop(int flag);
NX_API int NX_CALL sim_GetRefreshStop(void);

/* ---- collision_: the contacts of the current simulation ---------------------------------------------
 * A contact is named by its 64-bit id: (smaller body id x 1000 + larger body id) x 1000000 + the key of
 * its first overlap; ids are unique only for body ids below 1000 and keys below 1000000. Detected contacts
 * are found by the evaluation; manual contacts are the host's, and the evaluation applies the manual
 * contact of a pair and order in place of the detected one. Getters show the manual contact when one
 * carries the id, else the detected one; setters edit the manual contact, making it from the detected
 * contact of the id first. Setters and the manual-contact edits stop a running evaluation. Without
 * simulation or contact, getters return 0 (counts 0, ids -1) and setters do nothing. Times s, lengths m,
 * speeds m/s, impulses N s, angles radians. */

/* Selects the contact of the id when it exists, else selects none (-1); a negative id selects none. */
NX_API void NX_CALL collision_SetSelected(int64_t id);
/* The selected contact's id; -1 when none. */
NX_API int64_t NX_CALL collision_GetSelected(void);
/* 1 when the id is the selected one, else 0. */
NX_API int NX_CALL collision_IsSelected(int64_t id);
/* Removes every manual contact whose first overlap is at or after time t (s). */
NX_API void NX_CALL collision_RemoveManualEESfromTime(double t);
/* Number of manual contacts; 0 without simulation. */
NX_API int NX_CALL collision_GetManualEEScontactCount(void);
/* Id of the manual contact at the index (creation order); -1 outside [0, count). */
NX_API int64_t NX_CALL collision_GetManualEEScontactID(int index);
/* Number of detected contacts; 0 without simulation. */
NX_API int NX_CALL collision_GetEEScontactCount(void);
/* Id of the detected contact at the index (time order); -1 outside [0, count). */
NX_API int64_t NX_CALL collision_GetEEScontactID(int index);
/* Which contact of its body pair the manual contact stands for (from 0), -1 when no manual contact has
 * the id. Returns 1, or 0 without simulation. */
NX_API int NX_CALL collision_GetManualEEScontactOrder(int64_t id, int* order);
/* Sets the order of the manual contact of the id (any value); nothing when there is none. */
NX_API void NX_CALL collision_SetManualEEScontactOrder(int64_t id, int order);
/* Ids of the two bodies, -1 for a missing one. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetBodyIDs(int64_t id, int* idA, int* idB);
/* In order: A's speed before and after, crush depth, EES and host's EES; the same for B; the time of the
 * impulse, the restitution and the friction. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetInfo(int64_t id, double* speedBeforeA, double* speedAfterA, double* crushA,
                                     double* eesA, double* eesUserA, double* speedBeforeB, double* speedAfterB,
                                     double* crushB, double* eesB, double* eesUserB, double* time,
                                     double* restitution, double* friction);
/* 1 when the contact was shaped by a manual contact, else 0 (also when there is no such contact). */
NX_API int NX_CALL collision_GetStateManual(int64_t id);
/* The contact point in m. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetPosition(int64_t id, double* x, double* y, double* z);
NX_API void NX_CALL collision_SetPosition(int64_t id, double x, double y, double z);
/* Time of the impulse in s. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetTime(int64_t id, double* t);
/* Time of the pair's first overlap in s. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetTimeDetect(int64_t id, double* t);
/* Delay between the first overlap and the impulse in s (0: at the first overlap). Returns 1, or 0 when
 * there is no such contact. The setter also makes the next evaluation recompute the point and plane. */
NX_API int NX_CALL collision_GetDepthOfPenetration(int64_t id, double* delay);
NX_API void NX_CALL collision_SetDepthOfPenetration(int64_t id, double delay);
/* Restitution (stored unclamped; 0: plastic). Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetRestitution(int64_t id, double* restitution);
NX_API void NX_CALL collision_SetRestitution(int64_t id, double restitution);
/* Friction coefficient (stored unclamped). Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetFriction(int64_t id, double* friction);
NX_API void NX_CALL collision_SetFriction(int64_t id, double friction);
/* The contact plane as heading in (-pi/2, 3pi/2] (0: normal along -y, pi/2: along +x) and elevation of its
 * normal, radians. Returns 1, or 0 when there is no such contact. The setter rounds both angles to the
 * theme's snap angle first when snap != 0. */
NX_API int NX_CALL collision_GetPlaneAngle(int64_t id, double* heading, double* elevation);
NX_API void NX_CALL collision_SetPlaneAngle(int64_t id, double heading, double elevation, int snap);
/* Size of the impulse in N s. Returns 1, or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetImpulse(int64_t id, double* impulse);
/* Speed of A relative to B at the point after the impulse, m/s. Returns 1, or 0 when there is no such
 * contact. */
NX_API int NX_CALL collision_GetDeltaVelocity(int64_t id, double* speed);
/* In order: EES of A and B, the host's EES of A and B (m/s), crush depths of A and B (m). Returns 1, or 0
 * when there is no such contact. */
NX_API int NX_CALL collision_GetEES(int64_t id, double* eesA, double* eesB, double* eesUserA, double* eesUserB,
                                    double* crushA, double* crushB);
/* The host's EES of A and B in m/s, on the manual contact and on the detected contact of the id. */
NX_API void NX_CALL collision_SetEESuser(int64_t id, double eesA, double eesB);
/* In order: speeds of A and B before, after, and the sizes of their velocity changes, m/s. Returns 1, or 0
 * when there is no such contact. */
NX_API int NX_CALL collision_GetLinearVelocities(int64_t id, double* beforeA, double* beforeB, double* afterA,
                                                 double* afterB, double* changeA, double* changeB);
/* In order: yaw rates of A and B before, then after the impulse, rad/s. Returns 1, or 0 when there is no
 * such contact. */
NX_API int NX_CALL collision_GetAngularVelocitiesZ(int64_t id, double* beforeA, double* beforeB, double* afterA,
                                                   double* afterB);
/* The contact plane's normal (unit for detected contacts, the host's vector as set otherwise). Returns 1,
 * or 0 when there is no such contact. */
NX_API int NX_CALL collision_GetPlaneNormal(int64_t id, double* x, double* y, double* z);
NX_API void NX_CALL collision_SetPlaneNormal(int64_t id, double x, double y, double z);
/* Removes the manual contact of the id; nothing when there is none. */
NX_API void NX_CALL collision_RemoveManualContact(int64_t id);
/* A manual contact of the two bodies for their first overlap at time t (s) and their contact of the
 * order (from 0); an existing manual contact of that id only gets the order and time. Returns its id, or
 * -1 and makes no record for an unknown body id, one body twice, a time that is not finite or whose key
 * lies outside 0 to sim_GetNumKeys() - 1, a negative order, or without simulation. */
NX_API int64_t NX_CALL collision_CreateManualEEScontact(int idA, int idB, double t, int order);

/* ---- body_: any body of the current simulation, by id ---------------------------------------------
 * Every body kind answers (plain body, car, barrier, multibody part). Without a simulation or for an id
 * that no body has, setters do nothing, getters with out-pointers return 0 and write nothing, getters of
 * a double return 0.0 and Is functions 0. Getters return 1 on success and skip null out-pointers. Times t
 * are seconds (negative in the pre-impact phase); a state at t is interpolated between the recorded keys.
 * Changing what the evaluation reads stops a running evaluation (selection, colour, top-view image and
 * video overlay leave it running); nothing starts one. Angles in radians. */

/* Loads the body's mesh from a model file (".tqn", ".ase", ".zrm", ".3ds"). Returns 1 when the body then
 * holds a surface, else 0 (the body keeps a unit box for picking). */
NX_API int NX_CALL body_SetSurface(int id, const wchar_t* file);
/* Image drawn in the top view instead of the mesh; null clears it. */
NX_API void NX_CALL body_SetShape2D(int id, const wchar_t* imageFile);
/* Scales the mesh to this size of its box, m, and gives the body the inertia of a box of that size. */
NX_API void NX_CALL body_SetSize(int id, double x, double y, double z);
/* Size of the mesh's box, m. */
NX_API int NX_CALL body_GetSize(int id, double* x, double* y, double* z);
/* Mass in kg (no clamp); the inertia becomes that of a box of the mesh size. */
NX_API void NX_CALL body_SetMass(int id, double mass);
NX_API int NX_CALL body_GetMass(int id, double* mass);
/* Mass in kg including what the body carries (a car's cargo). */
NX_API int NX_CALL body_GetMassTotal(int id, double* mass);
/* Diagonal inertia in the body frame, kg m^2; the mass is kept. */
NX_API void NX_CALL body_SetInertia(int id, double ixx, double iyy, double izz);
NX_API int NX_CALL body_GetInertia(int id, double* ixx, double* iyy, double* izz);
/* Diagonal inertia including what the body carries, kg m^2. */
NX_API int NX_CALL body_GetInertiaTotal(int id, double* ixx, double* iyy, double* izz);

/* Position of the centre of mass at time 0 (the initial state), m. */
NX_API void NX_CALL body_SetInitialPosition(int id, double x, double y, double z);
NX_API int NX_CALL body_GetInitialPosition(int id, double* x, double* y, double* z);
/* Position of the centre of mass at time t, m. */
NX_API int NX_CALL body_GetPosition(int id, double t, double* x, double* y, double* z);
/* Initial orientation as rotations a, b, c about the fixed x, y and z axes in that order; with snap != 0
 * each angle is first rounded to the nearest multiple of the theme's snap angle (halves round up). */
NX_API void NX_CALL body_SetInitialRotation(int id, double a, double b, double c, int snap);
NX_API int NX_CALL body_GetInitialRotation(int id, double* a, double* b, double* c);
/* Orientation at time t as the same three angles. */
NX_API int NX_CALL body_GetRotation(int id, double t, double* a, double* b, double* c);
/* Initial linear velocity in world axes, m/s; a zero vector sets the speed to 0 and keeps the direction. */
NX_API void NX_CALL body_SetInitialLinearVelocity(int id, double vx, double vy, double vz);
NX_API int NX_CALL body_GetInitialLinearVelocity(int id, double* vx, double* vy, double* vz);
/* Linear velocity at time t in world axes, m/s. */
NX_API int NX_CALL body_GetLinearVelocity(int id, double t, double* vx, double* vy, double* vz);
/* Direction of the initial velocity in world axes (normalised; a zero vector gives +x); the speed is kept. */
NX_API void NX_CALL body_SetInitialLinearVelocityDir(int id, double dx, double dy, double dz);
/* Unit direction of the initial velocity in world axes. */
NX_API int NX_CALL body_GetInitialLinearVelocityDir(int id, double* dx, double* dy, double* dz);
/* Initial speed in m/s, stored as given; the direction is kept. */
NX_API void NX_CALL body_SetInitialLinearVelocitySize(int id, double speed);
NX_API int NX_CALL body_GetInitialLinearVelocitySize(int id, double* speed);
/* Speed at time t, m/s; 0.0 without such a body. */
NX_API double NX_CALL body_GetLinearVelocitySize(int id, double t);
/* Direction of the initial velocity as heading (from +x towards +y) and pitch (above the ground plane). */
NX_API void NX_CALL body_SetInitialLinearVelocityAngle(int id, double heading, double pitch);
NX_API int NX_CALL body_GetInitialLinearVelocityAngle(int id, double* heading, double* pitch);
/* Heading and pitch of the velocity at time t (a standing body reads heading 0, pitch 0). */
NX_API int NX_CALL body_GetLinearVelocityAngle(int id, double t, double* heading, double* pitch);
/* Initial angular velocity in the body frame of the initial orientation, rad/s. */
NX_API void NX_CALL body_SetInitialAngularVelocity(int id, double wx, double wy, double wz);
NX_API int NX_CALL body_GetInitialAngularVelocity(int id, double* wx, double* wy, double* wz);
/* Angular velocity at time t in the body frame of t, rad/s. */
NX_API int NX_CALL body_GetAngularVelocity(int id, double t, double* wx, double* wy, double* wz);

/* Lays the body's initial state onto the fixed bodies below it (or the ground plane) when its to-plane
 * setting is on (body_SetToPlane). */
NX_API void NX_CALL body_ToPlane(int id);
/* Lets the body update what depends on the other body (null when no body has otherId); the two flags are
 * the kind's own (a car: propagate, place). Nothing for a plain body. */
NX_API void NX_CALL body_UpdateDependencies(int id, int otherId, int propagate, int place);
/* Selection state, shown by the views. */
NX_API void NX_CALL body_Select(int id);
NX_API void NX_CALL body_Deselect(int id);
NX_API int NX_CALL body_IsSelected(int id);
/* Colour of the mesh, RGBA in [0, 1], stored as given. */
NX_API void NX_CALL body_SetColor(int id, double r, double g, double b, double a);
NX_API int NX_CALL body_GetColor(int id, double* r, double* g, double* b, double* a);
/* Half the diagonal of the mesh's box, m; 0 without a mesh. */
NX_API int NX_CALL body_GetRadius(int id, double* radius);
/* A disabled body takes no part in the evaluation. Both calls rebuild every kinematic sequence and the
 * minimum time, also for an unknown id. */
NX_API void NX_CALL body_Enable(int id);
NX_API void NX_CALL body_Disable(int id);
NX_API int NX_CALL body_IsEnabled(int id);

/* Friction of resting contacts with the ground and fixed bodies (capped by the adhesion), clamped to
 * [0.001, 20]; 0.5 for a new body. */
NX_API void NX_CALL body_SetStaticFriction(int id, double mu);
NX_API int NX_CALL body_GetStaticFriction(int id, double* mu);
/* Restitution of resting contacts with the ground and fixed bodies, clamped to [0, 1]; 0.05 for a new
 * body. */
NX_API void NX_CALL body_SetStaticRestitution(int id, double e);
NX_API int NX_CALL body_GetStaticRestitution(int id, double* e);
/* Friction of resting contacts with other movable bodies (the smaller of the two bodies' values that are
 * set), clamped to [0.001, 20]; -1.7e308 (unset: the simulation's default) for a new body. Impacts take the
 * simulation's default or a manual contact's value. */
NX_API void NX_CALL body_SetDynamicFriction(int id, double mu);
NX_API int NX_CALL body_GetDynamicFriction(int id, double* mu);
/* Restitution of resting contacts with other movable bodies (the smaller of the values that are set),
 * clamped to [0, 1]; -1.7e308 (unset: the simulation's default) for a new body. Impacts take the
 * simulation's default or a manual contact's value. */
NX_API void NX_CALL body_SetDynamicRestitution(int id, double e);
NX_API int NX_CALL body_GetDynamicRestitution(int id, double* e);

/* Path length travelled from time 0 to t, m; 0.0 without such a body. */
NX_API double NX_CALL body_GetDistance(int id, double t);
/* Change of speed over the step that ends at t, m/s^2: (|v(t)| - |v(t - step)|) / step; 0.0 without such
 * a body. */
NX_API double NX_CALL body_GetAcceleration(int id, double t);
/* Change of velocity over the step that ends at t in the body frame of t, m/s^2. */
NX_API int NX_CALL body_GetAccelerationXYZ(int id, double t, double* ax, double* ay, double* az);
/* The state at t as the views label it: position (m), yaw (rotation about z), speed (m/s), heading of the
 * velocity, yaw rate (rad/s about the body's z axis). */
NX_API int NX_CALL body_GetInfo(int id, double t, double* x, double* y, double* z, double* yaw, double* speed,
                                double* heading, double* yawRate);
/* 1 when the outlines of the two bodies' boxes seen from above overlap at time t (one inside the other
 * included), else 0; 0 unless both bodies exist and have a mesh. */
NX_API int NX_CALL body_TestOverlap2D(int id, int otherId, double t);
/* Video overlay of the body: with setName != 0 and a name, the name becomes its first 99 characters; the
 * other flags (0 or not) choose the speed, distance and acceleration lines. */
NX_API void NX_CALL body_SetAnimInfo(int id, const wchar_t* name, int setName, int showSpeed,
                                     int showDistance, int showAcceleration);
/* The three overlay flags, each 0 or 1; nothing is written without such a body. */
NX_API void NX_CALL body_GetAnimInfo(int id, int* showSpeed, int* showDistance, int* showAcceleration);
/* Initial orientation as a quaternion (x, y, z, w), stored as given (not normalised). */
NX_API void NX_CALL body_SetInitialRotationQ(int id, double x, double y, double z, double w);
NX_API int NX_CALL body_GetInitialRotationQ(int id, double* x, double* y, double* z, double* w);
/* The raw initial velocity: direction in the frame of the initial orientation, stored as given, and speed
 * in m/s (a speed <= 0 stores 0 and keeps the direction). Saves and restores the two fields exactly. */
NX_API void NX_CALL body_SetInitialLinearVelocity4(int id, double dx, double dy, double dz, double speed);
NX_API int NX_CALL body_GetInitialLinearVelocity4(int id, double* dx, double* dy, double* dz, double* speed);
/* Friction coefficient of tyres and braking, clamped to [0.01, 20]; 0.78 for a new body. */
NX_API void NX_CALL body_SetAdhesion(int id, double adhesion);
NX_API int NX_CALL body_GetAdhesion(int id, double* adhesion);
/* Automatic EES (on != 0); with applyDefaults != 0 the dynamic friction and restitution become the
 * simulation's default contact values (clamped into the body's ranges) when on, or unset when off. On for a
 * new plain body. */
NX_API void NX_CALL body_SetAutoEES(int id, int on, int applyDefaults);
NX_API int NX_CALL body_GetAutoEES(int id, int* on);
/* Whether laying the body on the ground acts (on != 0); 1 for a new body. */
NX_API void NX_CALL body_SetToPlane(int id, int on);
NX_API int NX_CALL body_GetToPlane(int id, int* on);


/* ---- kinematicseq_: the pre-impact kinematic sequence of any body, by id ---------------------------
 * Before its first impact a body follows a sequence of segments in time order that ends at time 0 in its
 * initial state; segment indices count from 0. Each segment is a stretch of constant speed, speeding up
 * or braking (with a brake lag in which the acceleration builds up and counts half), given by duration
 * or distance, with a curve radius, a start height and an orientation at its start. Without a simulation
 * or for an id that no body has, setters do nothing and getters return 0 and write nothing; a segment
 * index outside the sequence makes a setter do nothing and a segment getter return 0. Getters return 1
 * on success and skip null out-pointers. Only kinematicseq_Init, kinematicseq_SetPosition and
 * kinematicseq_SetZ rebuild the sequence; after the other changes call sim_EvalKinematics. Every change
 * stops a running evaluation. Times s (negative before the impact), lengths m, speeds m/s,
 * accelerations m/s^2, angles radians. */

/* Number of segments (0 for a new body). */
NX_API int NX_CALL kinematicseq_GetCount(int id, int* count);
/* Replaces the sequence by the default one: 0.8 s at constant speed, then braking over 10 m at gravity x
 * the body's adhesion with a brake lag of 0.2 s; rebuilt. Returns 1, or -1 on failure or without body. */
NX_API int NX_CALL kinematicseq_Init(int id);
/* Empties the sequence. */
NX_API void NX_CALL kinematicseq_Reset(int id);
/* The first segment whose start time falls on the key, -1 for none. Returns 1 whenever the body exists. */
NX_API int NX_CALL kinematicseq_GetIdFromKey(int id, int key, int* index);
/* The last segment that starts at or before time t (s), -1 for none. Returns 1 whenever the body exists. */
NX_API int NX_CALL kinematicseq_GetIdFromTime(int id, double t, int* index);
/* Splits the segment that holds time t (s) into two (the later part with no brake lag), or adds a
 * constant-speed stretch before the sequence when t lies before it. Returns the new index, or -1. */
NX_API int NX_CALL kinematicseq_Add(int id, double t);
/* Inserts a constant-speed segment of no length and no brake lag at 0 <= index <= count. Returns the
 * index, or -1. */
NX_API int NX_CALL kinematicseq_Insert(int id, int index);
/* Removes the segment. Returns 1, or 0 when there is no such segment. */
NX_API int NX_CALL kinematicseq_Remove(int id, int index);
/* Start time of the segment, s (as of the last rebuild). */
NX_API int NX_CALL kinematicseq_GetTime(int id, int index, double* t);
/* Length by duration (byTime != 0, s) or by distance (m, without the brake lag); both values are stored
 * unclamped. The getter gives byTime 1 or 0. */
NX_API void NX_CALL kinematicseq_SetLength(int id, int index, int byTime, double duration, double distance);
NX_API int NX_CALL kinematicseq_GetLength(int id, int index, int* byTime, double* duration, double* distance);
/* Brake lag, s, stored unclamped; 0.2 for the default segments, 0 for an inserted one. */
NX_API void NX_CALL kinematicseq_SetBrakeLag(int id, int index, double lag);
NX_API int NX_CALL kinematicseq_GetBrakeLag(int id, int index, double* lag);
/* Acceleration c, m/s^2: c > 0 makes a speeding-up segment, c = 0 a constant-speed one, c < 0 braking. */
NX_API void NX_CALL kinematicseq_SetAcceleration(int id, int index, double c);
/* The acceleration of the segment, or with a negative index of the segment that holds time t (s). */
NX_API int NX_CALL kinematicseq_GetAcceleration(int id, int index, double t, double* c);
/* Lowest start speed of a speeding-up segment and highest start speed of a braking one, m/s, unclamped
 * (0 and 55.5556 = 200 km/h by default). */
NX_API void NX_CALL kinematicseq_SetMinMaxVelocity(int id, int index, double minimum, double maximum);
/* The speed bounds of the segment, or with a negative index of the segment that holds time t (s). */
NX_API int NX_CALL kinematicseq_GetMinMaxVelocity(int id, int index, double t, double* minimum,
                                                  double* maximum);
/* Signed curve radius of the path over the segment, m, unclamped: 0 straight, positive with the centre
 * to the left of the direction of travel. */
NX_API void NX_CALL kinematicseq_SetRadius(int id, int index, double radius);
NX_API int NX_CALL kinematicseq_GetRadius(int id, int index, double* radius);
/* Moves the start of the segment to the plan position (x, y), m, its end staying: the radius becomes that
 * of the arc from the end back to the point, the start height that at which the body stands on the
 * enabled fixed bodies (or the ground plane) there, and a segment given by distance gets the path length;
 * rebuilt. */
NX_API void NX_CALL kinematicseq_SetPosition(int id, int index, double x, double y);
/* Plan position of the body at the start of the segment, m; (0, 0) for an index outside the sequence,
 * still returning 1. */
NX_API int NX_CALL kinematicseq_GetPosition(int id, int index, double* x, double* y);
/* Height of the body's reference point at the start of the segment, m; rebuilt. */
NX_API void NX_CALL kinematicseq_SetZ(int id, int index, double z);
/* Height of the body at the start of the segment, m; 0 for an index outside the sequence, still
 * returning 1. */
NX_API int NX_CALL kinematicseq_GetZ(int id, int index, double* z);
/* Orientation at the start of the segment as rotations a, b, c about the fixed x, y and z axes in that
 * order: relative to the heading of travel (absolute = 0, the identity by default) or the body's world
 * orientation there (absolute != 0, read on the sequence as last rebuilt). With snap != 0 each angle is
 * first rounded to the nearest multiple of the theme's snap angle. Stored with each angle in [-pi, pi]. */
NX_API void NX_CALL kinematicseq_SetRotation(int id, int index, int absolute, double a, double b, double c,
                                             int snap);
NX_API int NX_CALL kinematicseq_GetRotation(int id, int index, int absolute, double* a, double* b, double* c);
/* The same orientation as a quaternion (x, y, z, w), w last; a relative one is stored as given. */
NX_API void NX_CALL kinematicseq_SetRotationQ(int id, int index, int absolute, double x, double y, double z,
                                              double w);
NX_API int NX_CALL kinematicseq_GetRotationQ(int id, int index, int absolute, double* x, double* y, double* z,
                                             double* w);

/* ---- theme_: how every picture is drawn ------------------------------------------------------------
 * Process-wide settings with fixed defaults at load; new simulations and the views' destruction keep
 * them. A bounded value at or below its lower bound (or NaN) is stored as that bound, one at or above
 * its upper bound as the upper bound. Colours are RGBA in [0, 1], stored unclamped. Getters skip null
 * out-pointers. */

/* Grid in the 2D view (on != 0; off by default); the getter gives 1 or 0. */
NX_API void NX_CALL theme_SetDrawGrid(int on);
NX_API void NX_CALL theme_GetDrawGrid(int* on);
/* Extra bodies the paints show, as bits: 1 at each contact time + the contact offset, 2 at the kinematic
 * points, 4 solid snapshots (0 by default; stored unchanged). */
NX_API void NX_CALL theme_SetIPType(int type);
NX_API void NX_CALL theme_GetIPType(int* type);
/* Snapshot spacing: 1 every IPtime seconds, any other value every IPdistance metres (0 by default). */
NX_API void NX_CALL theme_SetIPCriteria(int criteria);
NX_API void NX_CALL theme_GetIPCriteria(int* criteria);
/* Snapshot spacing in time, s, at least 0.01 (0.1 by default). */
NX_API void NX_CALL theme_SetIPtime(double seconds);
NX_API void NX_CALL theme_GetIPtime(double* seconds);
/* Snapshot spacing in travel, m, at least 0.5 (2 by default). */
NX_API void NX_CALL theme_SetIPdistance(double metres);
NX_API void NX_CALL theme_GetIPdistance(double* metres);
/* Intensity in [0, 1] of bodies not active at the displayed time (0.15 by default). */
NX_API void NX_CALL theme_SetInactiveBodyIntensity(double intensity);
NX_API void NX_CALL theme_GetInactiveBodyIntensity(double* intensity);
/* Intensity in [0, 1] of contacts that are not current (0.3 by default). */
NX_API void NX_CALL theme_SetInactiveContactIntensity(double intensity);
NX_API void NX_CALL theme_GetInactiveContactIntensity(double* intensity);
/* Threshold factor in [0, 1] of where a wheel leaves a tyre mark (0.95 by default). */
NX_API void NX_CALL theme_SetVisibleTrack(double threshold);
NX_API void NX_CALL theme_GetVisibleTrack(double* threshold);
/* Bodies at a contact are drawn at the contact time + this, s, at least 0 (0.2 by default). */
NX_API void NX_CALL theme_SetContactOffset(double seconds);
NX_API void NX_CALL theme_GetContactOffset(double* seconds);
/* Size of the contact markers, m, in [1, 10] (4 by default). */
NX_API void NX_CALL theme_SetContactSize(double metres);
NX_API void NX_CALL theme_GetContactSize(double* metres);
/* Frame background of the views and the video (white by default). */
NX_API void NX_CALL theme_SetBackgroundColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetBackgroundColor(double* r, double* g, double* b, double* a);
/* Default line colour, outlines, grid axes of the software renderer (black by default). */
NX_API void NX_CALL theme_SetForegroundColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetForegroundColor(double* r, double* g, double* b, double* a);
/* Minor grid lines (0.9 grey by default). */
NX_API void NX_CALL theme_SetGridMinorColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetGridMinorColor(double* r, double* g, double* b, double* a);
/* Major grid lines and road outlines (0.8 grey by default). */
NX_API void NX_CALL theme_SetGridMajorColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetGridMajorColor(double* r, double* g, double* b, double* a);
/* Selected objects, handles, the caret, inset frames and the screen path (red by default). */
NX_API void NX_CALL theme_SetSelectionColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetSelectionColor(double* r, double* g, double* b, double* a);
/* Tyre tracks and tyre-mark strips (black by default). */
NX_API void NX_CALL theme_SetTraceColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetTraceColor(double* r, double* g, double* b, double* a);
/* Wheels, tyres and body marker lines (black by default). */
NX_API void NX_CALL theme_SetTireColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetTireColor(double* r, double* g, double* b, double* a);
/* Contact planes of the impulse drawing ((0.5, 0, 0, 1) by default). */
NX_API void NX_CALL theme_SetContactPlaneColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetContactPlaneColor(double* r, double* g, double* b, double* a);
/* Friction cones of the impulse drawing (blue by default). */
NX_API void NX_CALL theme_SetFrictionConeColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetFrictionConeColor(double* r, double* g, double* b, double* a);
/* Road surfaces of the terrain (0.75 grey by default). */
NX_API void NX_CALL theme_SetRoadColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetRoadColor(double* r, double* g, double* b, double* a);
/* New texts and the labels of scene helpers (black by default). */
NX_API void NX_CALL theme_SetFontColor(double r, double g, double b, double a);
NX_API void NX_CALL theme_GetFontColor(double* r, double* g, double* b, double* a);
/* The view toggles as 1 or 0 (contours on, edges off, shadows off, text on at load); the wnd_Turn...
 * calls change them. */
NX_API void NX_CALL theme_GetRenderState(int* contours, int* edges, int* shadows, int* text);
/* Points, lines, axes, tracks and texts drawn without depth test in the 3D view (off by default). */
NX_API void NX_CALL theme_SetHelpersToPlane(int on);
NX_API void NX_CALL theme_GetHelpersToPlane(int* on);
/* Label height, m, in [0.01, 10] (0.5 by default). */
NX_API void NX_CALL theme_SetFontSize(double metres);
NX_API double NX_CALL theme_GetFontSize(void);
/* Angle step of every snapping, in degrees, in [1, 90] (15 by default). */
NX_API void NX_CALL theme_SetSnapAngle(double degrees);
NX_API double NX_CALL theme_GetSnapAngle(void);

/* ---- wnd_: the host's two view windows -------------------------------------------------------------
 * Every call takes a window selector first: 1 the 2D top view, any other value the 3D view. x and y are
 * window pixels (rows from the top), flags are read as true when non-zero. The first wnd_Create loads
 * the renderer plug-in libpelwick.so (and tries libpelgrom.so, used when it is ready) from the folder of
 * libnadrix.so only, never through the search path. Until a renderer is ready, drawing, the toggles and
 * the renderer's queries do nothing and return the neutral value named below; hits and keys give -1,
 * overlaps 0. Host thread only. */

/* Binds the view to the host window: the first view loads and initialises the renderer with this window,
 * later ones are attached to it; the camera viewport takes the client size, a 60 degree field of view.
 * A null window does nothing but log. */
NX_API void NX_CALL wnd_Create(int which, NxWindow* window);
/* For the top view: shuts the renderers down, unloads both plug-ins, frees the screen-point buffers and
 * writes "nadrix.log" beside the host program; a later wnd_Create brings drawing back. For the 3D view:
 * nothing. */
NX_API void NX_CALL wnd_Destroy(int which, NxWindow* window);
/* Paints the view at the display time into the window, or with a device context dc into it at the
 * viewport (x, y, w, h); (gridX, gridY) is the centre of the ground grid, m; playing while the host plays
 * the motion; drawScreenPath shows the user's clicked path. */
NX_API void NX_CALL wnd_OnPaint(int which, NxWindow* window, double gridX, double gridY, int playing,
                                NxCanvas* dc, int x, int y, int w, int h, int drawScreenPath);
/* After the window's size changed: the viewport follows the client size, the field of view goes back to
 * 60 degrees and a paint is queued. Nothing before a renderer is ready. */
NX_API void NX_CALL wnd_OnSize(int which, NxWindow* window);
/* Pans the camera so that the ground point under (x, y) comes under (x + dx, y + dy); keepTarget moves
 * only the eye. */
NX_API void NX_CALL wnd_CameraMove(int which, double x, double y, double dx, double dy, int keepTarget);
/* Turns the camera by the drag (dx, dy), about the cursor with aroundCursor; snap rounds to the theme's
 * snap angle. */
NX_API void NX_CALL wnd_CameraRotate(int which, double x, double y, double dx, double dy, int aroundCursor,
                                     int snap);
/* Changes the eye distance by delta, m (positive moves away); aroundCursor keeps the point under (x, y). */
NX_API void NX_CALL wnd_CameraZoom(int which, double x, double y, double delta, int aroundCursor);
/* Zooms so that the window rectangle from (x0, y0) to (x1, y1) fills the view. */
NX_API void NX_CALL wnd_CameraZoomWindow(int which, double x0, double y0, double x1, double y1);
/* Zooms to the extents of the selected objects (selectedOnly) or of everything. */
NX_API void NX_CALL wnd_CameraZoomExtents(int which, int selectedOnly);
/* Multiplies the eye distance by the factor. */
NX_API void NX_CALL wnd_CameraScale(int which, double factor);
/* The part of the body hit under (x, y), or -1. */
NX_API int NX_CALL wnd_HitBody(int which, double x, double y, int bodyId);
/* The key of the body's recorded path nearest to (x, y), with what was found in kind; -1 without
 * simulation. */
NX_API int NX_CALL wnd_NearestKey(int which, double x, double y, int* kind, int bodyId, int flag);
/* The marker pick of the contact with that id (low and high 32-bit halves): 0 near its centre, 1 within
 * its marker, -1 otherwise. */
NX_API int NX_CALL wnd_HitCollision(int which, double x, double y, uint32_t idLow, uint32_t idHigh);
/* The key of the contact marker nearest to (x, y) and the contact's id in contactId (-1 for none); -1
 * when there is none. */
NX_API int NX_CALL wnd_NearestCollisionKey(int which, double x, double y, int flag, int64_t* contactId);
/* The plan position (outX, outY), m, of the point under (x, y): in the 3D view on the fixed bodies
 * (mode 0) or on the plane at height z; in the top view on the ground plane. Returns 1, or 0 when there
 * is none; null out-pointers are skipped. */
NX_API int NX_CALL wnd_GetPtAtPlaneXY(int which, double x, double y, double* outX, double* outY, int mode,
                                      double z);
/* The renderer inverts its picture; a paint is queued. */
NX_API void NX_CALL wnd_Invert(int which, NxWindow* window);
/* Each flips its toggle (see theme_GetRenderState), hands it to the renderer and queues a paint; without
 * a ready renderer the toggle stays. */
NX_API void NX_CALL wnd_TurnContours(int which, NxWindow* window);
NX_API void NX_CALL wnd_TurnEdges(int which, NxWindow* window);
NX_API void NX_CALL wnd_TurnShadows(int which, NxWindow* window);
NX_API void NX_CALL wnd_TurnText(int which, NxWindow* window);
/* The spacing of the last ground grid drawn, m; 1 without a ready renderer. */
NX_API double NX_CALL wnd_GetGridSize(int which);
/* Puts the camera back to its start view of the origin. */
NX_API void NX_CALL wnd_CameraReset(int which);
/* Stores eye, target and up, m, unchanged. */
NX_API void NX_CALL wnd_SetCamera(int which, double eyeX, double eyeY, double eyeZ, double targetX,
                                  double targetY, double targetZ, double upX, double upY, double upZ);
/* Eye, target and up of the camera, m, as stored; null out-pointers are skipped. Returns 1. */
NX_API int NX_CALL wnd_GetCamera(int which, double* eyeX, double* eyeY, double* eyeZ, double* targetX,
                                 double* targetY, double* targetZ, double* upX, double* upY, double* upZ);
/* The scene object with that id hit under (x, y): its part code, or -1. */
NX_API int NX_CALL wnd_HitRoad(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitPoly(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitBmpPlane(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitHPoint(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitHLine(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitHAxes(int which, double x, double y, int id);
NX_API int NX_CALL wnd_HitHSign(int which, double x, double y, int id);
/* With insert, the index at which a point under (x, y) would be inserted. */
NX_API int NX_CALL wnd_HitHTrack(int which, double x, double y, int id, int insert);
/* With caret, the caret position under (x, y). */
NX_API int NX_CALL wnd_HitHText(int which, double x, double y, int id, int caret);
NX_API int NX_CALL wnd_HitHCamera(int which, double x, double y, int id);
/* 1 when the scene object with that id touches the window rectangle (x, y, w, h), else 0. */
NX_API int NX_CALL wnd_TestOverlapPoly(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHPoint(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHLine(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHAxes(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHTrack(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHText(int which, double x, double y, double w, double h, int id);
NX_API int NX_CALL wnd_TestOverlapHSign(int which, double x, double y, double w, double h, int id);
/* What the 3D view and the video follow: a body id, 1000 + n scene camera n, 2000 the film camera,
 * negative nothing. */
NX_API void NX_CALL wnd_SetTraceBody(int which, int id);
/* The followed id when it names something that exists, else -1. */
NX_API int NX_CALL wnd_GetTraceBody(int which);
/* The default outline font of texts drawn without a face. */
NX_API void NX_CALL wnd_SetDefaultFont(int which, const wchar_t* face, int bold, int italic);

/* ---- wnd_ background: the picture behind the 3D view of a renderer other than the software one ------
 * Process-wide, kept across new simulations. */

/* The image file; null empties the name, a name beyond 259 characters keeps its first 259. */
NX_API void NX_CALL wnd_SetBackground(const wchar_t* file);
/* Writes the address of the stored name (valid until the next wnd_SetBackground). Returns 1, or 0 when
 * file is null. */
NX_API int NX_CALL wnd_GetBackground(const wchar_t** file);
/* Size of the picture (1 by default). */
NX_API void NX_CALL wnd_SetBackgroundSize(double size);
NX_API double NX_CALL wnd_GetBackgroundSize(void);
/* The picture's time is display time x time scale - time offset (offset 0 s, scale 1 by default). */
NX_API void NX_CALL wnd_SetBackgroundTimeOffset(double seconds);
NX_API double NX_CALL wnd_GetBackgroundTimeOffset(void);
NX_API void NX_CALL wnd_SetBackgroundTimeScale(double scale);
NX_API double NX_CALL wnd_GetBackgroundTimeScale(void);
/* Whether the picture is shown (show != 0; on by default); the getter gives 1 or 0. */
NX_API void NX_CALL wnd_SetBackgroundShow(int show);
NX_API int NX_CALL wnd_GetBackgroundShow(void);
/* Position of the picture ((0, 0) by default); null out-pointers are skipped. */
NX_API void NX_CALL wnd_SetBackgroundPosition(double x, double y);
NX_API void NX_CALL wnd_GetBackgroundPosition(double* x, double* y);

/* ---- barrier_: the barriers of the current simulation, by id ---------------------------------------
 * Each acts only when the id names a barrier. Mass, size and model go through body_SetMass, body_SetSize,
 * body_GetSize and body_SetSurface; a barrier clamps them (mass and sizes at least 1e-6). */

/* Mass 100 kg, COG height 0.5 m, size 1 x 1 x 1 m, level 30; a loaded model stays, stretched to the block. */
NX_API void NX_CALL barrier_SetDefault(int id);
/* Shape exponent of the generated superellipsoid: 2 round, larger values towards a box; at least 2. */
NX_API void NX_CALL barrier_SetLevel(int id, double level);
/* Returns 1 (the level written unless the pointer is null), or 0 when the id names no barrier. */
NX_API int NX_CALL barrier_GetLevel(int id, double* level);
/* Height of the centre of gravity above the underside, m; at least 1e-6. */
NX_API void NX_CALL barrier_SetCOGheight(int id, double height);
/* Returns 1 (the height written unless the pointer is null), or 0 when the id names no barrier. */
NX_API int NX_CALL barrier_GetCOGheight(int id, double* height);

/* ---- car_: the cars of the current simulation, by id ------------------------------------------------
 * Each acts only when the id names a car (sim_AddCar): for any other id, or without a simulation, setters
 * do nothing and getters return 0 and write nothing. Getters return 1 and skip null out-pointers. Setters
 * stop a running evaluation first. Axles are counted from 1 (axle 1 is the front axle); an axle the car
 * does not have makes a setter do nothing, a double getter write 0, and a getter of two values write
 * nothing (it still returns 1). Flags are 0 or non-zero and read back as 0 or 1. Car frame: x forward,
 * y to the left, z up; lengths in m, masses in kg, angles in rad (positive to the left). */

/* All defaults of car type 0 to 6 (other numbers behave like type 0) and suspension type 0 to 3, with two
 * new axles; cargo, ABS, brake characteristic, leader and control sequence stay. */
NX_API void NX_CALL car_SetDefault(int id, int carType, int suspensionType);
/* The type's hitch defaults; mass, size, axles and heights stay. */
NX_API void NX_CALL car_SetCarType(int id, int carType);
/* Suspension type 0 keeps each wheel's stiffness and damping; 1 hard, 2 normal, 3 soft. */
NX_API void NX_CALL car_SetSuspensionType(int id, int suspensionType);
NX_API int NX_CALL car_GetType(int id, int* carType, int* suspensionType);
/* Cargo masses in kg, each at least 0: behind the front seats, on the rear seats, on the roof, behind the
 * last axle. */
NX_API void NX_CALL car_SetCargo(int id, double m1, double m2, double m3, double m4);
NX_API int NX_CALL car_GetCargo(int id, double* m1, double* m2, double* m3, double* m4);
/* Height of the centre of mass above the ground, m; at least 1e-6. */
NX_API void NX_CALL car_SetCOGheight(int id, double height);
NX_API int NX_CALL car_GetCOGheight(int id, double* height);
/* Height of the model's underside above the ground, m; at least 1e-6. */
NX_API void NX_CALL car_SetHeight(int id, double height);
NX_API int NX_CALL car_GetHeight(int id, double* height);
/* Front overhang: from axle 1 forward to the front of the car, m. */
NX_API void NX_CALL car_SetOverhang(int id, double overhang);
NX_API int NX_CALL car_GetOverhang(int id, double* overhang);
/* Number of axles, 0 to 5 (clamped); new axles follow the type's spacing. */
NX_API void NX_CALL car_SetAxleCount(int id, int count);
NX_API int NX_CALL car_GetAxleCount(int id, int* count);
/* Track width of the axle, m. */
NX_API void NX_CALL car_SetAxleWidth(int id, int axle, double width);
NX_API int NX_CALL car_GetAxleWidth(int id, int axle, double* width);
/* Axle 1: its x ahead of the car's reference point; a later axle: its distance behind the previous one
 * (at least 1e-6). Later axles move with it. m. */
NX_API void NX_CALL car_SetAxleBase(int id, int axle, double base);
NX_API int NX_CALL car_GetAxleBase(int id, int axle, double* base);
/* Tyre radius and width of both wheels of the axle, m, each at least 1e-6; the getter reads the left one. */
NX_API void NX_CALL car_SetAxleTire(int id, int axle, double radius, double width);
NX_API int NX_CALL car_GetAxleTire(int id, int axle, double* radius, double* width);
/* Hitch of a trailer, m: h0 the hitch point's x from the reference point (a steered trailer: the drawbar
 * length from the centre of axle 1), h1 the coupling point's distance behind the leader's rear end
 * (negative: in front of it), h2 the height of both points above the ground, h3 the hitch point's y,
 * h4 the coupling point's y on the leader. */
NX_API void NX_CALL car_SetHitchParams(int id, double h0, double h1, double h2, double h3, double h4);
NX_API int NX_CALL car_GetHitchParams(int id, double* h0, double* h1, double* h2, double* h3, double* h4);
/* Anti-lock braking on every wheel; the getter reads wheel 0 (0 without wheels). */
NX_API void NX_CALL car_SetABS(int id, int flag);
NX_API int NX_CALL car_GetABS(int id, int* flag);
/* The two-segment brake characteristic that splits the braking of a two-axle car between its axles. */
NX_API void NX_CALL car_SetBrakeCharacteristic(int id, int flag);
NX_API int NX_CALL car_GetBrakeCharacteristic(int id, int* flag);
/* Couples the car as a trailer to the car leaderId; an id that names no body uncouples it, and an id of
 * another body kind changes nothing. A leader that would close a chain of leaders into a cycle
 * uncouples the car. */
NX_API void NX_CALL car_SetLeader(int id, int leaderId);
/* The leader's id, or -1 (also while the car or its leader is disabled). */
NX_API int NX_CALL car_GetLeader(int id, int* leaderId);
/* 1 when otherId is the car's leader or, recursively, its leader's leader; 0 otherwise or when otherId
 * names no car. */
NX_API int NX_CALL car_IsLeader(int id, int otherId);
/* The id of the first car whose leader this car is, or -1. */
NX_API int NX_CALL car_GetTrailer(int id, int* trailerId);
/* Slip angle at which the tyre's lateral force saturates, rad, at least 0; left != 0 the left wheel, else
 * the right one. */
NX_API void NX_CALL car_SetAxleMaxSlip(int id, int axle, int left, double angle);
NX_API int NX_CALL car_GetAxleMaxSlip(int id, int axle, int left, double* angle);
/* Stiffness (N/m) and damping (N s/m) of one wheel, each at least 0.1; left as for car_SetAxleMaxSlip. */
NX_API void NX_CALL car_SetAxleSuspension(int id, int axle, int left, double stiffness, double damping);
NX_API int NX_CALL car_GetAxleSuspension(int id, int axle, int left, double* stiffness, double* damping);
/* Initial angle of a steered trailer's drawbar against the trailer, rad. */
NX_API void NX_CALL car_SetSteeredTrailerInitialAngle(int id, double angle);
NX_API int NX_CALL car_GetSteeredTrailerInitialAngle(int id, double* angle);
/* The hitch point in world coordinates at time t, s (a steered trailer's drawbar at its recorded angle). */
NX_API int NX_CALL car_GetHitchPoint(int id, double t, double* x, double* y, double* z);
/* The mean steer angle of the axle's two wheels recorded at time t, rad; 0 for an axle the car lacks. */
NX_API int NX_CALL car_GetAxleSteering(int id, int axle, double t, double* angle);

/* ---- carseq_: the control sequence of a car, by car id and item index ------------------------------
 * A car steers and brakes by a chain of items: item 0 starts at time 0 and each further item where the
 * previous one ends. An item lasts a duration (s) or a travelled distance (m); its axle angles ramp from
 * the previous item's over its steering time, its wheel ratios (braking or driving force over the wheel's
 * load) over its brake lag. The car's conventions apply (car_); in addition an index outside
 * 0 .. count - 1 names no item (setters do nothing, getters return 0), axles are counted from 0 to 4
 * (an axle outside makes a setter do nothing and a getter return 0), and getters that take a time t read,
 * for a negative index, the state the sequence gives at t instead of an item's own values. Setters stop a
 * running evaluation first. */

/* Number of items (at least 1). */
NX_API int NX_CALL carseq_GetCount(int id, int* count);
/* The last item that starts on the key, or -1. */
NX_API int NX_CALL carseq_GetIdFromKey(int id, int key, int* index);
/* The last item that starts at or before t, or -1. */
NX_API int NX_CALL carseq_GetIdFromTime(int id, double t, int* index);
/* Splits the item that holds t into two; the new item's index, or -1 (also before item 0's start). */
NX_API int NX_CALL carseq_Add(int id, double t);
/* Inserts a by-time item of no length before the index (1 .. count); the index, or -1. */
NX_API int NX_CALL carseq_Insert(int id, int index);
/* Removes the item; 1, or 0 (item 0 cannot be removed). */
NX_API int NX_CALL carseq_Remove(int id, int index);
/* The item's start time, s, as the last evaluation found it (1.7e308 before it was reached). */
NX_API int NX_CALL carseq_GetTime(int id, int index, double* start);
/* Steering angle of the axle, rad, positive to the left (the front axle by the Ackermann rule). */
NX_API void NX_CALL carseq_SetAxleSteering(int id, int index, int axle, double angle);
NX_API int NX_CALL carseq_GetAxleSteering(int id, int index, double t, int axle, double* angle);
/* Ramp time of the axle angles, s; at least 0. */
NX_API void NX_CALL carseq_SetSteeringTime(int id, int index, double seconds);
NX_API int NX_CALL carseq_GetSteeringTime(int id, int index, double* seconds);
/* Ramp time of the wheel ratios while they brake, s; at least 0. */
NX_API void NX_CALL carseq_SetBrakeLag(int id, int index, double seconds);
NX_API int NX_CALL carseq_GetBrakeLag(int id, int index, double* seconds);
/* Ratio of one wheel (left != 0 the left one): braking (or driving) force in units of its load. */
NX_API void NX_CALL carseq_SetAxleRatio(int id, int index, int axle, int left, double ratio);
NX_API int NX_CALL carseq_GetAxleRatio(int id, int index, double t, int axle, int left, double* ratio);
/* flag != 0: the ratios drive (and apply at once, without lag); 0: they brake. Note the negation: a new
 * item brakes, and reads 0. */
NX_API void NX_CALL carseq_SetBrakeMode(int id, int index, int flag);
NX_API int NX_CALL carseq_GetBrakeMode(int id, int index, double t, int* flag);
/* flag != 0: driving ratios drive backwards. */
NX_API void NX_CALL carseq_SetBackwardMode(int id, int index, int flag);
NX_API int NX_CALL carseq_GetBackwardMode(int id, int index, double t, int* flag);
/* The item's length: byTime != 0 counts the duration (s), else the distance (m); both at least 0. The
 * value that does not count is derived by the evaluation (1.7e308 while unknown). */
NX_API void NX_CALL carseq_SetLength(int id, int index, int byTime, double duration, double distance);
NX_API int NX_CALL carseq_GetLength(int id, int index, int* byTime, double* duration, double* distance);
/* Sets the item's ratios for the deceleration a, m/s^2, by the car's brake characteristic. */
NX_API void NX_CALL carseq_SetAcceleration(int id, int index, double a);
/* The deceleration the ratios give with the car's adhesion, m/s^2. */
NX_API int NX_CALL carseq_GetAcceleration(int id, int index, double t, double* a);
/* flag != 0: the car's hitch to its leader is released from this item on (and stays released). */
NX_API void NX_CALL carseq_SetHitchState(int id, int index, int flag);
NX_API int NX_CALL carseq_GetHitchState(int id, int index, double t, int* flag);

/* ---- mbody_: the multibodies of the current simulation, by the multibody's id ----------------------
 * A multibody is made by sim_AddMultiBody and is jointed parts: ellipsoid bodies of the simulation with
 * ids of their own. A body index is a part's position in the multibody (from 0), a joint index a
 * joint's, a pair index a no-contact pair's. Each export acts only when the id names a multibody: for
 * any other id, and without a simulation, it returns its neutral value (0, -1 for an id, 0.0 for a
 * double) and writes nothing; so do getters given an index outside the lists. Null out-pointers are
 * skipped. A name handed out points into a buffer of that export, valid until it is called again.
 * Lengths in metres, masses in kg, angles in radians, quaternions (x, y, z, w). */

/* Number of parts, joints and no-contact pairs. */
NX_API int NX_CALL mbody_GetBodyCount(int id);
NX_API int NX_CALL mbody_GetJointCount(int id);
NX_API int NX_CALL mbody_GetNoContactCount(int id);
/* The body id of the part at the body index; -1 for an index outside the list. */
NX_API int NX_CALL mbody_GetBodyID(int id, int index);
/* Name of the part or joint at the index. Returns 1, or 0 for an index outside the list. */
NX_API int NX_CALL mbody_GetBodyName(int id, int index, const wchar_t** name);
NX_API int NX_CALL mbody_GetJointName(int id, int joint, const wchar_t** name);
/* Parameters of the part whose body has the id: base semi-axes a, b, c and exponent e, mass, centre in
 * the multibody frame, rotation relative to its parent, scale, static and dynamic friction and
 * restitution, adhesion, seated (0 / 1), belt count and belt anchor in the part's frame. Returns 1, or 0
 * when no part has that body id. */
NX_API int NX_CALL mbody_GetBodyParams(int id, int bodyId, const wchar_t** name, double* a, double* b, double* c,
                                       double* e, double* mass, double* x, double* y, double* z, double* qx,
                                       double* qy, double* qz, double* qw, double* scaleX, double* scaleY,
                                       double* scaleZ, double* staticFriction, double* staticRestitution,
                                       double* dynamicFriction, double* dynamicRestitution, double* adhesion,
                                       int* seated, int* beltCount, double* beltX, double* beltY, double* beltZ);
/* Adds a part with the parameters of mbody_GetBodyParams; the body id is taken as given (negative: the
 * next free one), seated when non-zero. Returns 1 when the part was made, else 0. */
NX_API int NX_CALL mbody_AddBody(int id, int bodyId, const wchar_t* name, double a, double b, double c, double e,
                                 double mass, double x, double y, double z, double qx, double qy, double qz,
                                 double qw, double scaleX, double scaleY, double scaleZ, double staticFriction,
                                 double staticRestitution, double dynamicFriction, double dynamicRestitution,
                                 double adhesion, int seated, int beltCount, double beltX, double beltY,
                                 double beltZ);
/* Fields of the joint: body ids of its parent side A and child side B (-1 for the world), type (1 point,
 * 2 two axes, 3 one axis), anchors at unit scale in A's and B's frames, axis 0 (A's frame) and axis 1
 * (B's frame), the two reference quaternions and the limits of the two angles. Returns 1, or 0 for an
 * index outside the list. */
NX_API int NX_CALL mbody_GetJointParams(int id, int joint, const wchar_t** name, int* bodyIdA, int* bodyIdB,
                                        int* type, double* unitAnchorAX, double* unitAnchorAY,
                                        double* unitAnchorAZ, double* unitAnchorBX, double* unitAnchorBY,
                                        double* unitAnchorBZ, double* axis0X, double* axis0Y, double* axis0Z,
                                        double* axis1X, double* axis1Y, double* axis1Z, double* reference0X,
                                        double* reference0Y, double* reference0Z, double* reference0W,
                                        double* reference1X, double* reference1Y, double* reference1Z,
                                        double* reference1W, double* min0, double* min1, double* max0,
                                        double* max1);
/* Adds a joint with the fields of mbody_GetJointParams, in the same order; bodies by id, any body of the
 * simulation. A joint with neither body or one that would close a cycle is refused. Returns 1 when the
 * joint was made (it is the last joint), else 0. */
NX_API int NX_CALL mbody_AddJoint(int id, const wchar_t* name, int bodyIdA, int bodyIdB, int type,
                                  double unitAnchorAX, double unitAnchorAY, double unitAnchorAZ,
                                  double unitAnchorBX, double unitAnchorBY, double unitAnchorBZ, double axis0X,
                                  double axis0Y, double axis0Z, double axis1X, double axis1Y, double axis1Z,
                                  double reference0X, double reference0Y, double reference0Z,
                                  double reference0W, double reference1X, double reference1Y,
                                  double reference1Z, double reference1W, double min0, double min1, double max0,
                                  double max1);
/* 1 when neither of the joint's bodies is disabled; 0 for an index outside the list. */
NX_API int NX_CALL mbody_IsJointEnabled(int id, int joint);
/* The body ids of the pair (-1 for a missing body); nothing for an index outside the list. */
NX_API void NX_CALL mbody_GetNoContactParams(int id, int pair, int* bodyIdA, int* bodyIdB);
/* The two bodies (any of the simulation) no longer collide with each other. */
NX_API void NX_CALL mbody_AddNoContact(int id, int bodyIdA, int bodyIdB);
/* The path of the loaded skin mesh, empty without one; it points into the multibody. Returns 1. */
NX_API int NX_CALL mbody_GetSurfacePath(int id, const wchar_t** path);
/* Loads the skin mesh, by the file's extension: ".ass" (skinned ASE) or ".zrs"; bone i follows part i.
 * Any other path, a file that cannot be read, null or a path of 260 characters or more removes the skin. */
NX_API void NX_CALL mbody_SetSurfacePath(int id, const wchar_t* path);
/* The skin's bind matrix of the part whose body has the id: 16 doubles in storage order (translation in
 * elements 12 to 14). Returns 1, or 0 when no part has that body id. */
NX_API int NX_CALL mbody_GetOffsetMatrix(int id, int bodyId, double* matrix);
/* Gives the 16 values to every part whose body has the id. Returns 1 when there was one, else 0 (also for a
 * null matrix). */
NX_API int NX_CALL mbody_SetOffsetMatrix(int id, int bodyId, const double* matrix);
/* Height of the whole, m: the stored height when the reference height is above 0, else the height of the
 * parts' box. A definition file sets both to the box's height. */
NX_API double NX_CALL mbody_GetHeight(int id);
/* Stores the height; with rescale non-zero the parts are scaled to it (from the reference height when it
 * is above 0, else from the box's height); a height at or below 0 then changes nothing. */
NX_API void NX_CALL mbody_SetHeight(int id, double height, int rescale);
NX_API double NX_CALL mbody_GetRefHeight(int id);
NX_API void NX_CALL mbody_SetRefHeight(int id, double height);
/* Current semi-axes of the part. Returns 1, or 0 for an index outside the list. */
NX_API int NX_CALL mbody_GetBodySize(int id, int index, double* a, double* b, double* c);
/* New semi-axes; the part is scaled, its children follow through the joints; a value at or below 0
 * keeps that axis. */
NX_API void NX_CALL mbody_SetBodySize(int id, int index, double a, double b, double c);
/* Sum of the part masses; the setter scales every part's mass by the same factor. */
NX_API double NX_CALL mbody_GetMass(int id);
NX_API void NX_CALL mbody_SetMass(int id, double mass);
/* Mass of one part (0.0 for an index outside the list); at least 1e-6 kg. */
NX_API double NX_CALL mbody_GetBodyMass(int id, int index);
NX_API void NX_CALL mbody_SetBodyMass(int id, int index, double mass);
/* Mean position of the enabled parts at time t (s); (0, 0, 0) without any. Returns 1. */
NX_API int NX_CALL mbody_GetPosition(int id, double t, double* x, double* y, double* z);
/* Angles of the joint: (angle 0, angle 1, 0) of a two-axis joint, (angle, 0, 0) of a one-axis joint,
 * zeros otherwise. Returns 1, or 0 for an index outside the list. The setter turns the child part
 * (the third angle is not used) and moves the parts below it. */
NX_API int NX_CALL mbody_GetJointRotation(int id, int joint, double* angle0, double* angle1, double* angle2);
NX_API void NX_CALL mbody_SetJointRotation(int id, int joint, double angle0, double angle1, double angle2);
/* Rotation of the part relative to its parent, as a quaternion or as Euler angles (x, y, z, applied as
 * Rz Ry Rx). Getters return 1, or 0 for an index outside the list. */
NX_API int NX_CALL mbody_GetBodyRotationQ(int id, int index, double* qx, double* qy, double* qz, double* qw);
NX_API void NX_CALL mbody_SetBodyRotationQ(int id, int index, double qx, double qy, double qz, double qw);
NX_API int NX_CALL mbody_GetBodyRotation(int id, int index, double* x, double* y, double* z);
NX_API void NX_CALL mbody_SetBodyRotation(int id, int index, double x, double y, double z);
/* Applies a pose file: parts named in it (without regard to case) take its position and rotation.
 * Returns 1, or 0 when the file cannot be opened or the read fails. */
NX_API int NX_CALL mbody_LoadPose(int id, const wchar_t* path);
/* Writes the pose of the enabled parts; nothing when the file cannot be created. */
NX_API void NX_CALL mbody_SavePose(int id, const wchar_t* path);
/* Ties the parts to the car by seat belts made from the initial states; an id that names no body removes
 * the leader and the belts; an id of any other body changes nothing. */
NX_API void NX_CALL mbody_SetLeader(int id, int carId);
/* The leader's id, -1 without one. Returns 1. */
NX_API int NX_CALL mbody_GetLeader(int id, int* carId);
/* Belt type bits: 0-1 the belts per part (0 none, 1 one, 2 two on parts whose belt count has bit 1, 3
 * one or two by each part's belt count), bit 2 mirrors the anchors in y; default 3. */
NX_API void NX_CALL mbody_SetBeltType(int id, int type);
NX_API int NX_CALL mbody_GetBeltType(int id, int* type);

/* ---- Scene marks: points (pointm_), measuring lines (linem_), axes (axesm_), texts (textm_) and signs
 * (signm_) of the current simulation, by id. Positions are ground points in metres, angles radians.
 * Adding returns the id (the wanted one when it is 0 or more) or -1 without a simulation; every other
 * call answers 0 (or does nothing) without a simulation or such an object; null out-pointers are
 * skipped. Handle 0 moves the whole object; snap != 0 turns a direction to the theme's snap angle. */

/* A point with the label "text"; handle 0 is its position, other handles read it and move nothing. */
NX_API int NX_CALL pointm_AddPoint(int id, double x, double y);
NX_API int NX_CALL pointm_SetHandlePosition(int id, int handle, double x, double y);
NX_API int NX_CALL pointm_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL pointm_Select(int id);
NX_API void NX_CALL pointm_Deselect(int id);
NX_API int NX_CALL pointm_IsSelected(int id);
NX_API void NX_CALL pointm_Enable(int id);
NX_API void NX_CALL pointm_Disable(int id);
/* The label, cut to 261 characters; null empties it. GetText's pointer is valid until the label
 * changes or the point goes. */
NX_API int NX_CALL pointm_SetText(int id, const wchar_t* text);
NX_API int NX_CALL pointm_GetText(int id, const wchar_t** text);
NX_API void NX_CALL pointm_RemovePoint(int id);

/* A measuring line from (x0, y0) to (x1, y1). Types: 0 dimension line (label "%.3f m" or the text), 1
 * arrow at the start, 2 arrow at the end, 3 plain line. Handles: 0 the whole line, 1 the start, 2 the
 * end, 3 the label. */
NX_API int NX_CALL linem_AddLine(int id, double x0, double y0, double x1, double y1);
NX_API int NX_CALL linem_SetHandlePosition(int id, int handle, double x, double y, int snap);
NX_API int NX_CALL linem_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL linem_Select(int id);
NX_API void NX_CALL linem_Deselect(int id);
NX_API int NX_CALL linem_IsSelected(int id);
NX_API void NX_CALL linem_Enable(int id);
NX_API void NX_CALL linem_Disable(int id);
NX_API int NX_CALL linem_SetText(int id, const wchar_t* text);
NX_API int NX_CALL linem_GetText(int id, const wchar_t** text);
/* Plan length in m; 0 without such a line. SetLength and SetOrientation move the free end about the
 * kept one (the start for type 1 and for type 0 with its label ratio above 0, else the end). */
NX_API double NX_CALL linem_GetLength(int id);
NX_API int NX_CALL linem_SetLength(int id, double length);
/* The type becomes the value's remainder modulo 4, in 0 to 3. */
NX_API int NX_CALL linem_SetType(int id, int type);
NX_API int NX_CALL linem_GetType(int id, int* type);
NX_API int NX_CALL linem_SetOrientation(int id, double angle);
NX_API int NX_CALL linem_GetOrientation(int id, double* angle);
NX_API void NX_CALL linem_RemoveLine(int id);

/* A measuring cross with origin (x0, y0) and the positive x arm to (x1, y1); the other arms 1 m.
 * Handles: 0 origin, 1 direction point, 2 end of the negative x arm, 3 of the negative y arm, 4 of the
 * positive y arm. Ticks every 0.1 m, at most 10000 per arm. */
NX_API int NX_CALL axesm_AddAxes(int id, double x0, double y0, double x1, double y1);
NX_API int NX_CALL axesm_SetHandlePosition(int id, int handle, double x, double y, int snap);
NX_API int NX_CALL axesm_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL axesm_Select(int id);
NX_API void NX_CALL axesm_Deselect(int id);
NX_API int NX_CALL axesm_IsSelected(int id);
NX_API void NX_CALL axesm_Enable(int id);
NX_API void NX_CALL axesm_Disable(int id);
/* Lengths in m of the negative x arm (a), the negative y arm (b) and the positive y arm (c), stored as
 * given; the ticks follow at the next rebuild (a handle move). */
NX_API void NX_CALL axesm_SetParams(int id, double a, double b, double c);
NX_API int NX_CALL axesm_GetParams(int id, double* a, double* b, double* c);
NX_API void NX_CALL axesm_RemoveAxes(int id);

/* Texts in the scene and the one text editor of the library. useEditor != 0 takes the editor's size,
 * angle, face and colour, else height 0.5 m, angle 0, "Courier" and the theme's font colour. Handles: 0
 * origin, 1 top (sets the height), 2 end (sets the angle). */
NX_API int NX_CALL textm_AddText(int id, double x, double y, int useEditor);
NX_API int NX_CALL textm_SetHandlePosition(int id, int handle, double x, double y, int snap);
NX_API int NX_CALL textm_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL textm_Select(int id);
NX_API void NX_CALL textm_Deselect(int id);
NX_API int NX_CALL textm_IsSelected(int id);
NX_API void NX_CALL textm_Enable(int id);
NX_API void NX_CALL textm_Disable(int id);
/* A copy of at most 999 characters in a buffer of the library, valid until the next call. */
NX_API int NX_CALL textm_GetText(int id, const wchar_t** text);
/* The string (null: empty). */
NX_API int NX_CALL textm_SetText(int id, const wchar_t* text);
NX_API void NX_CALL textm_SetColor(int id, double r, double g, double b, double a);
NX_API int NX_CALL textm_GetColor(int id, double* r, double* g, double* b, double* a);
/* Glyph height in m, at least 0.01 (also for NaN). */
NX_API void NX_CALL textm_SetSize(int id, double height);
NX_API int NX_CALL textm_GetSize(int id, double* height);
/* Face of at most 99 characters (null empties it). GetFont's face points into the text. */
NX_API void NX_CALL textm_SetFont(int id, const wchar_t* face, int bold, int italic);
NX_API int NX_CALL textm_GetFont(int id, const wchar_t** face, int* bold, int* italic);
NX_API void NX_CALL textm_SetOrientation(int id, double angle);
NX_API int NX_CALL textm_GetOrientation(int id, double* angle);
NX_API void NX_CALL textm_RemoveText(int id);
/* The editor: 1 while it is active. Init starts it at a click (window 1 the top view, else the 3D view):
 * 0 for a new text (textId < 0), the caret index when the click hits the text of textId, -1 (and the
 * editor inactive) when it misses or there is no such text. */
NX_API int NX_CALL textm_IsEditorActive(void);
NX_API int NX_CALL textm_Init(int window, int textId, double x, double y);
/* Makes the enabled text of the id the edited one, caret 0; 1, or 0 when there is none. */
NX_API int NX_CALL textm_SelectEditorObject(int textId);
/* Where the next line starts, one text height below; nothing while the editor is inactive. */
NX_API void NX_CALL textm_NewLine(double* x, double* y);
NX_API void NX_CALL textm_Done(void);
/* Keys: 0 left, 1 right, 2 home, 3 end, 4 backspace, 5 delete, others none; a character of 32 or more is
 * then inserted at the caret. Returns the caret index, or -1 while no text is edited. */
NX_API int NX_CALL textm_PushChar(int key, int character);

/* A traffic sign at (x, y) with the image file `shape` on its plate (cut to 259 characters): plate 1 x 1
 * m, pole 3 m. Handle 0 is its position; other handles read it and move nothing. */
NX_API int NX_CALL signm_AddSign(int id, double x, double y, const wchar_t* shape);
NX_API int NX_CALL signm_SetHandlePosition(int id, int handle, double x, double y);
NX_API int NX_CALL signm_GetHandlePosition(int id, int handle, double* x, double* y);
/* Ground height in m under the pole; 0.0 without such a sign. */
NX_API double NX_CALL signm_GetZ(int id);
NX_API void NX_CALL signm_Select(int id);
NX_API void NX_CALL signm_Deselect(int id);
NX_API int NX_CALL signm_IsSelected(int id);
NX_API void NX_CALL signm_Enable(int id);
NX_API void NX_CALL signm_Disable(int id);
/* Turn about the vertical in radians; with snap != 0 rounded to the theme's snap angle. */
NX_API int NX_CALL signm_SetOrientation(int id, double angle, int snap);
NX_API int NX_CALL signm_GetOrientation(int id, double* angle);
/* Plate width and height and pole height in m, each at least 0.2 (NaN gives 0.2). */
NX_API void NX_CALL signm_SetSize(int id, double width, double height, double poleHeight);
NX_API int NX_CALL signm_GetSize(int id, double* width, double* height, double* poleHeight);
NX_API void NX_CALL signm_SetShape(int id, const wchar_t* shape);
NX_API void NX_CALL signm_RemoveSign(int id);

/* ---- polym_: ground polygons ---------------------------------------------------------------------
 * A polygon is a closed area (closed, more than 2 points) or a strip along an open polyline, solid or
 * dashed, that gets its own slope, friction or colour in the terrain at the next helpers_BuildTerrain;
 * its colour and friction reach a built terrain at once. Every call returns its failure value (-1 for
 * adding, 0 otherwise) without a simulation or for an unknown id. */

/* Adds a polygon from the screen points (fromScreenPoints != 0; with closed != 0 the last point, which
 * repeats the first, is left out) or with an empty outline. The wanted id when it is 0 or more, else the
 * largest id in use + 1; -1 when it cannot be added. */
NX_API int NX_CALL polym_AddPoly(int id, int fromScreenPoints, int closed);
/* Handle 0 moves the polygon (its first point to (x, y)); handle i in 1..count moves outline point i - 1,
 * with snap != 0 its direction from the preceding point snapped to the theme's snap angle. Returns 1. */
NX_API int NX_CALL polym_SetHandlePosition(int id, int handle, double x, double y, int snap);
/* Handle 0 gives the first point, i the outline point i - 1; nothing is written for another number.
 * Returns 1. */
NX_API int NX_CALL polym_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL polym_Select(int id);
NX_API void NX_CALL polym_Deselect(int id);
NX_API int NX_CALL polym_IsSelected(int id);
NX_API void NX_CALL polym_Enable(int id);
NX_API void NX_CALL polym_Disable(int id);
/* Number of outline points. */
NX_API int NX_CALL polym_GetPointCount(int id);
/* One outline point (m). Returns 1, or 0 for an index outside [0, count). */
NX_API int NX_CALL polym_GetPoint(int id, int index, double* x, double* y);
/* Sets one outline point (m); an index at or past the count first grows the outline with (0, 0) points.
 * Returns 1, or 0 for a negative index, an index of 100 000 or more, or when the outline cannot grow. */
NX_API int NX_CALL polym_SetPoint(int id, int index, double x, double y);
/* RGBA colour in [0, 1], default (1, 1, 0, 1); the polygon's part of a built terrain takes it at once. */
NX_API void NX_CALL polym_SetColor(int id, double r, double g, double b, double a);
NX_API int NX_CALL polym_GetColor(int id, double* r, double* g, double* b, double* a);
/* Closed flag, strip width clamped to [0.01, 30] m (default 0.2), dash length to [0, 10] m (0: solid;
 * used as at least 0.3) and gap length to [0.1, 10] m (default 1); NaN takes the lower bound. */
NX_API void NX_CALL polym_SetParams(int id, int closed, double width, double dash, double gap);
/* closed is 1 only for a closed polygon of more than 2 points. Returns 1. */
NX_API int NX_CALL polym_GetParams(int id, int* closed, double* width, double* dash, double* gap);
/* Slope switch, the heading phi in which the slope rises and the slope angle psi (rad), and the height z
 * (m) of the rearmost point along phi; unclamped. */
NX_API void NX_CALL polym_SetSlopeParams(int id, int on, double phi, double psi, double z);
NX_API int NX_CALL polym_GetSlopeParams(int id, int* on, double* phi, double* psi, double* z);
/* Friction switch and coefficient (default 0.78), unclamped; the ground faces of a built terrain take it
 * at once. */
NX_API void NX_CALL polym_SetFrictionParams(int id, int on, double mu);
NX_API int NX_CALL polym_GetFrictionParams(int id, int* on, double* mu);
NX_API void NX_CALL polym_RemovePoly(int id);

/* ---- bmpplane_: bitmap planes ---------------------------------------------------------------------
 * An image laid on the ground to scale, turned about its centre and calibrated by two measuring handles.
 * The scale is in metres per pixel within [0.001, 300] (default 0.01). Every call returns its failure
 * value (-1 for adding, 1.0 for bmpplane_GetScale, 0 otherwise) without a simulation or for an unknown
 * id. */

/* Adds a plane centred on (x, y) m for an image of widthPx x heightPx pixels (each at least 1; NaN gives
 * 1); imageFile may be null and is kept to 259 characters. The id as for polym_AddPoly, or -1. */
NX_API int NX_CALL bmpplane_AddPlane(int id, double x, double y, double widthPx, double heightPx,
                                     const wchar_t* imageFile);
/* Handle 0 the centre, 1 and 2 the measuring handles (kept at least 0.01 m apart; snap != 0 snaps the
 * direction from the other handle), 3 the label point (dragging it along the measuring line scales the
 * plane about handle 1), 4 both handles together. Returns 1. */
NX_API int NX_CALL bmpplane_SetHandlePosition(int id, int handle, double x, double y, int snap);
/* As above; another number gives the centre. Returns 1. */
NX_API int NX_CALL bmpplane_GetHandlePosition(int id, int handle, double* x, double* y);
NX_API void NX_CALL bmpplane_Select(int id);
NX_API void NX_CALL bmpplane_Deselect(int id);
NX_API int NX_CALL bmpplane_IsSelected(int id);
/* Rotation about the centre (rad, counter-clockwise), snapped to the theme's snap angle when snap != 0.
 * Returns 1. */
NX_API int NX_CALL bmpplane_SetOrientation(int id, double angle, int snap);
NX_API int NX_CALL bmpplane_GetOrientation(int id, double* angle);
NX_API void NX_CALL bmpplane_Enable(int id);
NX_API void NX_CALL bmpplane_Disable(int id);
/* Scales the plane about handle 1 so that the handles lie `length` m apart; nothing when they are equal. */
NX_API void NX_CALL bmpplane_SetLength(int id, double length);
/* Ground distance between the handles (m). Returns 1. */
NX_API int NX_CALL bmpplane_GetLength(int id, double* length);
NX_API double NX_CALL bmpplane_GetScale(int id);
/* Centre (x, y), the handles' ground points and the scale, in this order; equal handle points put handle 2
 * a hundredth of the image width further along the image. */
NX_API void NX_CALL bmpplane_SetParams(int id, double x, double y, double h1x, double h1y, double h2x, double h2y,
                                       double scale);
/* The image's brightness key: alpha, low and high (default 1, 0, 1), unclamped. */
NX_API void NX_CALL bmpplane_SetOpacityParams(int id, double alpha, double low, double high);
NX_API int NX_CALL bmpplane_GetOpacityParams(int id, double* alpha, double* low, double* high);
NX_API void NX_CALL bmpplane_RemovePlane(int id);

/* ---- trackm_: tracks that cars follow, by the track's id ---------------------------------------------
 * A track is a smooth curve over the ground (a uniform cubic B-spline through its control points, from the
 * first point to the last) that the body assigned to it steers along in every step of an evaluation. An
 * id that names no track, and every call without a simulation, gives the neutral value (-1 for an id, 0
 * otherwise) and writes nothing; null out-pointers are skipped. Handles: 0 the whole track, k (1 ...
 * count) control point k - 1; point indices count from 0. Coordinates in m, angles in rad. The tracks may
 * be edited while an evaluation runs: a following car reads each step what the track holds then. */

/* A new track whose control points are the screen points (fromScreenPoints != 0) or none; the wanted id
 * when it is 0 or more. The track's id, or -1. */
NX_API int NX_CALL trackm_AddTrack(int id, int fromScreenPoints);
NX_API void NX_CALL trackm_RemoveTrack(int id);
NX_API void NX_CALL trackm_Select(int id);
NX_API void NX_CALL trackm_Deselect(int id);
NX_API int NX_CALL trackm_IsSelected(int id);
/* A disabled track is not drawn but is still followed. */
NX_API void NX_CALL trackm_Enable(int id);
NX_API void NX_CALL trackm_Disable(int id);
/* Handle k moves its point to (x, y) (snap != 0: its direction from the previous point snapped to the
 * theme's snap angle); handle 0 moves the whole track so that its first point lands at (x, y). 1, or 0 for
 * a handle the track lacks or a point that is not finite (nothing changes). */
NX_API int NX_CALL trackm_SetHandlePosition(int id, int handle, double x, double y, int snap);
/* The point of the handle (handle 0: the first point); 1, or 0 for a handle the track lacks. */
NX_API int NX_CALL trackm_GetHandlePosition(int id, int handle, double* x, double* y);
/* Number of control points. */
NX_API int NX_CALL trackm_GetPointCount(int id);
/* 1, or 0 for an index out of range. */
NX_API int NX_CALL trackm_GetPoint(int id, int index, double* x, double* y);
/* Sets x and y of the point, adding points at (0, 0) up to it when needed. 1, or 0 for a negative index,
 * an index of 10 000 or more, or a point that is not finite (nothing changes). */
NX_API int NX_CALL trackm_SetPoint(int id, int index, double x, double y);
/* For 1 <= index <= count inserts the point after point index - 1 and returns its handle (index + 1); -1
 * otherwise or for a point that is not finite. */
NX_API int NX_CALL trackm_InsertPoint(int id, int index, double x, double y);
/* For 1 <= index <= count removes point index - 1; 1, or 0. */
NX_API int NX_CALL trackm_RemovePoint(int id, int index);
/* The body that follows the track (any id is taken; -1 none). */
NX_API void NX_CALL trackm_SetTraceBody(int id, int bodyId);
NX_API int NX_CALL trackm_GetTraceBody(int id);
/* The follower's largest steering angle (rad, default 25 degrees) and steering rate (rad/s, default 40
 * degrees/s), its look-ahead time (s, default 0.5: it steers at the curve's point speed x time ahead, at
 * least 1 m) and its lateral offset (m, default 0: positive runs to the track's left). Stored as given and
 * read back so; a negative or not-a-number limit lets the follower steer by nothing. */
NX_API void NX_CALL trackm_SetParams(int id, double maxSteer, double maxSteerRate, double lookAheadTime,
                                     double lateralOffset);
NX_API int NX_CALL trackm_GetParams(int id, double* maxSteer, double* maxSteerRate, double* lookAheadTime,
                                    double* lateralOffset);

/* ---- cameram_: scene cameras, by the camera's id ----------------------------------------------------
 * A scene camera stands in the scene as the camera symbol: type 0 stands at its position in the world and,
 * bound to a body, looks at it; any other type rides with the body it is bound to, its position and
 * direction fixed in the body's frame. The 3D view and the video look through a camera (or the film, in
 * which the cameras take over at their start times). Calls that convert between the world and the body's
 * frame do so at the display time. An id that names no camera, and every call without a simulation, gives
 * the neutral value (-1 for an id or trace body, 0 or 0.0 otherwise) and writes nothing; null out-pointers
 * are skipped. Coordinates in m, angles in rad, times in s. */

/* A new camera at (x, y, 2) looking along +x; the wanted id when it is 0 or more. The id, or -1. */
NX_API int NX_CALL cameram_AddCamera(int id, double x, double y);
NX_API void NX_CALL cameram_RemoveCamera(int id);
/* Puts the camera's eye at the world point (the handle is not used). Returns 1. */
NX_API int NX_CALL cameram_SetHandlePosition(int id, int handle, double x, double y, double z);
/* The camera's eye in the world (the handle is not used). Returns 1. */
NX_API int NX_CALL cameram_GetHandlePosition(int id, int handle, double* x, double* y, double* z);
NX_API void NX_CALL cameram_Select(int id);
NX_API void NX_CALL cameram_Deselect(int id);
NX_API int NX_CALL cameram_IsSelected(int id);
NX_API void NX_CALL cameram_Enable(int id);
NX_API void NX_CALL cameram_Disable(int id);
/* Heading and elevation of the stored view direction (a camera looking at a body keeps its own). */
NX_API int NX_CALL cameram_GetAngle(int id, double* yaw, double* pitch);
/* snap != 0: both angles snapped to the theme's snap angle first. */
NX_API void NX_CALL cameram_SetAngle(int id, double yaw, double pitch, int snap);
/* Binds the camera to the body (an id that names no body, or a disabled body, counts as none), keeping its
 * eye and view direction in the world. */
NX_API void NX_CALL cameram_SetTraceBody(int id, int bodyId);
NX_API int NX_CALL cameram_GetTraceBody(int id);
/* Changes the type, keeping the camera's eye and view direction in the world. */
NX_API void NX_CALL cameram_SetType(int id, int type);
NX_API int NX_CALL cameram_GetType(int id);
/* When the camera takes over in the film. */
NX_API void NX_CALL cameram_SetTime(int id, double t);
NX_API double NX_CALL cameram_GetTime(int id);
/* Start time, position (in the bound body's frame for a riding camera), angles and type, stored as given. */
NX_API void NX_CALL cameram_SetParams(int id, double t, double x, double y, double z, double yaw, double pitch,
                                      int type);
NX_API int NX_CALL cameram_GetParams(int id, double* t, double* x, double* y, double* z, double* yaw,
                                     double* pitch, int* type);
/* on != 0: the camera takes part in the film. */
NX_API void NX_CALL cameram_SetFilmState(int id, int on);

/* ---- Screen points and the video of the views ----------------------------------------------------
 * The screen points are the ground points the user clicks while drawing a new object, kept in click
 * order with line vertices rebuilt from them by each add or set (mode 0 straight segments, 1 a smooth
 * curve on the ground from the first point to the last, any other mode no lines). The counts project
 * them into a window (which: 1 the top view, any other value >= 0 the 3D view; negative: the stored
 * counts) and keep the projection for the getters until the next count. */

/* Appends the point (m); with snap, and after a first point, it is turned about the last point so that
 * its heading and elevation are multiples of the theme's snap angle, at the same distance. Returns the
 * index of the last point (count - 1). */
NX_API int NX_CALL helpers_AddScreenPoint(double x, double y, double z, int mode, int snap);
/* Replaces point index (0 <= index < count; snapped about the point before it unless index is 0 or snap
 * is 0); an index out of range changes nothing. */
NX_API void NX_CALL helpers_SetScreenPoint(int index, double x, double y, double z, int mode, int snap);
/* Empties the points and line vertices; the projections stay until the next count. */
NX_API void NX_CALL helpers_ClearScreenPoints(void);
/* which < 0: the number of points; else the number of points in front of the window's camera and inside
 * the window, projected for helpers_GetScreenPoint. */
NX_API int NX_CALL helpers_GetScreenPointCount(int which);
/* Projected point index in window pixels. Returns 1, or 0 for an index outside the last count. */
NX_API int NX_CALL helpers_GetScreenPoint(int index, double* x, double* y);
/* which < 0: the number of line vertices (two per segment); else the number of segments that show in
 * the window, clipped to it, projected for helpers_GetScreenLine. */
NX_API int NX_CALL helpers_GetScreenLineCount(int which);
/* Projected segment index in window pixels. Returns 1, or 0 for an index outside the last count. */
NX_API int NX_CALL helpers_GetScreenLine(int index, double* x0, double* y0, double* x1, double* y1);

/* ---- Paths from the scene ------------------------------------------------------------------------
 * Builds a path at the window point (x, y) of the view (window: 1 the top view, else the 3D view) into
 * the screen points and straight line vertices, both emptied first. Mode 0: the outline of the ground
 * polygon under the cursor, else the stretch of the road network's boundary there (up to the first
 * corner sharper than 16 degrees on each side), else the parallel to the centre line of the road under
 * the cursor; the result becomes the kept path. Mode 1: the parallel to the kept path through the
 * cursor; 2: the kept path from the point nearest the cursor to its end; 3: from its start to that point;
 * with keep set the result becomes the kept path. Any other mode builds nothing. The kept path survives
 * sim_New. type, a, b (each may be null; -1, 0, 0 unless told): road parallel: 0, the signed distance
 * from the centre line (positive left), the distance on to the road edge; mode 1: 1, the signed distance
 * from the kept path; modes 2 and 3: the mode, the length of the kept path up to the split point.
 * Returns 0 no path (also without a simulation in mode 0), 1 a path, 2 a road parallel. */
NX_API int NX_CALL helpers_BuildPath(double x, double y, int window, int mode, int keep, int* type, double* a,
                                     double* b);

/* Builds the ground from the scene as it is now: the drawn terrain (roads, junction areas, ground polygons,
 * slopes and their walls, bitmap planes, the imported drawing's faces) and the collision mesh of the ground
 * body (id 666) with the slope heights, walls and friction per face. The ground body is enabled only when
 * that mesh has faces (a slope or friction polygon or an imported face); the points, lines, axes, tracks,
 * texts and signs are laid on the new ground and the kinematic sequences evaluated again. A running
 * evaluation is stopped first. Scene edits do not change the ground until the next call. Nothing without a
 * simulation. */
NX_API void NX_CALL helpers_BuildTerrain(void);

/* Prepares a recording of the 3D view over the evaluated interval, width x height pixels (each at least
 * 1). Mode 0: "<path>.avi", 30 frames per second, each second of it showing timeScale (clamped to
 * [0.05, 1]) simulated seconds, compressed as the host chose with nxvideo_SetCompression; any other mode:
 * 24-bit "<path>0001.bmp", "<path>0002.bmp", ... at the frame rate (clamped to [1, 100]) per simulated
 * second. An open recording is ended first. Returns the number of frames to record, or 0 on failure
 * (no ready renderer, no simulation, a null path, a bad size, a cancelled compression, a file that
 * cannot be created). owner is not used. */
NX_API int NX_CALL helpers_AVI_start(NxWindow* owner, const wchar_t* path, int mode, int width, int height,
                                     double timeScale);
/* Draws frame 0, 1, 2, ... at time frame / rate x timeScale (AVI) or frame / rate (BMP) + the minimum
 * time, following what wnd_SetTraceBody names, with the time and the bodies' speed, distance and
 * acceleration (body_SetAnimInfo) in the text colour, and writes it. Sets the simulation's playing flag.
 * Returns 1, or 0 without a recording, for another size than helpers_AVI_start's, or when the frame
 * cannot be written. */
NX_API int NX_CALL helpers_AVI_frame(NxWindow* window, int frame, int width, int height);
/* Ends the recording (the AVI gets its index) and releases everything; nothing without one. */
NX_API void NX_CALL helpers_AVI_end(void);
/* Frame rate of BMP sequences, frames per simulated second (20 at load); stored as given. */
NX_API void NX_CALL helpers_AVI_SetFrameRate(int rate);
NX_API int NX_CALL helpers_AVI_GetFrameRate(void);
/* Colour of the overlay text, the low 8 bits of each component (black at load). */
NX_API void NX_CALL helpers_AVI_SetTextColor(int r, int g, int b);
NX_API void NX_CALL helpers_AVI_GetTextColor(int* r, int* g, int* b);

/* ---- roadm_: the roads of the current simulation, by id, and the corners of their network ----------
 * A road is a chain of segments in the ground plane: segment 1 straight, each later one a circular arc
 * (or straight piece) that leaves its start node in the heading the previous one ended with. Node 0 is
 * the road's start point, node 1 its offset from node 0, node k >= 2 the end of segment k in the frame
 * of the heading at node k - 1 (x ahead, y to the left). Radii are signed: negative turning left,
 * positive turning right, 0 straight. Handles of a road with n nodes: 0 the whole road, 1 .. n the nodes,
 * n + 1 the cross-section point, n + 2 and n + 3 the left and right edge there, n + 4 a rounding area,
 * n + 4 + j the handle of cross point j. Every change rebuilds the road network of the enabled roads.
 * For an id that names no road, and without a simulation, each export returns its neutral value (0, -1
 * for an id or handle) and writes nothing; null out-pointers are skipped. A point, angle or length that
 * is not finite changes nothing and returns 0, except where a value is clamped: it then takes its lower
 * bound. Lengths in metres, angles in radians. */

/* A one-metre road from (x, y) along +x with lanes of 3 m; the wanted id when it is 0 or more. The id, or
 * -1. */
NX_API int NX_CALL roadm_AddRoad(int id, double x, double y);
NX_API void NX_CALL roadm_RemoveRoad(int id);
NX_API void NX_CALL roadm_Select(int id);
NX_API void NX_CALL roadm_Deselect(int id);
/* 1 when selected, else 0. */
NX_API int NX_CALL roadm_IsSelected(int id);
/* A disabled road keeps its geometry but takes no part in the network and the terrain. */
NX_API void NX_CALL roadm_Enable(int id);
NX_API void NX_CALL roadm_Disable(int id);
/* Drags a handle to the ground point (snap != 0: the direction from the previous node snapped to the
 * theme's snap angle); a node stays at least 1 m from the one before, and the rest of the road follows.
 * The handle of a cross point re-rounds that corner towards the point. 1, or 0 for a point that is not
 * finite; handles without a drag change nothing and return 1. */
NX_API int NX_CALL roadm_SetHandlePosition(int id, int handle, double x, double y, int snap);
/* 1; a handle without a position writes nothing. */
NX_API int NX_CALL roadm_GetHandlePosition(int id, int handle, double* x, double* y);
/* Number of nodes (at least 2). */
NX_API int NX_CALL roadm_GetPointCount(int id);
/* Relative and absolute point of node 0 .. n - 1; 1, or 0 for another node. */
NX_API int NX_CALL roadm_GetPoint(int id, int node, double* relX, double* relY, double* absX, double* absY);
/* Sets the relative point of a node from 0 to 99, growing the road with nodes at (0, 0) when needed; 1,
 * or 0 for another node or a point that is not finite. */
NX_API int NX_CALL roadm_SetPoint(int id, int node, double x, double y);
/* Turns the road about (px, py) so that segment 1 points at the angle; 1 or 0. */
NX_API int NX_CALL roadm_SetOrientation(int id, double angle, double px, double py);
/* The direction of segment 1; 1. */
NX_API int NX_CALL roadm_GetOrientation(int id, double* angle);
/* Inserts two nodes 1 m apart at (x, y) as nodes node - 1 and node (2 <= node <= n); the rest of the road
 * follows. The second new node's handle, or -1. */
NX_API int NX_CALL roadm_Split(int id, int node, double x, double y);
/* Removes the pair of nodes node - 1 and node (2 <= node <= n - 2). 1 (also when out of range). */
NX_API int NX_CALL roadm_Unsplit(int id, int node);
/* Removes node node - 1 (2 <= node <= n - 1): two segments become one. 1 (also when out of range). */
NX_API int NX_CALL roadm_Weld(int id, int node);
/* Inserts a node at (x, y) as node node - 1 (2 <= node <= n). 1 (also when out of range), or 0 for a
 * point that is not finite or a road of 100 nodes. */
NX_API int NX_CALL roadm_Unweld(int id, int node, double x, double y);
/* Lane widths left and right of the centre line, each at least 0.1 m; 1. */
NX_API int NX_CALL roadm_SetLaneWidth(int id, double left, double right);
NX_API int NX_CALL roadm_GetLaneWidth(int id, double* left, double* right);
/* Arc length and signed radius of segment 1 .. n - 1 (0 and 0 for another); 1. */
NX_API int NX_CALL roadm_GetLengthAndRadius(int id, int segment, double* length, double* radius);
/* The segment's length with its radius kept, within [1.01, 2 pi R - 1.01]; 1. */
NX_API int NX_CALL roadm_SetLength(int id, int segment, double length);
/* The radius of segment 2 .. n - 1 with its length kept, at least (length + 1.01) / 2 pi (0 gives the
 * tightest right-hand arc); 1. */
NX_API int NX_CALL roadm_SetRadius(int id, int segment, double radius);
/* Signed distance of (x, y) from the centre line (positive to the left) and the segment of its nearest
 * point (-1 first); 1, or 0 when there is none. */
NX_API int NX_CALL roadm_DistanceToCenter(int id, double x, double y, double* distance, int* segment);
/* The nearest centre-line point's segment, the signed distance, and the lengths along the centre line
 * from the start of that segment and of the road; 1, or 0 when there is none. */
NX_API int NX_CALL roadm_GetSegmentInfo(int id, double x, double y, int* segment, double* offset,
                                        double* alongSegment, double* alongRoad);
/* Places the cross-section point on the road's centre line nearest to (x, y) when place != 0, the point
 * lies on the road and no nearer than 1 m to a node; otherwise there is none. 1. */
NX_API int NX_CALL roadm_SetCross(int roadId, double x, double y, int place);
/* The cross-section point (the last placed), *onRoad 1 when it lies on this road; 1. */
NX_API int NX_CALL roadm_GetCross(int roadId, double* x, double* y, int* onRoad);
/* The segment and position of the cross-section point; 1, or 0 when it does not lie on this road. */
NX_API int NX_CALL roadm_GetCrossInfo(int roadId, int* segment, double* x, double* y);
/* Empties the screen lines and points; when the road holding the cross-section point is enabled and
 * selected, adds its cross-section line across both lanes and the point itself. */
NX_API void NX_CALL roadm_BuildCrossScreenLines(void);
/* The corners of the network where exactly two boundary pieces meet; 0 without a simulation. */
NX_API int NX_CALL roadm_GetCrossPointCount(void);
/* Corner 0 .. count - 1: its point and the depth of its rounding (0 sharp); 1 or 0. */
NX_API int NX_CALL roadm_GetCrossPoint(int index, double* x, double* y, double* depth);
/* Corner 1 .. count (counted from 1): the radii of its two rounding arcs; 1 or 0. */
NX_API int NX_CALL roadm_GetCrossPointInfo(int index, double* radius1, double* radius2);
/* A wished depth at a point, for roadm_UpdateCrossPoints: each corner takes the depth of the nearest
 * such point closer than 10 m. The entry's index, or -1. */
NX_API int NX_CALL roadm_AddCrossPoint(double x, double y, double depth);
/* Forgets the wished depths; 1, or 0 without a simulation. */
NX_API int NX_CALL roadm_ClearCrossPoints(void);
/* Rounds every corner to its wished depth, or the deepest that fits; 1 or 0. */
NX_API int NX_CALL roadm_UpdateCrossPoints(void);

/* ---- dxf_: the imported site drawing --------------------------------------------------------------
 * One ASCII DXF drawing is held at a time, outside any simulation: sim_New and sim_Delete leave it. Its
 * lines are drawn over the ground in their colour-index colours (0 and 7 in black); its 3DFACE, SOLID
 * and polyface faces are what the terrain builder makes ground of. The drawing is moved so that its x-y
 * centre lies at the origin and its lowest point at z = 0.
 *
 *   export       on failure
 *   dxf_Import   returns nothing; a null path does nothing; a missing file, a file that is not DXF or a
 *                failed read logs the reader's line and keeps the drawing held before
 *   dxf_Reset    returns nothing; cannot fail
 */

/* Replaces the drawing with the one in the file (the name as given, no folder is tried). */
NX_API void NX_CALL dxf_Import(const wchar_t* path);
/* Forgets the drawing. */
NX_API void NX_CALL dxf_Reset(void);

#endif
