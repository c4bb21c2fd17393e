// IslandSolver: the boxed LCP of one contact island, built from its records' rows, and the constraint
// forces it gives the island's bodies.
#include "simulation/IslandSolver.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The fallbacks of a failed island: the factor on the constraint force mixing of the retry, and the
// iterations and relative tolerance of the iterative solve.
constexpr double kFallbackMixing = 100;
constexpr int kFallbackIterations = 500;
constexpr double kFallbackTolerance = 1e-9;
// Islands of fewer rows are solved by the pivoting method at once: for them it costs less than the
// checks of a warm start. The warm start solves a system of six rows per body, so it is kept to islands
// with fewer of those than rows, and to a size whose system fits in 12 MB.
constexpr int kWarmStartRows = 40;
constexpr int kWarmStartBodies = 200;

bool IsSolverBody(const Body* body) {
    return body && !body->IsFixed();
}

double Dot6(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3] + a[4] * b[4] + a[5] * b[5];
}

// Equality rows first (joints without an active limit), then joints at a limit, then contacts.
enum RowGroup { kEqualityGroup, kLimitGroup, kContactGroup, kGroupCount };

RowGroup GroupOf(int rows, int equalityRows) {
    if (equalityRows == rows) return kEqualityGroup;
    return equalityRows > 0 ? kLimitGroup : kContactGroup;
}

}  // namespace

Vector3 IslandSolver::GetForce(int i) const {
    if (!solvedLast || i < 0 || i >= n) return {};
    return {forces[6 * i], forces[6 * i + 1], forces[6 * i + 2]};
}

Vector3 IslandSolver::GetTorque(int i) const {
    if (!solvedLast || i < 0 || i >= n) return {};
    return {forces[6 * i + 3], forces[6 * i + 4], forces[6 * i + 5]};
}

IslandOutcome IslandSolver::Solve(Body* const* bodies, int bodyCount, Constraint* const* records,
                                  int recordCount, const SimulationClock& clock) {
    solvedLast = false;
    n = 0;
    if (!bodies || !records || bodyCount < 1 || recordCount < 1) return IslandOutcome::NoRows;
    double h = clock.GetIntegrationStep();
    if (!(h > 0)) return IslandOutcome::NoRows;
    if (!firstRows.SetSize(recordCount, false) || !rowCounts.SetSize(recordCount, false))
        return Fail(LcpStatus::OutOfMemory);
    int rows = LayOutRows(records, recordCount);
    if (rows < 1) return IslandOutcome::NoRows;
    if (!Prepare(bodyCount, rows)) return Fail(LcpStatus::OutOfMemory);
    for (int i = 0; i < n; ++i) bodies[i]->islandMark = i + 1;
    if (!WriteRows(records, recordCount, clock)) return IslandOutcome::NoRows;
    if (!TakeBlocks(bodies, records, recordCount)) return Fail(LcpStatus::InvalidInput);
    FormMatrix();
    FormRightHandSide(bodies, h);
    x.Zero();
    w.Zero();
    LcpStatus status = LcpStatus::Solved;
    bool keep = warmStart && rows >= kWarmStartRows && n <= kWarmStartBodies && 6 * n <= rows &&
                firstStates.SetSize(rows, false);
    const WarmIsland* guess = keep ? FindWarmIsland(bodies, clock.GetKey()) : nullptr;
    if (guess && SolveFromActiveSet(bodies, records, recordCount, *guess))
        ++warmStartCount;
    else
        status = lcp.Solve(a, x, b, w, lo, hi, findex.Data(), nub, keep ? firstStates.Data() : nullptr);
    if (status == LcpStatus::Solved && !ConstraintForces()) status = LcpStatus::NotFinite;
    if (status != LcpStatus::Solved) return Recover(bodies, records, recordCount, clock, status);
    if (keep) KeepActiveSet(bodies, records, recordCount);
    solvedLast = true;
    ++solvedCount;
    lastStatus = LcpStatus::Solved;
    return IslandOutcome::Solved;
}

IslandOutcome IslandSolver::Fail(LcpStatus status) {
    ++failedCount;
    lastStatus = status;
    return IslandOutcome::Failed;
}

// The LCP's inputs are rebuilt for each attempt: the solve leaves A overwritten and the bounds changed.
IslandOutcome IslandSolver::Recover(Body* const* bodies, Constraint* const* records, int recordCount,
                                    const SimulationClock& clock, LcpStatus status) {
    ++failedCount;
    lastStatus = status;
    double h = clock.GetIntegrationStep();
    // A body without mass has no motion that the rows could describe: its island stays without force.
    bool massive = std::all_of(bodies, bodies + n, [](const Body* body) { return body->massProperties.mass > 0; });
    for (int attempt = 0; massive && attempt < 2; ++attempt) {
        if (!WriteRows(records, recordCount, clock)) break;
        FormRightHandSide(bodies, h);
        x.Zero();
        w.Zero();
        if (attempt == 0) {
            cfm.Fill(cfm.At(0, 0) * kFallbackMixing);
            FormMatrix();
            if (lcp.Solve(a, x, b, w, lo, hi, findex.Data(), nub) != LcpStatus::Solved) continue;
        } else {
            SolveIteratively();
        }
        if (!ConstraintForces()) continue;
        solvedLast = true;
        ++recoveredCount;
        return IslandOutcome::Recovered;
    }
    std::fill(forces, forces + 6 * n, 0.0);
    return IslandOutcome::Failed;
}

