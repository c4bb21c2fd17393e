// LcpSolver: Dantzig's principal pivoting method for boxed LCPs with friction-scaled bounds.
#include "simulation/LcpSolver.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

#include "geometry/LinearAlgebra.h"
#include "simulation/LdlUpdate.h"

namespace {

// Rows of the stride that the solver uses after the n rows of the factor.
constexpr int kVectorRows = 12;

// Pushing steps per solve: every step moves one index between C and N, and the problems measured (random
// boxed problems and contact islands up to 180 rows) take at most about 3 n. A count far above that means
// floating-point cycling on a degenerate problem.
int StepLimit(int n) {
    return 64 * n + 256;
}

// A pivot (the part of a diagonal element that the clamped set does not explain) this small against the
// diagonal element is rounding noise of an exactly singular set, not information: taking it would give
// forces of the order 1e16. Genuine pivots of contact islands, with their force mixing, stay above 1e-8 of
// the diagonal; the noise of dependent rows lies below 1e-13.
constexpr double kPivotTolerance = 1e-10;

bool IsNegligible(double pivot, double diagonal) {
    return !(std::fabs(pivot) > kPivotTolerance * std::fabs(diagonal));  // true for NaN
}

bool IsInfiniteLow(double v) {
    return v <= -kLcpInfinity;
}
bool IsInfiniteHigh(double v) {
    return v >= kLcpInfinity;
}

bool HoldsRow(const MatrixView& v, int n) {
    return v.data && v.rows >= 1 && v.cols >= n;
}

LcpStatus CheckInput(const MatrixView& a, const MatrixView& x, const MatrixView& b, const MatrixView& w,
                     const MatrixView& lo, const MatrixView& hi, const int* findex, int nub,
                     const double* workspace) {
    const int n = a.rows;
    if (n == 0 && a.cols == 0) return LcpStatus::Solved;
    if (!a.data || n < 0 || a.cols != n || a.stride < n || !findex || !workspace)
        return LcpStatus::InvalidInput;
    if (!HoldsRow(x, n) || !HoldsRow(b, n) || !HoldsRow(w, n) || !HoldsRow(lo, n) || !HoldsRow(hi, n))
        return LcpStatus::InvalidInput;
    for (int k = nub < 0 ? 0 : nub; k < n; ++k) {
        if (findex[k] >= n) return LcpStatus::InvalidInput;
        if (findex[k] >= 0 && std::isnan(hi.data[k])) return LcpStatus::InvalidInput;  // its coefficient
        // A bounded row starts at x = 0, which must lie in its box (the test is false for NaN bounds).
        if (findex[k] < 0 && !(lo.data[k] <= 0 && hi.data[k] >= 0)) return LcpStatus::InvalidInput;
    }
    return LcpStatus::Solved;
}

void ClearIfHolds(const MatrixView& v, int n) {
    if (n > 0 && HoldsRow(v, n)) ZeroDoubles(v.data, n);
}

bool AllFinite(const double* v, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

int64_t LcpWorkspaceSize(int n, int stride) {
    if (n < 0) n = 0;
    if (stride < n) stride = n;
    return (int64_t(n) + kVectorRows) * stride;
}

LcpStatus SolveLCP(const MatrixView& a, const MatrixView& x, const MatrixView& b, const MatrixView& w,
                   const MatrixView& lo, const MatrixView& hi, int* findex, int nub, double* workspace,
                   int8_t* firstStates) {
    LcpStatus status = CheckInput(a, x, b, w, lo, hi, findex, nub, workspace);
    if (status == LcpStatus::Solved && a.rows > 0) {
        LCPSolver solver(a, x.data, b.data, w.data, lo.data, hi.data, findex, nub, workspace, firstStates);
        status = solver.Solve();
    }
    if (status != LcpStatus::Solved) {
        ClearIfHolds(x, a.rows);
        ClearIfHolds(w, a.rows);
    }
    return status;
}

LCPSolver::LCPSolver(const MatrixView& a, double* x_, double* b_, double* w_, double* lo_, double* hi_,
                     int* findex_, int nub_, double* workspace, int8_t* firstStates_)
    : aData(a.data),
      n(a.rows),
      nub(nub_ < 0        ? 0
          : nub_ > a.rows ? a.rows
                          : nub_),
      stride(a.stride),
      x(x_),
      b(b_),
      w(w_),
      lo(lo_),
      hi(hi_),
      findex(findex_),
      firstStates(firstStates_) {
    auto vectorRow = [&](int k) { return workspace + (int64_t(n) + k) * stride; };
    l = workspace;
    d = vectorRow(0);
    rowSolved = vectorRow(1);
    rowScaled = vectorRow(2);
    tmp = vectorRow(3);
    dx = vectorRow(4);
    dw = vectorRow(5);
    scratch = vectorRow(6);  // rows 6, 7 and 8
    // Row 9 holds the row pointers, rows 10 and 11 two integer arrays each (a double row has room for
    // stride pointers or 2 stride integers).
    rows = new (vectorRow(9)) double*[size_t(n)];
    p = new (vectorRow(10)) int[size_t(2) * n];
    clamped = p + n;
    state = new (vectorRow(11)) int[size_t(2) * n];
    order = state + n;
}

LcpStatus LCPSolver::Solve() {
    if (nub >= n) return SolveAllUnbounded();
    LcpStatus status = Setup();
    for (int i = nub; i < n && status == LcpStatus::Solved; ++i) status = ProcessIndex(i);
    if (!frictionFixed) RecordFirstStates();
    RestoreOrder();
    if (status == LcpStatus::Solved && !(AllFinite(x, n) && AllFinite(w, n))) status = LcpStatus::NotFinite;
    return status;
}

// Equality rows only: one factorisation and one solve; every slack is 0.
LcpStatus LCPSolver::SolveAllUnbounded() {
    if (!LdlFactor(aData, d, n, stride)) return LcpStatus::ZeroPivot;
    for (int k = 0; k < n; ++k)
        if (IsNegligible(1 / d[k], aData[int64_t(k) * stride + k])) return LcpStatus::ZeroPivot;
    if (!LdlSolve(aData, d, b, n, stride)) return LcpStatus::ZeroPivot;
    for (int i = 0; i < n; ++i) {
        x[i] = b[i];
        w[i] = 0;
        if (firstStates) firstStates[i] = kLcpClamped;
    }
    return AllFinite(x, n) ? LcpStatus::Solved : LcpStatus::NotFinite;
}

LcpStatus LCPSolver::Setup() {
    for (int i = 0; i < n; ++i) {
        x[i] = 0;
        rows[i] = aData + int64_t(i) * stride;
        p[i] = i;
        state[i] = 0;
    }
    MoveUnboundedToFront();
    LcpStatus status = FactorUnbounded();
    MoveFrictionToEnd();
    return status;
}

// Rows without a friction index and with both bounds infinite join the unbounded block.
void LCPSolver::MoveUnboundedToFront() {
    for (int k = nub; k < n; ++k) {
        if (findex[k] < 0 && IsInfiniteLow(lo[k]) && IsInfiniteHigh(hi[k])) {
            SwapIndices(k, nub, false);
            ++nub;
        }
    }
}

LcpStatus LCPSolver::FactorUnbounded() {
    if (nub == 0) return LcpStatus::Solved;
    for (int i = 0; i < nub; ++i) {
        const double* from = RowOf(i);
        double* to = FactorRow(i);
        for (int k = 0; k <= i; ++k) to[k] = from[k];
    }
    if (!LdlFactor(l, d, nub, stride)) return LcpStatus::ZeroPivot;
    for (int k = 0; k < nub; ++k)
        if (IsNegligible(1 / d[k], RowOf(k)[k])) return LcpStatus::ZeroPivot;
    for (int i = 0; i < nub; ++i) x[i] = b[i];
    if (!LdlSolve(l, d, x, nub, stride)) return LcpStatus::ZeroPivot;
    for (int i = 0; i < nub; ++i) {
        w[i] = 0;
        clamped[i] = i;
    }
    nC = nub;
    return LcpStatus::Solved;
}

// Friction rows go last, so that the normal forces their bounds scale with are known when they come.
void LCPSolver::MoveFrictionToEnd() {
    int moved = 0;
    for (int k = n - 1; k >= nub; --k) {
        if (findex[k] >= 0) {
            SwapIndices(k, n - 1 - moved, true);
            ++moved;
        }
    }
}

// Where the indices of C and N lie, by the caller's index.
void LCPSolver::RecordFirstStates() {
    if (!firstStates) return;
    for (int j = 0; j < nC + nN; ++j) firstStates[p[j]] = j < nC ? kLcpClamped : int8_t(state[j] ? kLcpAtHigh : kLcpAtLow);
}

// Every friction row from `first` on takes its bounds from the current solution, once per solve.
void LCPSolver::FixFrictionBounds(int first) {
    RecordFirstStates();
    for (int j = 0; j < n; ++j) tmp[p[j]] = x[j];
    for (int k = first; k < n; ++k) {
        const double f = tmp[findex[k]];
        if (f == 0 || std::isnan(f)) {
            lo[k] = hi[k] = 0;
        } else {
            hi[k] = std::fabs(hi[k] * f);
            lo[k] = -hi[k];
        }
    }
    frictionFixed = true;
}

// Brings index i (at position nC + nN) to a valid state; the indices before it stay valid.
LcpStatus LCPSolver::ProcessIndex(int i) {
    if (!frictionFixed && findex[i] >= 0) FixFrictionBounds(i);
    w[i] = DotProduct(RowOf(i), x, nC + nN) - b[i];
    if (lo[i] == 0 && w[i] >= 0) {
        state[i] = 0;
        ++nN;
        return LcpStatus::Solved;
    }
    if (hi[i] == 0 && w[i] <= 0) {
        state[i] = 1;
        ++nN;
        return LcpStatus::Solved;
    }
    if (w[i] == 0) {
        ComputeDirection(i, 0, true);
        return AddToClamped(i);
    }
    return Push(i);
}

// Moves x(i) towards w(i) = 0, keeping w(C) = 0, until i reaches w = 0 or a bound; indices of C and N
// that reach a bound or w = 0 on the way change sides and the push goes on.
LcpStatus LCPSolver::Push(int i) {
    const double dir = w[i] <= 0 ? 1.0 : -1.0;
    for (;;) {
        if (++steps > StepLimit(n)) return LcpStatus::StepLimit;
        const double dwi = ComputeSlopes(i, dir);
        if (IsNegligible(dwi, RowOf(i)[i])) return LcpStatus::ZeroSlope;
        const Step step = ChooseStep(i, dir, dwi);
        // A zero step is a degenerate switch (an index that lies on the boundary it would cross changes
        // sides, and the push goes on); only a negative or NaN step means there is no descent direction.
        if (!(step.length >= 0)) return LcpStatus::NoProgress;

        const double s = step.length;
        for (int k = 0; k < nC; ++k) x[k] += s * dx[k];
        x[i] += s * dir;
        for (int k = nC; k < nC + nN; ++k) w[k] += s * dw[k];
        w[i] += s * dwi;

        const int k = step.index;
        switch (step.command) {
            case Command::kReachZero:
                w[i] = 0;
                return AddToClamped(i);
            case Command::kReachLow:
            case Command::kReachHigh:
                SettleAtBound(i, step.command == Command::kReachHigh);
                ++nN;
                return LcpStatus::Solved;
            case Command::kFreeToClamped: {
                w[k] = 0;
                const LcpStatus status = MoveFreeToClamped(k);
                if (status != LcpStatus::Solved) return status;
                break;
            }
            case Command::kClampedToLow:
            case Command::kClampedToHigh: {
                SettleAtBound(k, step.command == Command::kClampedToHigh);
                const LcpStatus status = MoveClampedToFree(k);
                if (status != LcpStatus::Solved) return status;
                break;
            }
        }
    }
}

// Delta x(C) for a unit change of x(i) in direction dir, Delta w(N) that it causes, and Delta w(i) as
// the result.
double LCPSolver::ComputeSlopes(int i, double dir) {
    ComputeDirection(i, dir, false);
    for (int k = nC; k < nC + nN; ++k) dw[k] = DotProduct(RowOf(k), dx, nC);
    AddColumnToFree(dw, i, dir);
    const double* row = RowOf(i);
    return DotProduct(row, dx, nC) + row[i] * dir;
}

// The shortest step at which something changes: i reaches w = 0 or its bound, an index of N reaches
// w = 0, or an index of C reaches a bound. Comparisons are strict, so the earlier candidate wins a tie.
// An index of N or C that the push would move out of its valid range at once gives the step 0: it sits
// on that boundary (a resting contact that carries no force and has w = 0 exactly is one), or just past
// it by rounding. It must change sides before x(i) can move at all; failing the solve instead would
// leave a solvable island without force.
LCPSolver::Step LCPSolver::ChooseStep(int i, double dir, double dwi) const {
    Step step{(-1 / dwi) * w[i], Command::kReachZero, i};
    auto consider = [&step](double length, Command command, int index) {
        if (length < step.length) step = {length, command, index};
    };
    auto considerOther = [&consider](double length, Command command, int index) {
        consider(length < 0 ? 0.0 : length, command, index);  // NaN stays NaN and is never taken
    };
    if (dir > 0 && !IsInfiniteHigh(hi[i])) consider((hi[i] - x[i]) * dir, Command::kReachHigh, i);
    if (dir < 0 && !IsInfiniteLow(lo[i])) consider((lo[i] - x[i]) * dir, Command::kReachLow, i);
    for (int k = nC; k < nC + nN; ++k) {
        const bool leaving = (state[k] == 0 && dw[k] < 0) || (state[k] == 1 && dw[k] > 0);
        if (leaving && !(lo[k] == 0 && hi[k] == 0))
            considerOther((-1 / dw[k]) * w[k], Command::kFreeToClamped, k);
    }
    for (int k = nub; k < nC; ++k) {
        if (dx[k] < 0 && !IsInfiniteLow(lo[k]))
            considerOther((lo[k] - x[k]) / dx[k], Command::kClampedToLow, k);
        if (dx[k] > 0 && !IsInfiniteHigh(hi[k]))
            considerOther((hi[k] - x[k]) / dx[k], Command::kClampedToHigh, k);
    }
    return step;
}

// Index k settles exactly on its upper or lower bound.
void LCPSolver::SettleAtBound(int k, bool upper) {
    x[k] = upper ? hi[k] : lo[k];
    state[k] = upper ? 1 : 0;
}

void LCPSolver::SwapIndices(int i, int j, bool rowPointersOnly) {
    if (i == j) return;
    SwapRowsAndColumns(rows, n, i, j, rowPointersOnly);
    std::swap(x[i], x[j]);
    std::swap(b[i], b[j]);
    std::swap(w[i], w[j]);
    std::swap(lo[i], lo[j]);
    std::swap(hi[i], hi[j]);
    std::swap(p[i], p[j]);
    std::swap(state[i], state[j]);
    std::swap(findex[i], findex[j]);
}

// Appends index i to the factor from rowScaled and rowSolved of its row against C (from the last
// ComputeDirection) and swaps it to position nC.
LcpStatus LCPSolver::AddToClamped(int i) {
    const double pivot = RowOf(i)[i] - (nC > 0 ? DotProduct(rowScaled, rowSolved, nC) : 0);
    if (IsNegligible(pivot, RowOf(i)[i])) return LcpStatus::ZeroPivot;
    double* row = FactorRow(nC);
    for (int j = 0; j < nC; ++j) row[j] = rowScaled[j];
    d[nC] = 1 / pivot;
    SwapIndices(i, nC, true);
    clamped[nC] = nC;
    ++nC;
    return LcpStatus::Solved;
}

LcpStatus LCPSolver::MoveFreeToClamped(int i) {
    ComputeDirection(i, 0, true);
    const LcpStatus status = AddToClamped(i);
    if (status == LcpStatus::Solved) --nN;
    return status;
}

LcpStatus LCPSolver::MoveClampedToFree(int i) {
    int j = 0;
    while (clamped[j] != i) ++j;
    if (!LdlRemoveIndex(rows, clamped, l, d, nC, j, stride, scratch)) return LcpStatus::ZeroPivot;
    const int last = nC - 1;
    for (int k = 0; k < nC; ++k) {
        if (clamped[k] == last) {
            clamped[k] = clamped[j];
            break;
        }
    }
    for (int k = j; k < last; ++k) clamped[k] = clamped[k + 1];
    SwapIndices(i, last, true);
    ++nN;
    --nC;
    return LcpStatus::Solved;
}

// Row i of A against C, solved with the factor (rowSolved) and scaled by d (rowScaled); unless only the
// transfer into the factor is wanted, also Delta x(C) = -dir A(C, C)^-1 A(C, i).
void LCPSolver::ComputeDirection(int i, double dir, bool onlyTransfer) {
    if (nC == 0) return;
    const double* row = RowOf(i);
    for (int j = 0; j < nC; ++j) rowSolved[j] = row[clamped[j]];
    LSolve(l, rowSolved, nC, stride);
    for (int j = 0; j < nC; ++j) rowScaled[j] = rowSolved[j] * d[j];
    if (onlyTransfer) return;
    for (int j = 0; j < nC; ++j) tmp[j] = rowScaled[j];
    LTSolve(l, tmp, nC, stride);
    for (int j = 0; j < nC; ++j) dx[clamped[j]] = dir > 0 ? -tmp[j] : tmp[j];
}

// q(N) += sign A(N, i); every N position lies before i, so A(k, i) is element k of row i.
void LCPSolver::AddColumnToFree(double* q, int i, double sign) {
    const double* row = RowOf(i);
    if (sign > 0) {
        for (int k = nC; k < nC + nN; ++k) q[k] += row[k];
    } else {
        for (int k = nC; k < nC + nN; ++k) q[k] -= row[k];
    }
}

void LCPSolver::ReorderToCaller(double* v) {
    for (int k = 0; k < n; ++k) tmp[p[k]] = v[k];
    for (int k = 0; k < n; ++k) v[k] = tmp[k];
}

// x and w, and the inputs that moved with them, back in the caller's order.
void LCPSolver::RestoreOrder() {
    ReorderToCaller(x);
    ReorderToCaller(w);
    ReorderToCaller(b);
    ReorderToCaller(lo);
    ReorderToCaller(hi);
    for (int k = 0; k < n; ++k) order[p[k]] = findex[k];
    for (int k = 0; k < n; ++k) findex[k] = order[k];
}
