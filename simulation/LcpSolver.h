// LcpSolver: the boxed linear complementarity solver of a contact island (Dantzig's principal pivoting
// with an incrementally updated LDL^T factor of the clamped set).
#pragma once

#include <cstdint>

#include "geometry/MatrixView.h"

// The outcome of one solve. Every value other than Solved leaves x and w at 0 (no constraint force), as
// far as their views hold n values.
enum class LcpStatus {
    Solved,
    InvalidInput,  // a null buffer, shapes that do not fit, a friction index out of range, a NaN friction
                   // coefficient, or bounds that do not enclose 0
    ZeroPivot,     // a pivot of the clamped set vanished against its diagonal element (a singular set of
                   // rows), or a factor update divisor came out exactly 0
    ZeroSlope,     // pushing an index does not change its own slack (Delta w(i) vanishes against A(i, i))
    NoProgress,    // the step length came out zero or negative: no descent direction
    StepLimit,     // more pivoting steps than a solve of this size ever needs: the method is cycling
    NotFinite,     // the solution holds an infinity or NaN (from non-finite or overflowing input)
    OutOfMemory,   // the working memory could not be had (LcpWorkspace only)
};

// Bounds at or beyond these values are infinite.
constexpr double kLcpInfinity = 1.7e308;

// Where an index of a solution lies: at its lower bound (w >= 0), at its upper bound (w <= 0), or clamped
// between them (w = 0; every unbounded index is).
constexpr int8_t kLcpAtLow = 0, kLcpAtHigh = 1, kLcpClamped = 2;

// Doubles of working memory a solve of n unknowns needs when A has the given row stride.
int64_t LcpWorkspaceSize(int n, int stride);

// Finds x and w with A x = b + w and, for every index i, one of: x(i) = lo(i) and w(i) >= 0;
// x(i) = hi(i) and w(i) <= 0; lo(i) < x(i) < hi(i) and w(i) = 0. A is symmetric positive (semi-)definite,
// n x n with only its lower triangle read; x, b, w, lo and hi are 1 x n views; findex holds n integers.
// The first nub indices are unbounded. A row k with findex(k) >= 0 is a friction row: when the solve
// reaches the first friction row, every friction row gets hi(k) = |hi(k) x(findex(k))| and lo(k) = -hi(k)
// from the solution found so far (0 and 0 when that value is 0), so that hi(k) acts as a friction
// coefficient; its lo on entry is not read. Rows with both bounds infinite are moved into the unbounded
// block. `workspace` holds LcpWorkspaceSize(n, A.stride) doubles.
// On return b, lo, hi and findex are in the caller's order again, the friction rows holding the bounds
// that were applied; A's storage is overwritten. When every index is unbounded (nub >= n), A is factored
// in place and b receives the solution as well. A set of rows that the method must factor but that is
// singular to rounding makes the solve fail instead of giving forces of rounding noise. On failure x and
// w are 0 and the status says why.
// firstStates, when given (n values), receives where every index that is not a friction row lay when the
// friction bounds were fixed (the solution of the problem without friction rows), or at the end when there
// are no friction rows; the friction rows' values are left unchanged.
LcpStatus SolveLCP(const MatrixView& a, const MatrixView& x, const MatrixView& b, const MatrixView& w,
                   const MatrixView& lo, const MatrixView& hi, int* findex, int nub, double* workspace,
                   int8_t* firstStates = nullptr);

// The working state of one solve over the caller's arrays and workspace. The problem is permuted in place
// as indices move: the clamped set C (w = 0, x between its bounds) is always positions 0 .. nC-1, the set
// N (x at a bound) the next nN positions; A's rows are exchanged through row pointers.
// Only SolveLCP builds one, after checking the arrays.
class LCPSolver {
    friend LcpStatus SolveLCP(const MatrixView& a, const MatrixView& x, const MatrixView& b,
                              const MatrixView& w, const MatrixView& lo, const MatrixView& hi, int* findex,
                              int nub, double* workspace, int8_t* firstStates);

    LCPSolver(const MatrixView& a, double* x, double* b, double* w, double* lo, double* hi, int* findex,
              int nub, double* workspace, int8_t* firstStates);
    LcpStatus Solve();

    LcpStatus SolveAllUnbounded();
    LcpStatus Setup();
    void MoveUnboundedToFront();
    LcpStatus FactorUnbounded();
    void MoveFrictionToEnd();
    void FixFrictionBounds(int first);
    void RecordFirstStates();
    LcpStatus ProcessIndex(int i);
    enum class Command { kReachZero, kReachLow, kReachHigh, kFreeToClamped, kClampedToLow, kClampedToHigh };
    struct Step {
        double length;
        Command command;
        int index;  // the index that changes sides
    };
    LcpStatus Push(int i);
    double ComputeSlopes(int i, double dir);
    Step ChooseStep(int i, double dir, double dwi) const;
    void SettleAtBound(int k, bool upper);
    void SwapIndices(int i, int j, bool rowPointersOnly);
    LcpStatus AddToClamped(int i);
    LcpStatus MoveFreeToClamped(int i);
    LcpStatus MoveClampedToFree(int i);
    void ComputeDirection(int i, double dir, bool onlyTransfer);
    void AddColumnToFree(double* q, int i, double sign);
    void RestoreOrder();
    void ReorderToCaller(double* v);

    double* RowOf(int i) const { return rows[i]; }
    double* FactorRow(int j) const { return l + int64_t(j) * stride; }

    double* aData;
    int n, nub, stride;
    int nC = 0, nN = 0;
    int steps = 0;
    bool frictionFixed = false;
    double *x, *b, *w, *lo, *hi;
    int* findex;
    double* l;          // n rows of the stride: the factor of A(C, C) in factor order
    double* d;          // reciprocals of D, one per factor index
    double* rowSolved;  // A(i, C) solved with L
    double* rowScaled;  // rowSolved scaled by d
    double* tmp;
    double* dx;       // Delta x by position
    double* dw;       // Delta w by position
    double* scratch;  // three rows for the factor updates
    double** rows;    // row pointers into A
    int* p;           // caller's index of each position
    int* clamped;     // position of each factor index (the list C)
    int* state;       // per position: 0 at the lower bound, 1 at the upper bound
    int* order;       // scratch for restoring the caller's order of findex
    int8_t* firstStates;  // the caller's, or null
};
