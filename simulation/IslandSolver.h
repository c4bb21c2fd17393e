// IslandSolver: the boxed LCP of one contact island, built from its records' rows, and the constraint
// forces it gives the island's bodies.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/MatrixView.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"
#include "simulation/LcpWorkspace.h"
#include "simulation/SimulationClock.h"

// What became of an island handed to IslandSolver::Solve.
enum class IslandOutcome {
    NoRows,  // nothing to solve: no bodies, no records, or records without rows
    Solved,  // the constraint forces of the bodies are ready
    Recovered,  // the LCP failed; a fallback solve of the same rows gave the forces (counted as failed)
    Failed,     // the LCP and its fallbacks failed or their forces were not finite: no constraint force
};

// One per simulation, reused for every island and step: its memory grows to the largest island and is
// kept, so that a step allocates nothing once it has reached its size.
//
// For the island's bodies (mass m, inverse world inertia I^-1, force F, velocity v, step h) and the rows
// J of its records it solves the LCP of A = J M^-1 J^T + cfm and b = rhs - J (M^-1 F + v / h); the
// constraint forces are J^T x. The velocities after the integration, v' = v + h M^-1 (F + J^T x), then
// satisfy J v' / h = rhs + w - cfm x row by row. Each row has columns in at most the two bodies of its
// record, so J M^-1 J^T is formed from those 6-column blocks only.
class IslandSolver {
public:
    // Sets the island marks of the bodies to 1 .. bodyCount and solves. After Solved or Recovered,
    // GetForce and GetTorque give each body's constraint force (finite); after Failed every body's is 0.
    // An island whose LCP fails must still hold its bodies up: the solve is retried with a hundred times
    // the constraint force mixing, which makes a singular set of rows regular, and then the same rows are
    // solved iteratively (projected Gauss-Seidel, the friction bounds following the normal forces).
    IslandOutcome Solve(Body* const* bodies, int bodyCount, Constraint* const* records, int recordCount,
                        const SimulationClock& clock);
    // Of island body i (0-based) after the last Solve.
    Vector3 GetForce(int i) const;
    Vector3 GetTorque(int i) const;

    // Islands solved and failed since construction, and the status of the last island that had rows
    // (OutOfMemory when its buffers could not be had, NotFinite when its forces were not finite). A
    // failed island counts whether or not a fallback held it; the recovered ones are also counted apart.
    int GetSolvedCount() const { return solvedCount; }
    int GetFailedCount() const { return failedCount; }
    int GetRecoveredCount() const { return recoveredCount; }
    LcpStatus GetLastStatus() const { return lastStatus; }
    // Rows of the last island that had rows, and how many of them were equality rows.
    int GetLastRowCount() const { return rowCount; }
    int GetLastEqualityRowCount() const { return nub; }

    // Warm start: an island of 40 rows or more (and of at most 200 bodies, with at least six rows per
    // body) that was solved at the previous key (the same seed body and body count) is first solved from
    // the active set of that solve, each record taking the states of the nearest record of the same
    // bodies then (a new record is guessed clamped): one solve of the clamped rows, checked against every
    // complementarity condition; rows that fail change sides and the solve is repeated a few times. The boxed problem has one solution (its matrix is positive definite
    // through the force mixing), so a guess that passes gives the pivoting method's result to rounding;
    // one that keeps failing leaves the island to the method. The friction bounds come from the normal
    // forces of the problem without friction rows, solved first the same way, as the method fixes them.
    // On by default; the count is of islands solved so.
    void SetWarmStart(bool on) { warmStart = on; }
    int GetWarmStartCount() const { return warmStartCount; }

private:
    // The 6-column block of one body in one row: J and J M^-1.
    struct RowBlock {
        int body = -1;  // island index, -1 for none
        double j[6];
        double jm[6];
    };

    int LayOutRows(Constraint* const* records, int recordCount);
    bool Prepare(int bodyCount, int rows);
    bool WriteRows(Constraint* const* records, int recordCount, const SimulationClock& clock);
    bool TakeBlocks(Body* const* bodies, Constraint* const* records, int recordCount);
    void TakeBlock(int row, int side, const Body& body, int index);
    void FormMatrix();
    void FormRightHandSide(Body* const* bodies, double h);
    bool ConstraintForces();
    IslandOutcome Fail(LcpStatus status);
    // Warm start (IslandWarmStart.cpp).
    struct WarmIsland;
    const WarmIsland* FindWarmIsland(Body* const* bodies, int key);
    void KeepActiveSet(Body* const* bodies, Constraint* const* records, int recordCount);
    bool SolveFromActiveSet(Body* const* bodies, Constraint* const* records, int recordCount,
                            const WarmIsland& guess);
    void GuessStates(Constraint* const* records, int recordCount, const WarmIsland& guess, int8_t* first,
                     int8_t* last);
    bool FactorBodies(Body* const* bodies);
    bool SolveActivePhase(int8_t* states, bool firstRowsOnly, const double* low, const double* high);
    bool SolveActiveSet(int8_t* states, bool firstRowsOnly, const double* low, const double* high, int* wrong);
    bool SolveClamped(double* y, const double* r);
    void AddColumn(int j, double value, double* out) const;
    bool IsFirstRow(int r) const { return r < nub || findex[r] < 0; }
    IslandOutcome Recover(Body* const* bodies, Constraint* const* records, int recordCount,
                          const SimulationClock& clock, LcpStatus status);
    void SolveIteratively();

    int n = 0;         // bodies of the island
    int rowCount = 0;  // rows
    int nub = 0;       // leading equality rows
    bool solvedLast = false;
    LcpStatus lastStatus = LcpStatus::Solved;
    Array<double> entries;
    Array<int32_t> findex;
    Array<int32_t> rowCounts;  // per record
    Array<int32_t> firstRows;  // per record: its first row, -1 without rows
    Array<RowBlock> blocks;    // two per row
    MatrixView jacobian, a, rhs, cfm, lo, hi, b, x, w;
    double* velocityTerms = nullptr;  // 6 per body: M^-1 F + v / h
    double* forces = nullptr;         // 6 per body: J^T x
    LcpWorkspace lcp;

    // The islands solved at one key: the bodies and records that make each the same island at the next
    // key, and two states per row: where it lay in the problem without friction rows, and in the end.
    struct WarmIsland {
        const Body* seed;
        int bodyCount, recordCount;
        int recordsAt;
    };
    struct WarmRecord {
        const Body* a;
        const Body* b;
        int rows;
        Vector3 point;  // of a contact
        int statesAt;   // its rows' states, two per row
    };
    struct WarmKey {
        int key = -2;
        Array<WarmIsland> islands;
        Array<WarmRecord> records;
        Array<int8_t> states;
    };
    WarmKey warmKeys[2];
    int warmNow = 0;  // warmKeys[warmNow] holds the islands of the current key
    bool warmStart = true;
    int warmStartCount = 0;
    Array<int8_t> firstStates;  // per row, from the pivoting solve
    Array<double> bodyFactors;  // per body 12: sqrt(1 / m), then the lower Cholesky factor of I^-1 by rows
    Array<double> bodyRows;     // per row and side 6: the row's block times the body's factor
    Array<double> kernel;       // 6n x 6n: eps I + the sum of the clamped rows' bodyRows products
    Array<double> warmVectors;  // scratch
    Array<int32_t> clampedRows;
    Array<char> matched;        // per record of the previous key's island
    int solvedCount = 0;
    int failedCount = 0;
    int recoveredCount = 0;
};
