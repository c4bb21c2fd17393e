// IslandWarmStart: the solve of a contact island from the active set of the same island at the previous
// key, and the record of the active sets that the next key starts from.
#include <algorithm>
#include <cmath>

#include "geometry/LinearAlgebra.h"
#include "simulation/IslandSolver.h"

namespace {

// Refinement passes of the clamped solve, and the residual (relative to the right-hand side) it must
// reach for the guess to count.
constexpr int kRefinements = 3;
constexpr double kResidualTolerance = 1e-12;
// A row within this much (relative) of the boundary of its range counts as on it.
constexpr double kBoundaryTolerance = 1e-12;

bool IsFiniteBound(double v) {
    return v > -kLcpInfinity && v < kLcpInfinity;
}

double Dot6(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

// The lower Cholesky factor of a symmetric 3 x 3 matrix (its lower triangle read), by rows; false when it
// is not positive definite.
bool Cholesky3(const Matrix3& m, double* l) {
    const double* a = m.m;
    double l00 = a[0];
    if (!(l00 > 0)) return false;
    l00 = std::sqrt(l00);
    double l10 = a[3] / l00, l20 = a[6] / l00;
    double d1 = a[4] - l10 * l10;
    if (!(d1 > 0)) return false;
    double l11 = std::sqrt(d1);
    double l21 = (a[7] - l20 * l10) / l11;
    double d2 = a[8] - l20 * l20 - l21 * l21;
    if (!(d2 > 0)) return false;
    double l22 = std::sqrt(d2);
    const double factor[9] = {l00, 0, 0, l10, l11, 0, l20, l21, l22};
    for (int k = 0; k < 9; ++k) l[k] = factor[k];
    return true;
}

// Contacts of one body pair at most this far apart at two keys are taken as the same contact.
constexpr double kSameContactDistance = 0.05;  // m

}  // namespace

// The islands of the previous key are those kept while it was solved; a key that does not follow it
// (a new run, a re-evaluation from another time) finds none. An island of the previous key is the same
// island when it grew from the same body to the same number of bodies.
const IslandSolver::WarmIsland* IslandSolver::FindWarmIsland(Body* const* bodies, int key) {
    if (warmKeys[warmNow].key != key) {
        warmNow ^= 1;
        WarmKey& now = warmKeys[warmNow];
        now.key = key;
        now.islands.SetSize(0, false);
        now.records.SetSize(0, false);
        now.states.SetSize(0, false);
    }
    const WarmKey& last = warmKeys[warmNow ^ 1];
    if (last.key != key - 1) return nullptr;
    for (const WarmIsland& island : last.islands)
        if (island.seed == bodies[0] && island.bodyCount == n) return &island;
    return nullptr;
}

// Where every row lies in the solution just found, and where it lay in the problem without friction
// rows, by record; nothing is kept when a list cannot grow.
void IslandSolver::KeepActiveSet(Body* const* bodies, Constraint* const* records, int recordCount) {
    WarmKey& now = warmKeys[warmNow];
    int records0 = now.records.Count(), states0 = now.states.Count();
    WarmIsland island{bodies[0], n, recordCount, records0};
    bool kept = true;
    for (int k = 0; k < recordCount && kept; ++k) {
        const Constraint& record = *records[k];
        kept = now.records.Append({record.bodyA.Get(), record.bodyB.Get(), rowCounts[k], record.point,
                                   now.states.Count()});
        for (int r = firstRows[k]; r >= 0 && r < firstRows[k] + rowCounts[k] && kept; ++r) {
            double xr = x.At(0, r);
            int8_t last = xr == lo.At(0, r) ? kLcpAtLow : xr == hi.At(0, r) ? kLcpAtHigh : kLcpClamped;
            kept = now.states.Append(IsFirstRow(r) ? firstStates[r] : int8_t(kLcpAtLow)) &&
                   now.states.Append(last);
        }
    }
    if (kept && now.islands.Append(island)) return;
    now.records.SetSize(records0, false);
    now.states.SetSize(states0, false);
}

// Each record takes the states of the nearest record of the previous key that joined the same bodies
// with the same rows; a record without one is guessed clamped (a new contact that presses).
void IslandSolver::GuessStates(Constraint* const* records, int recordCount, const WarmIsland& guess,
                               int8_t* first, int8_t* last) {
    const WarmKey& before = warmKeys[warmNow ^ 1];
    bool tracking = matched.SetSize(guess.recordCount, false);
    if (tracking) std::fill(matched.begin(), matched.end(), char(0));
    for (int k = 0; k < recordCount; ++k) {
        if (firstRows[k] < 0) continue;
        const Constraint& record = *records[k];
        int best = -1;
        double nearest = kSameContactDistance * kSameContactDistance;
        for (int j = 0; tracking && j < guess.recordCount; ++j) {
            const WarmRecord& old = before.records[guess.recordsAt + j];
            if (matched[j] || old.a != record.bodyA.Get() || old.b != record.bodyB.Get() || old.rows != rowCounts[k])
                continue;
            double d = Vector3::LengthSquared(old.point - record.point);
            if (d <= nearest) nearest = d, best = j;
        }
        const int8_t* states = nullptr;
        if (best >= 0) {
            matched[best] = 1;
            states = &before.states[before.records[guess.recordsAt + best].statesAt];
        }
        for (int i = 0; i < rowCounts[k]; ++i) {
            int r = firstRows[k] + i;
            first[r] = states ? states[2 * i] : kLcpClamped;
            last[r] = states ? states[2 * i + 1] : kLcpClamped;
        }
    }
}

// The problem without friction rows from the first states gives the normal forces that fix the friction
// bounds, as the pivoting method fixes them; then the whole problem from the final states. Each phase
// must meet every condition to rounding; the friction bounds are written only when both do (x and w are
// the method's to overwrite when they do not).
bool IslandSolver::SolveFromActiveSet(Body* const* bodies, Constraint* const* records, int recordCount,
                                      const WarmIsland& guess) {
    const double eps = cfm.At(0, 0);
    if (!(eps > 0) || !FactorBodies(bodies)) return false;
    // Scratch by rows: three vectors of the phases, the second phase's bounds and its guessed states.
    if (!warmVectors.SetSize(6 * rowCount, false)) return false;
    double* low = warmVectors.Data() + 3 * rowCount;
    double* high = low + rowCount;
    int8_t* finalGuess = reinterpret_cast<int8_t*>(high + rowCount);
    int8_t* firstGuess = firstStates.Data();
    GuessStates(records, recordCount, guess, firstGuess, finalGuess);
    bool friction = false;
    for (int r = 0; r < rowCount; ++r) friction = friction || !IsFirstRow(r);
    if (!SolveActivePhase(firstGuess, friction, lo.data, hi.data)) return false;
    if (!friction) return true;
    for (int r = 0; r < rowCount; ++r) {
        low[r] = lo.At(0, r);
        high[r] = hi.At(0, r);
        if (IsFirstRow(r)) continue;
        double f = x.At(0, findex[r]);
        if (f == 0 || std::isnan(f)) {
            low[r] = high[r] = 0;
        } else {
            high[r] = std::fabs(high[r] * f);
            low[r] = -high[r];
        }
    }
    if (!SolveActivePhase(finalGuess, false, low, high)) return false;
    for (int r = 0; r < rowCount; ++r) {
        lo.At(0, r) = low[r];
        hi.At(0, r) = high[r];
    }
    return true;
}

// Per body the factor L of its block of M^-1 = L L^T, and per row and side the row's block times L:
// then J(C) M^-1 J(C)^T = G G^T with G the rows of bodyRows.
bool IslandSolver::FactorBodies(Body* const* bodies) {
    if (!bodyFactors.SetSize(12 * n, false) || !bodyRows.SetSize(12 * rowCount, false)) return false;
    for (int i = 0; i < n; ++i) {
        double inverseMass = bodies[i]->massProperties.InverseMass();
        if (!(inverseMass > 0)) return false;
        double* f = &bodyFactors[12 * i];
        f[0] = std::sqrt(inverseMass);
        if (!Cholesky3(bodies[i]->inverseWorldInertia, f + 1)) return false;
    }
    for (int r = 0; r < rowCount; ++r) {
        for (int p = 0; p < 2; ++p) {
            const RowBlock& block = blocks[2 * r + p];
            double* g = &bodyRows[12 * r + 6 * p];
            if (block.body < 0) {
                for (int c = 0; c < 6; ++c) g[c] = 0;
                continue;
            }
            const double* f = &bodyFactors[12 * block.body];
            const double* l = f + 1;
            for (int c = 0; c < 3; ++c) g[c] = block.j[c] * f[0];
            // (j L)[c] = sum over k of j[k] L[k][c]; L is lower, so k >= c.
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                for (int k = c; k < 3; ++k) sum += block.j[3 + k] * l[3 * k + c];
                g[3 + c] = sum;
            }
        }
    }
    return true;
}

