/* nadrix.h: the C interface of the nadrix accident-reconstruction library.
 *
 * Conventions: an adding function takes a wanted id (negative: the next free one) and returns the id or
 * -1; a getter with out-pointers returns 1 on success and 0 on failure and skips every null out-pointer;
 * an Is function returns 0 or 1; a setter does nothing for an id that does not exist. Units are metres,
 * seconds, kilograms and radians. Wide strings are wchar_t. Nothing thrown inside reaches the caller. */
#ifndef NADRIX_H
#define NADRIX_H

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
/* The hit key when it is evaluated, else sim_GetNumKeysKinematics() - 1 (no key); -1 without
 * simulation. */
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
 * -1 for an unknown body id, a negative order, or without simulation. */
NX_API int64_t NX_CALL collision_CreateManualEEScontact(int idA, int idB, double t, int order);

#endif
