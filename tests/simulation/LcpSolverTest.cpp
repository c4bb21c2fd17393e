// Boxed LCP solver: hand-solved small problems, factor updates against refactorisation, and thousands of
// seeded random problems checked by a validator of the complementarity conditions written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "geometry/ArrayStorage.h"
#include "geometry/LinearAlgebra.h"
#include "simulation/LcpSolver.h"
#include "simulation/LcpWorkspace.h"
#include "simulation/LdlUpdate.h"
#include "support/TestConstants.h"

namespace {

constexpr double kInf = 1.7e308;
constexpr double kTolerance = 1e-9;

// One boxed problem as a caller builds it: the full symmetric matrix, right-hand side, bounds (a friction
// row's hi is its coefficient), friction indices and the count of leading equality rows.
struct Problem {
    int n = 0;
    int nub = 0;
    std::vector<double> a;  // n x n, full
    std::vector<double> b, lo, hi;
    std::vector<int> findex;
    double At(int i, int j) const { return a[size_t(i) * n + j]; }
};

// What the solver gave back, with the arrays it rewrote.
struct Outcome {
    LcpStatus status = LcpStatus::InvalidInput;
    std::vector<double> x, w, b, lo, hi;
    std::vector<int> findex;
};

// Copies the problem into a buffer with the given row stride (the upper triangle filled with garbage, which
// the solver must not read) and solves it.
Outcome Solve(const Problem& p, int extraStride = 3) {
    const int n = p.n, stride = n + extraStride;
    std::vector<double> a(size_t(std::max(n, 1)) * stride, 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < stride; ++j) a[size_t(i) * stride + j] = j <= i ? p.At(i, j) : 1e30;
    Outcome out;
    out.x.assign(n, -7);
    out.w.assign(n, -7);
    out.b = p.b;
    out.lo = p.lo;
    out.hi = p.hi;
    out.findex = p.findex;
    std::vector<double> workspace(size_t(LcpWorkspaceSize(n, stride)), std::nan(""));
    out.status = SolveLCP(MatrixView(a.data(), n, n, stride), MatrixView(out.x.data(), 1, n),
                          MatrixView(out.b.data(), 1, n), MatrixView(out.w.data(), 1, n),
                          MatrixView(out.lo.data(), 1, n), MatrixView(out.hi.data(), 1, n), out.findex.data(),
                          p.nub, workspace.data());
    return out;
}

// The independent check: with w = A x - b recomputed from the caller's matrix in long double (the reported
// w must agree), every index lies in its box and is either at lo with w >= 0, at hi with w <= 0, or
// strictly inside with w = 0, all to kTolerance. The bounds of a friction row are those the solver reports
// having applied, which must be hi = mu |f| and lo = -hi for one value f per normal row. Returns an empty
// string when valid.
std::string Violation(const Problem& p, const Outcome& out) {
    std::ostringstream why;
    const int n = p.n;
    std::vector<double> frictionScale(n, -1);
    for (int i = 0; i < n; ++i) {
        if (i < p.nub || p.findex[i] < 0) {
            if (out.lo[i] != p.lo[i] || out.hi[i] != p.hi[i]) why << "bounds of row " << i << " changed; ";
            continue;
        }
        const double mu = p.hi[i];
        if (out.lo[i] != -out.hi[i] || out.hi[i] < 0)
            why << "friction bounds of row " << i << " not symmetric; ";
        const double f = mu != 0 ? out.hi[i] / std::fabs(mu) : 0;
        double& known = frictionScale[p.findex[i]];
        if (known >= 0 && std::fabs(known - f) > 1e-12 * (1 + f))
            why << "friction rows of one normal disagree; ";
        known = f;
    }
    for (int i = 0; i < n; ++i) {
        long double wi = -(long double)p.b[i];
        for (int j = 0; j < n; ++j) wi += (long double)p.At(i, j) * out.x[j];
        const double w = double(wi), x = out.x[i];
        double lo = p.lo[i], hi = p.hi[i];
        if (i < p.nub) lo = -kInf, hi = kInf;
        if (i >= p.nub && p.findex[i] >= 0) lo = out.lo[i], hi = out.hi[i];
        if (!std::isfinite(x)) {
            why << "x(" << i << ") = " << x << "; ";
            continue;
        }
        if (std::fabs(out.w[i] - w) > kTolerance * (1 + std::fabs(w)))
            why << "reported w(" << i << ") = " << out.w[i] << ", A x - b = " << w << "; ";
        const bool atLo = lo > -kInf && std::fabs(x - lo) <= kTolerance;
        const bool atHi = hi < kInf && std::fabs(x - hi) <= kTolerance;
        if (x < lo - kTolerance || x > hi + kTolerance)
            why << "x(" << i << ") = " << x << " outside [" << lo << ", " << hi << "]; ";
        else if (atLo && atHi)
            continue;
        else if (atLo && w < -kTolerance)
            why << "x(" << i << ") at lo with w = " << w << "; ";
        else if (atHi && w > kTolerance)
            why << "x(" << i << ") at hi with w = " << w << "; ";
        else if (!atLo && !atHi && std::fabs(w) > kTolerance)
            why << "x(" << i << ") = " << x << " inside with w = " << w << "; ";
    }
    return why.str();
}

// ---------------------------------------------------------------------------------------------------------
// Random problems.

enum class MatrixKind { PositiveDefinite, SemiDefinite, Island, IslandWithoutMixing, IslandAtRest };

const char* Name(MatrixKind kind) {
    switch (kind) {
        case MatrixKind::PositiveDefinite:
            return "positive definite";
        case MatrixKind::SemiDefinite:
            return "semi-definite";
        case MatrixKind::Island:
            return "contact island";
        case MatrixKind::IslandWithoutMixing:
            return "contact island without force mixing";
        case MatrixKind::IslandAtRest:
            return "contact island at rest";
    }
    return "";
}

using Rng = std::mt19937_64;
double Uniform(Rng& rng, double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
}
int UniformInt(Rng& rng, int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(rng);
}

// A = B B^T with B n x r (+ shift I).
std::vector<double> Gram(const std::vector<double>& bm, int n, int r, double shift) {
    std::vector<double> a(size_t(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) {
            double s = i == j ? shift : 0;
            for (int k = 0; k < r; ++k) s += bm[size_t(i) * r + k] * bm[size_t(j) * r + k];
            a[size_t(i) * n + j] = a[size_t(j) * n + i] = s;
        }
    return a;
}

// Rows of contacts between bodies (or a body and the world): a normal row and two tangent rows at a lever
// arm, A = J M^-1 J^T (+ the force mixing 0.01 / the heaviest mass on the diagonal), as the island solver
// builds it.
std::vector<double> IslandMatrix(Rng& rng, int contacts, bool mixing) {
    const int bodies = UniformInt(rng, 1, std::max(1, contacts / 2));
    const int n = 3 * contacts, cols = 6 * bodies;
    std::vector<double> invMass(cols);
    double heaviest = 0;
    for (int k = 0; k < bodies; ++k) {
        const double mass = std::exp(Uniform(rng, 0, std::log(40000.0)));  // a hand to a lorry, in kg
        heaviest = std::max(heaviest, mass);
        for (int c = 0; c < 3; ++c) invMass[6 * k + c] = 1 / mass;
        for (int c = 3; c < 6; ++c) invMass[6 * k + c] = 1 / (mass * Uniform(rng, 0.2, 1));
    }
    std::vector<double> j(size_t(n) * cols, 0.0);
    for (int c = 0; c < contacts; ++c) {
        const int first = UniformInt(rng, 0, bodies - 1);
        const int second = UniformInt(rng, -1, bodies - 1);  // -1: the world
        double nx = Uniform(rng, -1, 1), ny = Uniform(rng, -1, 1), nz = Uniform(rng, 0.2, 1);
        const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
        nx /= len, ny /= len, nz /= len;
        // Two tangents perpendicular to n (n.z > 0, so (n.z, 0, -n.x) is never zero).
        const double l1 = std::hypot(nz, nx);
        const double t1x = nz / l1, t1y = 0, t1z = -nx / l1;
        const double t2x = ny * t1z - nz * t1y, t2y = nz * t1x - nx * t1z, t2z = nx * t1y - ny * t1x;
        const double dirs[3][3] = {{nx, ny, nz}, {t1x, t1y, t1z}, {t2x, t2y, t2z}};
        for (int side = 0; side < 2; ++side) {
            const int body = side == 0 ? first : second;
            if (body < 0 || (side == 1 && body == first)) continue;
            const double sign = side == 0 ? 1 : -1;
            const double rx = Uniform(rng, -1, 1), ry = Uniform(rng, -1, 1), rz = Uniform(rng, -1, 1);
            for (int row = 0; row < 3; ++row) {
                const double* t = dirs[row];
                double* jr = &j[size_t(3 * c + row) * cols + 6 * body];
                jr[0] = sign * t[0], jr[1] = sign * t[1], jr[2] = sign * t[2];
                jr[3] = sign * (ry * t[2] - rz * t[1]);
                jr[4] = sign * (rz * t[0] - rx * t[2]);
                jr[5] = sign * (rx * t[1] - ry * t[0]);
            }
        }
    }
    std::vector<double> a(size_t(n) * n);
    const double cfm = mixing ? 0.01 / heaviest : 0;
    for (int r = 0; r < n; ++r)
        for (int s = 0; s <= r; ++s) {
            double v = r == s ? cfm : 0;
            for (int k = 0; k < cols; ++k)
                v += j[size_t(r) * cols + k] * invMass[k] * j[size_t(s) * cols + k];
            a[size_t(r) * n + s] = a[size_t(s) * n + r] = v;
        }
    return a;
}

// Row kinds: contact triples (a normal row 0 .. inf and two friction rows of coefficient mu), free rows,
// boxes, one-sided rows; then everything shuffled so that friction rows may come before their normal row.
Problem RandomProblem(MatrixKind kind, uint64_t seed, int maxContacts = 12) {
    Rng rng(seed);
    Problem p;
    // At rest, about half the contacts neither approach nor separate: b = 0 exactly on the normal row and
    // on its friction rows, so that w = 0 exactly while no force acts, and the method meets indices that
    // lie on the boundary they are about to cross.
    const bool atRest = kind == MatrixKind::IslandAtRest;
    const bool island = kind == MatrixKind::Island || kind == MatrixKind::IslandWithoutMixing || atRest;
    const int contacts = island ? UniformInt(rng, 1, maxContacts) : UniformInt(rng, 0, 5);
    const int others = island ? 0 : UniformInt(rng, contacts == 0 ? 1 : 0, 8);
    p.n = 3 * contacts + others;
    const int n = p.n;
    if (island) {
        p.a = IslandMatrix(rng, contacts, kind != MatrixKind::IslandWithoutMixing);
    } else {
        const int r = kind == MatrixKind::PositiveDefinite ? n : UniformInt(rng, 1, std::max(1, n - 1));
        std::vector<double> bm(size_t(n) * r);
        for (double& v : bm) v = Uniform(rng, -1, 1);
        p.a = Gram(bm, n, r, kind == MatrixKind::PositiveDefinite ? 0.05 : 0);
    }
    p.b.resize(n);
    p.lo.resize(n);
    p.hi.resize(n);
    p.findex.assign(n, -1);
    for (int c = 0; c < contacts; ++c) {
        const int r = 3 * c;
        p.lo[r] = 0, p.hi[r] = kInf;
        p.b[r] = Uniform(rng, -1, 2);
        const double mu = Uniform(rng, 0, 1.2);
        for (int t = 1; t <= 2; ++t) {
            p.findex[r + t] = r;
            p.lo[r + t] = UniformInt(rng, 0, 1) ? -mu : -99;  // the solver ignores lo of friction rows
            p.hi[r + t] = mu;
            p.b[r + t] = UniformInt(rng, 0, 2) == 0 ? 0 : Uniform(rng, -1, 1);
        }
        if (atRest && UniformInt(rng, 0, 1)) p.b[r] = p.b[r + 1] = p.b[r + 2] = 0;
    }
    for (int k = 3 * contacts; k < n; ++k) {
        p.b[k] = Uniform(rng, -1, 1);
        switch (UniformInt(rng, 0, 4)) {
            case 0:
                p.lo[k] = -kInf, p.hi[k] = kInf;
                break;
            case 1:
                p.lo[k] = 0, p.hi[k] = kInf;
                break;
            case 2:
                p.lo[k] = -kInf, p.hi[k] = 0;
                break;
            case 3:
                p.lo[k] = -Uniform(rng, 0, 1), p.hi[k] = Uniform(rng, 0, 1);
                break;
            default:
                p.lo[k] = 0, p.hi[k] = Uniform(rng, 0, 2);
                break;
        }
    }
    // Shuffle the rows, then let a random number of the leading rows be declared unbounded.
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<int> where(n);
    for (int i = 0; i < n; ++i) where[order[i]] = i;
    Problem q = p;
    for (int i = 0; i < n; ++i) {
        const int from = order[i];
        q.b[i] = p.b[from], q.lo[i] = p.lo[from], q.hi[i] = p.hi[from];
        q.findex[i] = p.findex[from] < 0 ? -1 : where[p.findex[from]];
        for (int j = 0; j < n; ++j) q.a[size_t(i) * n + j] = p.At(from, order[j]);
    }
    int leadingFree = 0;
    while (leadingFree < n && q.findex[leadingFree] < 0 && q.lo[leadingFree] == -kInf &&
           q.hi[leadingFree] == kInf)
        ++leadingFree;
    q.nub = UniformInt(rng, 0, leadingFree);
    return q;
}

}  // namespace

// The same problem without its friction rows (their forces 0): the normal forces that the friction
// bounds must scale with, since every other row is settled before the first friction row.
Problem WithoutFriction(const Problem& p, std::vector<int>& kept) {
    kept.clear();
    for (int i = 0; i < p.n; ++i)
        if (i < p.nub || p.findex[i] < 0) kept.push_back(i);
    Problem q;
    q.n = int(kept.size());
    q.nub = p.nub;
    q.a.resize(size_t(q.n) * q.n);
    q.findex.assign(q.n, -1);
    for (int i = 0; i < q.n; ++i) {
        q.b.push_back(p.b[kept[i]]);
        q.lo.push_back(p.lo[kept[i]]);
        q.hi.push_back(p.hi[kept[i]]);
        for (int j = 0; j < q.n; ++j) q.a[size_t(i) * q.n + j] = p.At(kept[i], kept[j]);
    }
    return q;
}

// For a positive definite matrix the normal forces are unique: the scale of every friction row's bounds
// must be the normal force of the problem without friction rows.
std::string FrictionScaleViolation(const Problem& p, const Outcome& out) {
    std::vector<int> kept;
    const Problem normals = WithoutFriction(p, kept);
    if (normals.n == 0) return "";
    const Outcome sub = Solve(normals);
    if (sub.status != LcpStatus::Solved) return "the problem without friction rows did not solve";
    std::string why = Violation(normals, sub);
    if (!why.empty()) return "without friction rows: " + why;
    std::vector<double> normalForce(p.n, 0);
    for (int i = 0; i < normals.n; ++i) normalForce[kept[i]] = sub.x[i];
    std::ostringstream err;
    for (int i = p.nub; i < p.n; ++i) {
        if (p.findex[i] < 0) continue;
        const double expected = std::fabs(p.hi[i] * normalForce[p.findex[i]]);
        if (std::fabs(out.hi[i] - expected) > kTolerance * (1 + expected))
            err << "friction row " << i << " bound " << out.hi[i] << ", mu N = " << expected << "; ";
    }
    return err.str();
}

struct RandomCase {
    MatrixKind kind;
    int maxContacts;
    int count;
    int minimumSolved;  // of count: semi-definite problems may be singular where the method needs them not
                        // to be, and then fail honestly
};
std::ostream& operator<<(std::ostream& out, const RandomCase& c) {
    return out << Name(c.kind) << " up to " << c.maxContacts << " contacts";
}
class LcpRandomProblems : public ::testing::TestWithParam<RandomCase> {};

TEST_P(LcpRandomProblems, EverySolutionIsComplementaryAndEveryFailureGivesZeroForce) {
    const RandomCase c = GetParam();
    const bool definite = c.kind == MatrixKind::PositiveDefinite || c.kind == MatrixKind::Island;
    int solved = 0;
    for (int seed = 1; seed <= c.count; ++seed) {
        const Problem p = RandomProblem(c.kind, uint64_t(seed) * 7919 + int(c.kind), c.maxContacts);
        const Outcome out = Solve(p);
        if (out.status == LcpStatus::Solved) {
            ++solved;
            const std::string why = Violation(p, out);
            ASSERT_TRUE(why.empty()) << Name(c.kind) << " seed " << seed << ", n = " << p.n << ": " << why;
            if (definite) {
                const std::string scale = FrictionScaleViolation(p, out);
                ASSERT_TRUE(scale.empty()) << Name(c.kind) << " seed " << seed << ": " << scale;
            }
        } else {
            for (int i = 0; i < p.n; ++i) {
                ASSERT_EQ(out.x[i], 0) << "a failed solve gives no force; seed " << seed;
                ASSERT_EQ(out.w[i], 0) << "seed " << seed;
            }
        }
    }
    EXPECT_GE(solved, c.minimumSolved) << "of " << c.count << " " << Name(c.kind) << " problems";
}
INSTANTIATE_TEST_SUITE_P(Seeded, LcpRandomProblems,
                         ::testing::Values(RandomCase{MatrixKind::PositiveDefinite, 5, 3000, 3000},
                                           RandomCase{MatrixKind::SemiDefinite, 5, 3000, 1500},
                                           RandomCase{MatrixKind::Island, 12, 3000, 3000},
                                           RandomCase{MatrixKind::Island, 60, 200, 200},
                                           RandomCase{MatrixKind::IslandAtRest, 12, 3000, 3000},
                                           RandomCase{MatrixKind::IslandAtRest, 60, 200, 200},
                                           RandomCase{MatrixKind::IslandWithoutMixing, 12, 3000, 2700},
                                           RandomCase{MatrixKind::IslandWithoutMixing, 60, 200, 150}),
                         [](const auto& info) {
                             std::string name = Name(info.param.kind) + std::string("_") +
                                                std::to_string(info.param.maxContacts);
                             std::replace(name.begin(), name.end(), ' ', '_');
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Friction rows that do not couple with the normal rows leave the normal forces as they were when the
// bounds were fixed, so there every friction force is at most mu times the final normal force.
TEST(LcpFriction, DecoupledFrictionStaysWithinMuTimesTheFinalNormalForce) {
    for (uint64_t seed = 1; seed <= 500; ++seed) {
        Rng rng(seed);
        const int contacts = UniformInt(rng, 1, 8), n = 3 * contacts;
        std::vector<double> normals(size_t(contacts) * contacts),
            tangents(size_t(2 * contacts) * 2 * contacts);
        for (double& v : normals) v = Uniform(rng, -1, 1);
        for (double& v : tangents) v = Uniform(rng, -1, 1);
        const std::vector<double> an = Gram(normals, contacts, contacts, 0.1);
        const std::vector<double> at = Gram(tangents, 2 * contacts, 2 * contacts, 0.1);
        Problem p;
        p.n = n;
        p.a.assign(size_t(n) * n, 0);
        p.findex.assign(n, -1);
        auto row = [&](int k) {
            return k < contacts ? 3 * k : 3 * ((k - contacts) / 2) + 1 + (k - contacts) % 2;
        };
        for (int i = 0; i < contacts; ++i)
            for (int j = 0; j < contacts; ++j)
                p.a[size_t(row(i)) * n + row(j)] = an[size_t(i) * contacts + j];
        for (int i = 0; i < 2 * contacts; ++i)
            for (int j = 0; j < 2 * contacts; ++j)
                p.a[size_t(row(contacts + i)) * n + row(contacts + j)] = at[size_t(i) * 2 * contacts + j];
        p.b.resize(n);
        p.lo.resize(n);
        p.hi.resize(n);
        for (int c = 0; c < contacts; ++c) {
            p.b[3 * c] = Uniform(rng, -1, 2), p.lo[3 * c] = 0, p.hi[3 * c] = kInf;
            for (int t = 1; t <= 2; ++t) {
                p.b[3 * c + t] = Uniform(rng, -2, 2);
                p.lo[3 * c + t] = 0;
                p.hi[3 * c + t] = Uniform(rng, 0.1, 1);
                p.findex[3 * c + t] = 3 * c;
            }
        }
        const Outcome out = Solve(p);
        ASSERT_EQ(out.status, LcpStatus::Solved) << "seed " << seed;
        ASSERT_EQ(Violation(p, out), "") << "seed " << seed;
        for (int c = 0; c < contacts; ++c)
            for (int t = 1; t <= 2; ++t)
                ASSERT_LE(std::fabs(out.x[3 * c + t]), p.hi[3 * c + t] * out.x[3 * c] + kTolerance)
                    << "seed " << seed << " contact " << c;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Small problems solved by hand.

Problem Contact(double a00, double b0, double mu) {
    Problem p;
    p.n = 3;
    p.a = {a00, 0, 0, 0, 1, 0, 0, 0, 1};
    p.b = {b0, 0, 0};
    p.lo = {0, -mu, -mu};
    p.hi = {kInf, mu, mu};
    p.findex = {-1, 0, 0};
    return p;
}

TEST(LcpSmallCases, AllEqualityRowsGiveThePlainLinearSolution) {
    Problem p;
    p.n = 2;
    p.nub = 2;
    p.a = {4, 2, 2, 3};
    p.b = {2, 1};
    p.lo = {-kInf, -kInf};
    p.hi = {kInf, kInf};
    p.findex = {-1, -1};
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_NEAR(out.x[0], 0.5, 1e-15);
    EXPECT_NEAR(out.x[1], 0, 1e-15);
    EXPECT_NEAR(out.b[0], 0.5, 1e-15) << "the right-hand side receives the solution too";
    EXPECT_NEAR(out.b[1], 0, 1e-15);
    EXPECT_EQ(out.w[0], 0) << "equality rows have no slack";
    EXPECT_EQ(out.w[1], 0);
}

TEST(LcpSmallCases, UnboundedRowsAnywhereAreSolvedAsEqualities) {
    // Row 1 is free (both bounds infinite) though nub is 0: x = A^-1 b when the box rows stay inside.
    Problem p;
    p.n = 2;
    p.a = {4, 2, 2, 3};
    p.b = {2, 1};
    p.lo = {-1, -kInf};
    p.hi = {1, kInf};
    p.findex = {-1, -1};
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_NEAR(out.x[0], 0.5, 1e-15);
    EXPECT_NEAR(out.x[1], 0, 1e-15);
    EXPECT_NEAR(out.w[0], 0, 1e-15);
}

TEST(LcpSmallCases, ASeparatingContactGetsNoForce) {
    const Outcome out = Solve(Contact(2, -0.5, 0.6));
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_EQ(out.x, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(out.w[0], 0.5) << "w(0) = -b(0)";
    EXPECT_EQ(out.lo[1], 0) << "a zero normal force gives the friction rows zero bounds";
    EXPECT_EQ(out.hi[1], 0);
    EXPECT_EQ(out.lo[2], 0);
    EXPECT_EQ(out.hi[2], 0);
}

TEST(LcpSmallCases, AnApproachingContactGetsBOverAAndNoFriction) {
    const Outcome out = Solve(Contact(2, 3, 0.6));
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_DOUBLE_EQ(out.x[0], 1.5);
    EXPECT_EQ(out.x[1], 0);
    EXPECT_EQ(out.x[2], 0);
    EXPECT_DOUBLE_EQ(out.hi[1], 0.9) << "mu times the normal force";
    EXPECT_DOUBLE_EQ(out.lo[2], -0.9);
}

// Row 0 is a contact that neither approaches nor separates (b = 0): it joins N at its lower bound with
// w = 0 exactly. Pushing row 1 lowers w(0) at once (A(0, 1) < 0), so the first step has length 0 and row 0
// must change sides before x(1) can move; then x = A^-1 b = (1/3, 2/3) and both slacks vanish.
TEST(LcpSmallCases, AContactOnItsBoundaryChangesSidesWithAZeroStep) {
    Problem p;
    p.n = 2;
    p.a = {2, -1, -1, 2};
    p.b = {0, 1};
    p.lo = {0, 0};
    p.hi = {kInf, kInf};
    p.findex = {-1, -1};
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_NEAR(out.x[0], 1.0 / 3, 1e-15);
    EXPECT_NEAR(out.x[1], 2.0 / 3, 1e-15);
    EXPECT_NEAR(out.w[0], 0, 1e-15);
    EXPECT_NEAR(out.w[1], 0, 1e-15);
    EXPECT_EQ(Violation(p, out), "");
}

// Where the rows lay when the friction bounds were fixed: the normal row of an approaching contact is
// clamped, that of a separating one at its lower bound; the friction rows' values are left as they were.
// Without friction rows the states are those of the end.
struct FirstStatesCase {
    const char* name;
    Problem problem;
    std::vector<int8_t> expected;
};
std::ostream& operator<<(std::ostream& out, const FirstStatesCase& c) {
    return out << c.name;
}
class LcpFirstStates : public ::testing::TestWithParam<FirstStatesCase> {};
TEST_P(LcpFirstStates, TellWhereTheRowsLayWhenTheFrictionBoundsWereFixed) {
    const FirstStatesCase& c = GetParam();
    const Problem& p = c.problem;
    std::vector<double> a = p.a, x(p.n), b = p.b, w(p.n), lo = p.lo, hi = p.hi;
    std::vector<int> findex = p.findex;
    std::vector<double> workspace(size_t(LcpWorkspaceSize(p.n, p.n)));
    std::vector<int8_t> states(p.n, 7);
    ASSERT_EQ(SolveLCP(MatrixView(a.data(), p.n, p.n), MatrixView(x.data(), 1, p.n), MatrixView(b.data(), 1, p.n),
                       MatrixView(w.data(), 1, p.n), MatrixView(lo.data(), 1, p.n), MatrixView(hi.data(), 1, p.n),
                       findex.data(), p.nub, workspace.data(), states.data()),
              LcpStatus::Solved);
    EXPECT_EQ(states, c.expected);
}
Problem TwoOneSidedRows() {
    Problem p;  // row 0 pushes (x = 1/2), row 1 is held at its upper bound 0 (w = 1/2 - 1 < 0)
    p.n = 2;
    p.a = {2, 1, 1, 2};
    p.b = {1, 1};
    p.lo = {0, -kInf};
    p.hi = {kInf, 0};
    p.findex = {-1, -1};
    return p;
}
INSTANTIATE_TEST_SUITE_P(
    Problems, LcpFirstStates,
    ::testing::Values(FirstStatesCase{"approaching_contact", Contact(2, 3, 0.6), {kLcpClamped, 7, 7}},
                      FirstStatesCase{"separating_contact", Contact(2, -0.5, 0.6), {kLcpAtLow, 7, 7}},
                      FirstStatesCase{"no_friction_rows", TwoOneSidedRows(), {kLcpClamped, kLcpAtHigh}}),
    [](const auto& info) { return std::string(info.param.name); });

// A friction row whose normal force is 0 is held at 0 whichever way its slack points.
struct ZeroNormalCase {
    double frictionB;
};
class LcpZeroNormal : public ::testing::TestWithParam<ZeroNormalCase> {};
TEST_P(LcpZeroNormal, HoldsTheFrictionRowAtZero) {
    Problem p = Contact(1, -1, 0.5);
    p.b[1] = GetParam().frictionB;
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_EQ(out.x[1], 0);
    EXPECT_EQ(out.lo[1], 0);
    EXPECT_EQ(out.hi[1], 0);
    EXPECT_DOUBLE_EQ(out.w[1], -GetParam().frictionB);
}
INSTANTIATE_TEST_SUITE_P(BothSigns, LcpZeroNormal, ::testing::Values(ZeroNormalCase{2}, ZeroNormalCase{-2}));

TEST(LcpSmallCases, AFrictionRowWithInfiniteBoundsIsNotMadeAnEqualityRow) {
    // As an equality row it would take x(1) = b(1) = 1; as a friction row of a separating contact it is 0.
    Problem p = Contact(1, -1, kInf);
    p.b[1] = 1;
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_EQ(out.x[1], 0);
}

// A = ((1, 0.5), (0.5, 1)), row 0 a normal row, row 1 its friction row with mu = 0.5, b = (1, 1). The
// normal force is 1 when the friction row is reached, so the friction bound is 0.5; pushing friction to
// that bound lowers the normal force to 0.75 (x0 = 1 - 0.5 s, x1 = s, s = 0.5), and the bound stays.
struct CoupledCase {
    bool frictionFirst;
};
class LcpCoupledFriction : public ::testing::TestWithParam<CoupledCase> {};
TEST_P(LcpCoupledFriction, KeepsTheBoundsFromTheNormalForceKnownWhenFrictionStarts) {
    Problem p;
    p.n = 2;
    p.a = {1, 0.5, 0.5, 1};
    p.b = {1, 1};
    p.lo = {0, -0.5};
    p.hi = {kInf, 0.5};
    p.findex = {-1, 0};
    if (GetParam().frictionFirst) {
        p.b = {1, 1};
        p.lo = {-0.5, 0};
        p.hi = {0.5, kInf};
        p.findex = {1, -1};
    }
    const int normal = GetParam().frictionFirst ? 1 : 0, friction = 1 - normal;
    const Outcome out = Solve(p);
    ASSERT_EQ(out.status, LcpStatus::Solved);
    EXPECT_DOUBLE_EQ(out.x[normal], 0.75);
    EXPECT_DOUBLE_EQ(out.x[friction], 0.5);
    EXPECT_DOUBLE_EQ(out.hi[friction], 0.5);
    EXPECT_DOUBLE_EQ(out.lo[friction], -0.5);
    EXPECT_DOUBLE_EQ(out.w[friction], -0.125);
    EXPECT_EQ(out.findex, p.findex) << "the friction indices come back in the caller's order";
}
INSTANTIATE_TEST_SUITE_P(RowOrders, LcpCoupledFriction,
                         ::testing::Values(CoupledCase{false}, CoupledCase{true}));

// ---------------------------------------------------------------------------------------------------------
// Failures: a status, and x = w = 0.

struct FailureCase {
    const char* what;
    std::vector<double> a, b, lo, hi;
    int nub;
    LcpStatus expected;
};
std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.what;
}
class LcpFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LcpFailures, ReportTheCauseAndGiveNoForce) {
    const FailureCase& c = GetParam();
    Problem p;
    p.n = int(c.b.size());
    p.a = c.a;
    p.b = c.b;
    p.lo = c.lo;
    p.hi = c.hi;
    p.nub = c.nub;
    p.findex.assign(p.n, -1);
    const Outcome out = Solve(p);
    EXPECT_EQ(out.status, c.expected);
    for (int i = 0; i < p.n; ++i) {
        EXPECT_EQ(out.x[i], 0) << i;
        EXPECT_EQ(out.w[i], 0) << i;
    }
}

const double kInfinity = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(
    Causes, LcpFailures,
    ::testing::Values(
        // w(1) = 0 sends index 1 into C, where its pivot 0 - 0 is exactly zero.
        FailureCase{"zero diagonal entering the clamped set",
                    {1, 0, 0, 0},
                    {1, 0},
                    {0, -1},
                    {kInf, 1},
                    0,
                    LcpStatus::ZeroPivot},
        FailureCase{"zero diagonal pushed", {0}, {1}, {-1}, {1}, 0, LcpStatus::ZeroSlope},
        FailureCase{"singular equality rows",
                    {1, 1, 1, 1},
                    {1, 2},
                    {-kInf, -kInf},
                    {kInf, kInf},
                    2,
                    LcpStatus::ZeroPivot},
        FailureCase{"singular free rows after a box row",
                    {1, 0, 0, 0, 1, 1, 0, 1, 1},
                    {0.5, 1, 2},
                    {-1, -kInf, -kInf},
                    {1, kInf, kInf},
                    0,
                    LcpStatus::ZeroPivot},
        // Rows 0 and 1 are the same constraint with different targets: pushing row 1 cannot move w(1).
        FailureCase{"dependent rows pushed", {1, 1, 1, 1}, {1, 2}, {-1, -1}, {1, 1}, 0, LcpStatus::ZeroSlope},
        // Pushing x up makes w = -x - 1 only more negative: no step length is positive.
        FailureCase{"indefinite matrix", {-1}, {1}, {0}, {kInf}, 0, LcpStatus::NoProgress},
        FailureCase{
            "NaN right-hand side", {2, 0, 0, 2}, {1, kNaN}, {0, 0}, {kInf, kInf}, 0, LcpStatus::NoProgress},
        FailureCase{"infinite right-hand side", {2}, {kInfinity}, {0}, {kInf}, 0, LcpStatus::NotFinite},
        FailureCase{
            "NaN matrix element", {2, kNaN, kNaN, 2}, {1, 1}, {0, 0}, {kInf, kInf}, 0, LcpStatus::ZeroSlope},
        FailureCase{
            "overflowing equality solve", {1e-300}, {1e300}, {-kInf}, {kInf}, 1, LcpStatus::NotFinite},
        FailureCase{"a bound that excludes 0", {1}, {1}, {0.5}, {1}, 0, LcpStatus::InvalidInput},
        FailureCase{"NaN bound", {1}, {1}, {kNaN}, {1}, 0, LcpStatus::InvalidInput}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(LcpInput, RejectsFrictionIndicesOutOfRangeAndMissingBuffers) {
    Problem p = Contact(1, 1, 0.5);
    p.findex[2] = 3;
    EXPECT_EQ(Solve(p).status, LcpStatus::InvalidInput);

    p = Contact(1, 1, kNaN);
    EXPECT_EQ(Solve(p).status, LcpStatus::InvalidInput) << "a NaN friction coefficient";

    p = Contact(1, 1, 0.5);
    std::vector<double> a = p.a, x(3, 5), w(3, 5), work(size_t(LcpWorkspaceSize(3, 3)));
    const MatrixView row3(p.b.data(), 1, 3), lo(p.lo.data(), 1, 3), hi(p.hi.data(), 1, 3);
    EXPECT_EQ(SolveLCP(MatrixView(a.data(), 3, 3), MatrixView(x.data(), 1, 3), row3,
                       MatrixView(w.data(), 1, 3), lo, hi, p.findex.data(), 0, nullptr),
              LcpStatus::InvalidInput);
    EXPECT_EQ(x, std::vector<double>(3, 0.0)) << "no force";
    // A view too short for the problem is neither read nor written.
    x.assign(3, 5);
    EXPECT_EQ(SolveLCP(MatrixView(a.data(), 3, 3), MatrixView(x.data(), 1, 2), row3,
                       MatrixView(w.data(), 1, 3), lo, hi, p.findex.data(), 0, work.data()),
              LcpStatus::InvalidInput);
    EXPECT_EQ(x, std::vector<double>(3, 5.0));
    EXPECT_EQ(SolveLCP(MatrixView(a.data(), 3, 2), MatrixView(x.data(), 1, 3), row3,
                       MatrixView(w.data(), 1, 3), lo, hi, p.findex.data(), 0, work.data()),
              LcpStatus::InvalidInput)
        << "A must be square";
}

TEST(LcpInput, AnEmptyProblemIsSolved) {
    Problem p;
    EXPECT_EQ(Solve(p).status, LcpStatus::Solved);
}

// ---------------------------------------------------------------------------------------------------------
// Factor updates against refactorisation.

std::vector<double> RandomSpd(Rng& rng, int n) {
    std::vector<double> bm(size_t(n) * n);
    for (double& v : bm) v = Uniform(rng, -1, 1);
    return Gram(bm, n, n, 0.5);
}

// Factors the full n x n matrix m (stride n) and returns L (strict lower) and d.
void Factor(std::vector<double> m, int n, std::vector<double>& l, std::vector<double>& d) {
    d.assign(n, 0);
    ASSERT_TRUE(LdlFactor(m.data(), d.data(), n, n));
    l = m;
}

TEST(LdlUpdate, RemovingAnIndexGivesTheFactorOfTheReducedMatrix) {
    Rng rng(11);
    for (int size : {2, 3, 5, 8}) {
        for (int r = 0; r < size; ++r) {
            // A of 10 rows; C lists `size` of them in a shuffled factor order.
            const int n = 10;
            const std::vector<double> a = RandomSpd(rng, n);
            std::vector<double> storage = a;
            std::vector<double*> rows(n);
            for (int i = 0; i < n; ++i) rows[i] = storage.data() + size_t(i) * n;
            std::vector<int> all(n), clamped(size);
            std::iota(all.begin(), all.end(), 0);
            std::shuffle(all.begin(), all.end(), rng);
            std::copy(all.begin(), all.begin() + size, clamped.begin());
            auto sub = [&](const std::vector<int>& idx) {
                std::vector<double> m(idx.size() * idx.size());
                for (size_t i = 0; i < idx.size(); ++i)
                    for (size_t j = 0; j < idx.size(); ++j)
                        m[i * idx.size() + j] = a[size_t(idx[i]) * n + idx[j]];
                return m;
            };
            const int stride = 12;
            std::vector<double> l(size_t(size) * stride, 0), d, fl;
            Factor(sub(clamped), size, fl, d);
            for (int i = 0; i < size; ++i)
                for (int j = 0; j < i; ++j) l[size_t(i) * stride + j] = fl[size_t(i) * size + j];
            std::vector<double> scratch(3 * size);
            ASSERT_TRUE(LdlRemoveIndex(rows.data(), clamped.data(), l.data(), d.data(), size, r, stride,
                                       scratch.data()));
            std::vector<int> reduced = clamped;
            reduced.erase(reduced.begin() + r);
            std::vector<double> el, ed;
            Factor(sub(reduced), size - 1, el, ed);
            for (int i = 0; i < size - 1; ++i) {
                EXPECT_NEAR(d[i], ed[i], 1e-11 * std::fabs(ed[i]))
                    << "size " << size << " r " << r << " d " << i;
                for (int j = 0; j < i; ++j)
                    EXPECT_NEAR(l[size_t(i) * stride + j], el[size_t(i) * (size - 1) + j], 1e-11)
                        << "size " << size << " r " << r << " L(" << i << ", " << j << ")";
            }
        }
    }
}

TEST(LdlUpdate, TheRankTwoUpdateMatchesTheFactorOfTheUpdatedMatrix) {
    Rng rng(5);
    for (int n : {2, 3, 4, 7}) {
        const std::vector<double> m = RandomSpd(rng, n);
        std::vector<double> a(n);
        for (double& v : a) v = Uniform(rng, -0.3, 0.3);
        std::vector<double> l, d;
        Factor(m, n, l, d);
        std::vector<double> scratch(2 * n);
        ASSERT_TRUE(LdlRankUpdateTopLeft(l.data(), d.data(), a.data(), n, n, scratch.data()));
        std::vector<double> updated = m;
        updated[0] += a[0];
        for (int j = 1; j < n; ++j) updated[size_t(j) * n] += a[j], updated[j] += a[j];
        std::vector<double> el, ed;
        Factor(updated, n, el, ed);
        for (int i = 1; i < n; ++i) {
            EXPECT_NEAR(d[i], ed[i], 1e-12 * std::fabs(ed[i])) << "n " << n << " d " << i;
            for (int j = 1; j < i; ++j)
                EXPECT_NEAR(l[size_t(i) * n + j], el[size_t(i) * n + j], 1e-12)
                    << "n " << n << " L " << i << j;
        }
    }
}

struct SwapCase {
    int i1, i2;
    bool pointersOnly;
};
class LdlSwap : public ::testing::TestWithParam<SwapCase> {};
TEST_P(LdlSwap, ExchangesTwoIndicesOfTheLowerTriangle) {
    const auto [i1, i2, pointersOnly] = GetParam();
    const int n = 6;
    std::vector<double> full(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j) full[i * n + j] = full[j * n + i] = 10 * i + j;
    std::vector<double> storage(n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) storage[i * n + j] = j <= i ? full[i * n + j] : -1;  // upper: never read
    std::vector<double*> rows(n);
    for (int i = 0; i < n; ++i) rows[i] = storage.data() + i * n;
    SwapRowsAndColumns(rows.data(), n, i1, i2, pointersOnly);
    std::vector<int> perm(n);
    std::iota(perm.begin(), perm.end(), 0);
    std::swap(perm[i1], perm[i2]);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(rows[i][j], full[perm[i] * n + perm[j]]) << "(" << i << ", " << j << ")";
}
INSTANTIATE_TEST_SUITE_P(Pairs, LdlSwap,
                         ::testing::Values(SwapCase{1, 4, true}, SwapCase{4, 1, false}, SwapCase{0, 5, true},
                                           SwapCase{2, 3, false}, SwapCase{3, 3, true},
                                           SwapCase{0, 1, true}));

TEST(LdlUpdate, RemovingARowAndColumnClosesTheGap) {
    const int n = 5, stride = 7;
    std::vector<double> l(n * stride, 0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j) l[i * stride + j] = 10 * i + j;
    RemoveRowAndColumn(l.data(), n, stride, 2);
    const std::vector<std::vector<double>> expected = {{}, {10}, {30, 31}, {40, 41, 43}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < i; ++j) EXPECT_EQ(l[i * stride + j], expected[i][j]) << i << ", " << j;
}

// ---------------------------------------------------------------------------------------------------------
// The workspace object.

struct Buffers {
    std::vector<double> a, x, b, w, lo, hi;
    std::vector<int> findex;
    explicit Buffers(const Problem& p)
        : a(p.a), x(p.n), b(p.b), w(p.n), lo(p.lo), hi(p.hi), findex(p.findex) {}
    LcpStatus SolveWith(LcpWorkspace& ws, int n, int nub) {
        return ws.Solve(MatrixView(a.data(), n, n), MatrixView(x.data(), 1, n), MatrixView(b.data(), 1, n),
                        MatrixView(w.data(), 1, n), MatrixView(lo.data(), 1, n), MatrixView(hi.data(), 1, n),
                        findex.data(), nub);
    }
};

TEST(LcpWorkspaceRecord, CountsSolvesAndFailuresAndKeepsTheLastStatus) {
    LcpWorkspace ws;
    Buffers good(Contact(2, 3, 0.5));
    EXPECT_EQ(good.SolveWith(ws, 3, 0), LcpStatus::Solved);
    FailureCase bad{"", {0}, {1}, {-1}, {1}, 0, LcpStatus::ZeroSlope};
    Problem p;
    p.n = 1, p.a = bad.a, p.b = bad.b, p.lo = bad.lo, p.hi = bad.hi, p.findex = {-1};
    Buffers failing(p);
    EXPECT_EQ(failing.SolveWith(ws, 1, 0), LcpStatus::ZeroSlope);
    EXPECT_EQ(ws.GetSolveCount(), 2);
    EXPECT_EQ(ws.GetFailureCount(), 1);
    EXPECT_EQ(ws.GetLastStatus(), LcpStatus::ZeroSlope);
}

TEST(LcpWorkspaceRecord, AWarmWorkspaceAllocatesNothing) {
    LcpWorkspace ws;
    const Problem big = RandomProblem(MatrixKind::Island, 3);
    Buffers first(big);
    ASSERT_EQ(first.SolveWith(ws, big.n, big.nub), LcpStatus::Solved);
    const int capacity = ws.GetCapacity();
    EXPECT_GE(capacity, LcpWorkspaceSize(big.n, big.n));
    ArrayStorage::FailNextAllocations(1000);
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        const Problem p = RandomProblem(MatrixKind::Island, seed);
        if (LcpWorkspaceSize(p.n, p.n) > capacity) continue;
        Buffers buffers(p);
        EXPECT_EQ(buffers.SolveWith(ws, p.n, p.nub), LcpStatus::Solved) << "seed " << seed;
    }
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(ws.GetCapacity(), capacity);
}

TEST(LcpWorkspaceRecord, FailedGrowthRetriesOnceAndThenGivesNoForce) {
    const Problem p = Contact(2, 3, 0.5);
    {
        LcpWorkspace ws;
        Buffers buffers(p);
        ArrayStorage::FailNextAllocations(1);
        EXPECT_EQ(buffers.SolveWith(ws, 3, 0), LcpStatus::Solved)
            << "the second attempt at the memory succeeds";
        ArrayStorage::FailNextAllocations(0);
        EXPECT_DOUBLE_EQ(buffers.x[0], 1.5);
    }
    LcpWorkspace ws;
    Buffers buffers(p);
    buffers.x.assign(3, 9);
    ArrayStorage::FailNextAllocations(2);
    EXPECT_EQ(buffers.SolveWith(ws, 3, 0), LcpStatus::OutOfMemory);
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(buffers.x, std::vector<double>(3, 0.0));
    EXPECT_EQ(ws.GetFailureCount(), 1);
}

// Two simulations solving at the same time, each with its own workspace, get exactly the results of
// solving alone: no working memory is shared.
TEST(LcpWorkspaceRecord, WorkspacesOfTwoOwnersDoNotInterfere) {
    std::vector<Problem> problems;
    std::vector<std::vector<double>> alone;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        problems.push_back(RandomProblem(MatrixKind::Island, seed));
        alone.push_back(Solve(problems.back(), 0).x);
    }
    std::atomic<int> mismatches{0};
    auto run = [&](int offset) {
        LcpWorkspace ws;
        for (int round = 0; round < 5; ++round)
            for (size_t k = 0; k < problems.size(); ++k) {
                const size_t i = (k + offset) % problems.size();
                Buffers buffers(problems[i]);
                buffers.SolveWith(ws, problems[i].n, problems[i].nub);
                if (buffers.x != alone[i]) ++mismatches;
            }
    };
    std::thread first(run, 0), second(run, 97);
    first.join();
    second.join();
    EXPECT_EQ(mismatches.load(), 0);
}