// out += value A(:, j), from the stored lower triangle.
void IslandSolver::AddColumn(int j, double value, double* out) const {
    const double* row = a.data + int64_t(j) * a.stride;
    for (int i = 0; i < j; ++i) out[i] += row[i] * value;
    for (int i = j; i < rowCount; ++i) out[i] += a.At(i, j) * value;
}

// Guesses that miss by a few rows are mended this many times before the island is left to the method.
constexpr int kRepairs = 8;

// One phase: the rows of the phase (all, or only the first rows, the friction rows then held at 0) at the
// guessed states. The clamped rows are solved with the others at their bounds; then every clamped x must
// lie within its bounds and every other row's w must point the way its bound allows. Rows that do not
// change sides (a clamped x beyond a bound goes to that bound, a row whose w points the wrong way is
// clamped) and the phase is solved again, at most kRepairs times; true when every condition holds.
bool IslandSolver::SolveActivePhase(int8_t* states, bool firstRowsOnly, const double* low, const double* high) {
    for (int attempt = 0;; ++attempt) {
        int wrong = 0;
        if (!SolveActiveSet(states, firstRowsOnly, low, high, &wrong)) return false;
        if (wrong == 0) return true;
        if (attempt == kRepairs) return false;
    }
}

bool IslandSolver::SolveActiveSet(int8_t* states, bool firstRowsOnly, const double* low, const double* high,
                                  int* wrong) {
    auto isFree = [&](int r) {
        return r < nub || (findex[r] < 0 && !(low[r] > -kLcpInfinity) && !(high[r] < kLcpInfinity));
    };
    clampedRows.SetSize(0, false);
    double* u = warmVectors.Data();  // A x(N), then A x - b
    for (int r = 0; r < rowCount; ++r) u[r] = 0;
    for (int r = 0; r < rowCount; ++r) {
        x.At(0, r) = 0;
        if (firstRowsOnly && !IsFirstRow(r)) continue;
        if (low[r] == high[r]) states[r] = kLcpAtLow;  // held at its one value, whatever w is
        if (states[r] != kLcpClamped) {
            double bound = states[r] == kLcpAtHigh ? high[r] : low[r];
            if (IsFiniteBound(bound)) {
                x.At(0, r) = bound;
                if (bound != 0) AddColumn(r, bound, u);
                continue;
            }
            states[r] = kLcpClamped;  // no bound to rest at on that side
        }
        if (!clampedRows.Append(r)) return false;
    }
    int m = clampedRows.Count();
    double* rhs = u + rowCount;
    double* y = rhs + rowCount;
    double scale = 0;
    for (int k = 0; k < m; ++k) {
        rhs[k] = b.At(0, clampedRows[k]) - u[clampedRows[k]];
        scale = std::fmax(scale, std::fabs(rhs[k]));
    }
    if (m > 0 && !SolveClamped(y, rhs)) return false;
    for (int k = 0; k < m; ++k) {
        x.At(0, clampedRows[k]) = y[k];
        AddColumn(clampedRows[k], y[k], u);
    }
    // Rounding of a row that lies on its boundary (a clamped force of 0 at a bound of 0, or a slack of
    // 0 at a bound) is no reason to change sides.
    const double slackTolerance = kBoundaryTolerance * scale;
    for (int r = 0; r < rowCount; ++r) w.At(0, r) = 0;
    for (int r = 0; r < rowCount; ++r) {
        if ((firstRowsOnly && !IsFirstRow(r)) || states[r] == kLcpClamped) continue;
        double slack = u[r] - b.At(0, r);
        if (!(slack == slack)) return false;
        w.At(0, r) = slack;
        if (low[r] == high[r]) continue;
        if (states[r] == kLcpAtHigh ? slack > slackTolerance : slack < -slackTolerance) {
            states[r] = kLcpClamped;
            ++*wrong;
        }
    }
    for (int k = 0; k < m; ++k) {
        int r = clampedRows[k];
        double v = y[k];
        if (!(v == v)) return false;
        if (isFree(r)) continue;
        double margin = kBoundaryTolerance * std::fmax(std::fabs(v), 1.0);
        if (v < low[r] - margin) {
            states[r] = kLcpAtLow;
            ++*wrong;
        } else if (v > high[r] + margin) {
            states[r] = kLcpAtHigh;
            ++*wrong;
        }
    }
    return true;
}