// Projected Gauss-Seidel over the rows in order (a contact's normal row before its friction rows), with
// u = M^-1 J^T x kept per body so that a row costs its two blocks: x(r) moves to where its slack
// J(r) u + cfm x(r) - b(r) vanishes, clamped to its bounds; a friction row's bounds are hi(r) times the
// current normal force.
void IslandSolver::SolveIteratively() {
    double* u = forces;
    std::fill(u, u + 6 * n, 0.0);
    for (int iteration = 0; iteration < kFallbackIterations; ++iteration) {
        double largest = 0, change = 0;
        for (int r = 0; r < rowCount; ++r) {
            const RowBlock* row = &blocks[2 * r];
            double diagonal = cfm.At(0, r), slack = cfm.At(0, r) * x.At(0, r) - b.At(0, r);
            for (int p = 0; p < 2; ++p) {
                if (row[p].body < 0) continue;
                diagonal += Dot6(row[p].jm, row[p].j);
                slack += Dot6(row[p].j, u + 6 * row[p].body);
            }
            if (!(diagonal > 0)) continue;
            double low = lo.At(0, r), high = hi.At(0, r);
            if (findex[r] >= 0) {
                high = std::abs(high * x.At(0, findex[r]));
                low = -high;
            }
            double old = x.At(0, r);
            double value = std::clamp(old - slack / diagonal, low, high);
            double delta = value - old;
            if (delta == 0) continue;
            x.At(0, r) = value;
            for (int p = 0; p < 2; ++p) {
                if (row[p].body < 0) continue;
                double* ub = u + 6 * row[p].body;
                for (int c = 0; c < 6; ++c) ub[c] += row[p].jm[c] * delta;
            }
            largest = std::max(largest, std::abs(value));
            change = std::max(change, std::abs(delta));
        }
        if (change <= kFallbackTolerance * largest) break;
    }
}

// The first row of every record: the records of each group in island order, the groups one after the
// other. Returns the number of rows; nub becomes the number of equality rows.
int IslandSolver::LayOutRows(Constraint* const* records, int recordCount) {
    int64_t groupRows[kGroupCount] = {0, 0, 0};
    for (int k = 0; k < recordCount; ++k) {
        int equality = 0;
        int count = records[k] ? records[k]->GetRowCount(&equality) : 0;
        rowCounts[k] = count;
        firstRows[k] = count > 0 ? int32_t(GroupOf(count, equality)) : -1;
        if (count > 0) groupRows[firstRows[k]] += count;
    }
    int64_t total = groupRows[0] + groupRows[1] + groupRows[2];
    if (total > INT_MAX / 2) return 0;
    int64_t next[kGroupCount] = {0, groupRows[0], groupRows[0] + groupRows[1]};
    for (int k = 0; k < recordCount; ++k) {
        if (firstRows[k] < 0) continue;
        int64_t& group = next[firstRows[k]];
        firstRows[k] = int32_t(group);
        group += rowCounts[k];
    }
    nub = int(groupRows[kEqualityGroup]);
    return int(total);
}

// One buffer holds J (rows x 6n), A (rows x rows), the row vectors and two 6n vectors of the bodies.
bool IslandSolver::Prepare(int bodyCount, int rows) {
    int64_t columns = 6 * int64_t(bodyCount);
    int64_t size = rows * columns + int64_t(rows) * rows + 9 * int64_t(rows) + 2 * columns;
    if (size > INT_MAX || !entries.SetSize(int(size), false)) return false;
    if (!findex.SetSize(rows, false) || !blocks.SetSize(2 * rows, false)) return false;
    n = bodyCount;
    rowCount = rows;
    double* p = entries.Data();
    auto take = [&p](int64_t count) {
        double* start = p;
        p += count;
        return start;
    };
    int cols = int(columns);
    jacobian = MatrixView(take(rows * columns), rows, cols, cols);
    a = MatrixView(take(int64_t(rows) * rows), rows, rows, rows);
    MatrixView* vectors[] = {&rhs, &cfm, &lo, &hi, &b, &x, &w};
    for (MatrixView* v : vectors) *v = MatrixView(take(rows), 1, rows, rows);
    velocityTerms = take(columns);
    forces = take(columns);
    return true;
}

