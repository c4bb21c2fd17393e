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

#endif