// A(C, C) y = r for the clamped rows C, with A(C, C) = G G^T + eps I (G: bodyRows of C): by the identity
// (eps I + G G^T)^-1 = (I - G (eps I + G^T G)^-1 G^T) / eps, whose kernel has six rows per body whatever
// the number of rows, then refined against A itself until the residual is rounding.
bool IslandSolver::SolveClamped(double* y, const double* r) {
    const int m = clampedRows.Count(), size = 6 * n;
    const double eps = cfm.At(0, 0);
    if (!kernel.SetSize(size * size + 3 * size + 2 * m, false)) return false;
    double* k = kernel.Data();
    double* d = k + size * size;
    double* t = d + size;
    double* residual = t + size;
    double* delta = residual + m;
    for (int i = 0; i < size * size; ++i) k[i] = 0;
    for (int i = 0; i < size; ++i) k[i * size + i] = eps;
    for (int c = 0; c < m; ++c) {
        int row = clampedRows[c];
        for (int p = 0; p < 2; ++p) {
            int bp = blocks[2 * row + p].body;
            if (bp < 0) continue;
            const double* gp = &bodyRows[12 * row + 6 * p];
            for (int q = 0; q < 2; ++q) {
                int bq = blocks[2 * row + q].body;
                if (bq < 0 || bq > bp) continue;  // the lower triangle: block row bp, column bq <= bp
                const double* gq = &bodyRows[12 * row + 6 * q];
                for (int i = 0; i < 6; ++i) {
                    double* out = k + (6 * bp + i) * size + 6 * bq;
                    int columns = bq == bp ? i + 1 : 6;
                    for (int j = 0; j < columns; ++j) out[j] += gp[i] * gq[j];
                }
            }
        }
    }
    if (!LdlFactor(k, d, size, size)) return false;
    auto solveKernel = [&](const double* right, double* out) {
        for (int i = 0; i < size; ++i) t[i] = 0;
        for (int c = 0; c < m; ++c) {
            int row = clampedRows[c];
            for (int p = 0; p < 2; ++p) {
                int bp = blocks[2 * row + p].body;
                if (bp < 0) continue;
                const double* g = &bodyRows[12 * row + 6 * p];
                for (int i = 0; i < 6; ++i) t[6 * bp + i] += g[i] * right[c];
            }
        }
        if (!LdlSolve(k, d, t, size, size)) return false;
        for (int c = 0; c < m; ++c) {
            int row = clampedRows[c];
            double v = right[c];
            for (int p = 0; p < 2; ++p) {
                int bp = blocks[2 * row + p].body;
                if (bp >= 0) v -= Dot6(&bodyRows[12 * row + 6 * p], t + 6 * bp);
            }
            out[c] = v / eps;
        }
        return true;
    };
    if (!solveKernel(r, y)) return false;
    double scale = 0;
    for (int c = 0; c < m; ++c) scale = std::fmax(scale, std::fabs(r[c]));
    for (int pass = 0;; ++pass) {
        double largest = 0;
        for (int c = 0; c < m; ++c) {
            int row = clampedRows[c];
            double sum = 0;
            for (int e = 0; e < m; ++e) {
                int other = clampedRows[e];
                sum += (other <= row ? a.At(row, other) : a.At(other, row)) * y[e];
            }
            residual[c] = r[c] - sum;
            largest = std::fmax(largest, std::fabs(residual[c]));
        }
        if (!(largest > kResidualTolerance * scale)) return std::isfinite(largest);
        if (pass == kRefinements || !solveKernel(residual, delta)) return false;
        for (int c = 0; c < m; ++c) y[c] += delta[c];
    }
}