// The rows as the records write them. The unwritten constraint force mixing is infinite, so that the
// island takes the smallest value any record asked for; false when no record wrote a row.
bool IslandSolver::WriteRows(Constraint* const* records, int recordCount, const SimulationClock& clock) {
    jacobian.Zero();
    rhs.Zero();
    cfm.Fill(kLcpInfinity);
    lo.Fill(-kLcpInfinity);
    hi.Fill(kLcpInfinity);
    std::fill(findex.begin(), findex.end(), -1);
    for (int k = 0; k < recordCount; ++k)
        if (firstRows[k] >= 0)
            records[k]->GetRows(&clock, jacobian, rhs, cfm, lo, hi, findex.Data(), firstRows[k]);
    double least = cfm.Min();
    if (!(least < kLcpInfinity)) return false;
    cfm.Fill(least);
    return true;
}

// Each row's blocks in the columns of its record's two bodies, with J M^-1 beside them. A record that
// names a movable body outside the island would write into another body's columns: the island is then
// not solved.
bool IslandSolver::TakeBlocks(Body* const* bodies, Constraint* const* records, int recordCount) {
    for (RowBlock& block : blocks) block.body = -1;
    for (int k = 0; k < recordCount; ++k) {
        if (firstRows[k] < 0) continue;
        const Body* named[2] = {records[k]->bodyA.Get(), records[k]->bodyB.Get()};
        int count = rowCounts[k];
        for (int side = 0; side < 2; ++side) {
            const Body* body = named[side];
            if (!IsSolverBody(body)) continue;
            int index = body->islandMark - 1;
            if (index < 0 || index >= n || bodies[index] != body) return false;
            for (int r = firstRows[k]; r < firstRows[k] + count; ++r) TakeBlock(r, side, *body, index);
        }
    }
    return true;
}

void IslandSolver::TakeBlock(int row, int side, const Body& body, int index) {
    RowBlock& block = blocks[2 * row + side];
    block.body = index;
    const double* j = &jacobian.At(row, 6 * index);
    std::copy(j, j + 6, block.j);
    double inverseMass = body.massProperties.InverseMass();
    for (int c = 0; c < 3; ++c) block.jm[c] = j[c] * inverseMass;
    Vector3 angular = Matrix3::Transform(body.inverseWorldInertia, Vector3(j[3], j[4], j[5]));
    block.jm[3] = angular.x;
    block.jm[4] = angular.y;
    block.jm[5] = angular.z;
}

// The lower triangle of J M^-1 J^T: two rows meet only in the blocks of a body they share. The
// constraint force mixing goes on the diagonal.
void IslandSolver::FormMatrix() {
    for (int r = 0; r < rowCount; ++r) {
        const RowBlock* br = &blocks[2 * r];
        double* row = &a.At(r, 0);
        for (int s = 0; s <= r; ++s) {
            const RowBlock* bs = &blocks[2 * s];
            double sum = 0;
            for (int p = 0; p < 2; ++p) {
                if (br[p].body < 0) continue;
                for (int q = 0; q < 2; ++q)
                    if (bs[q].body == br[p].body) sum += Dot6(br[p].jm, bs[q].j);
            }
            row[s] = sum;
        }
        row[r] += cfm.At(0, r);
    }
}

// b = rhs - J (M^-1 F + v / h).
void IslandSolver::FormRightHandSide(Body* const* bodies, double h) {
    for (int i = 0; i < n; ++i) {
        const Body& body = *bodies[i];
        Vector3 linear = body.force * body.massProperties.InverseMass() + body.linearVelocity / h;
        Vector3 angular =
            Matrix3::Transform(body.inverseWorldInertia, body.torque) + body.angularVelocity / h;
        double* u = velocityTerms + 6 * i;
        u[0] = linear.x;
        u[1] = linear.y;
        u[2] = linear.z;
        u[3] = angular.x;
        u[4] = angular.y;
        u[5] = angular.z;
    }
    for (int r = 0; r < rowCount; ++r) {
        double value = rhs.At(0, r);
        for (int p = 0; p < 2; ++p) {
            const RowBlock& block = blocks[2 * r + p];
            if (block.body >= 0) value -= Dot6(block.j, velocityTerms + 6 * block.body);
        }
        b.At(0, r) = value;
    }
}

// J^T x per body; false when a value is not finite (the island then gets no force at all).
bool IslandSolver::ConstraintForces() {
    std::fill(forces, forces + 6 * n, 0.0);
    for (int r = 0; r < rowCount; ++r) {
        double xr = x.At(0, r);
        for (int p = 0; p < 2; ++p) {
            const RowBlock& block = blocks[2 * r + p];
            if (block.body < 0) continue;
            double* f = forces + 6 * block.body;
            for (int c = 0; c < 6; ++c) f[c] += xr * block.j[c];
        }
    }
    return std::all_of(forces, forces + 6 * n, [](double v) { return std::isfinite(v); });
}
