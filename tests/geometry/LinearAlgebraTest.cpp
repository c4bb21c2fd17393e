// Matrix views, matrix products, the LDL^T kernels, dot products and frames of two axes.
#include "geometry/Matrix3.h"
#include "geometry/LinearAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geometry/ArrayStorage.h"

namespace {

// Random entries lie in [-1, 1) and the sums built from them here stay above -200, so no real
// element can equal this value by chance.
constexpr double kPad = -777;  // fills the unused columns of a padded buffer, which must stay untouched

// A row-major buffer with `stride` >= cols, the padding filled with kPad.
struct Buffer {
    // Element (i, j) sits at index i * stride + j, and the last row has its padding too. With 4
    // columns and stride 6, (1, 0) is at index 6, and indices 4 and 5 are padding.
    std::vector<double> values;
    int rows, cols, stride;
    // The elements start as kPad as well, so a slot that a kernel forgot to write still reads
    // -777.
    Buffer(int rows_, int cols_, int stride_)
        : values(size_t(rows_) * stride_, kPad), rows(rows_), cols(cols_), stride(stride_) {}
    // The view points into values, so it must not outlive this Buffer.
    MatrixView View() { return MatrixView(values.data(), rows, cols, stride); }
    double& operator()(int i, int j) { return values[size_t(i) * stride + j]; }
    // Looks at columns cols to stride - 1 of each row; with stride == cols there is nothing to
    // scan and the result is true.
    bool PaddingIntact() const {
        for (int i = 0; i < rows; ++i)
            for (int j = cols; j < stride; ++j)
                if (values[size_t(i) * stride + j] != kPad) return false;
        return true;
    }
};

// Draws row by row from the caller's generator, so the contents depend on the seed and on the
// order of the calls. The padding keeps kPad.
Buffer RandomBuffer(int rows, int cols, int stride, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-1, 1);
    Buffer b(rows, cols, stride);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) b(i, j) = u(rng);
    return b;
}

// --- MatrixView ---

TEST(MatrixViewOps, AddAndSubtractUseEachViewsOwnStride) {
    std::mt19937 rng(51);
    // The strides are 6 and 4: walking b with a's stride would go wrong from row 1 on, reading
    // index 6 instead of 4.
    Buffer a = RandomBuffer(3, 4, 6, rng), b = RandomBuffer(3, 4, 4, rng);
    // Copies the vector, because Add and Subtract write their result into a.
    Buffer original = a;
    MatrixView va = a.View();
    ASSERT_TRUE(va.Add(b.View()));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(a(i, j), original(i, j) + b(i, j));
    // Starts from the sum, so the two calls cancel up to rounding. (a + b) - b can miss a by a
    // last bit, hence a tolerance below instead of equality.
    ASSERT_TRUE(va.Subtract(b.View()));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(a(i, j), original(i, j), 1e-15);
    EXPECT_TRUE(a.PaddingIntact());
}

TEST(MatrixViewOps, AddAndSubtractRefuseOtherShapesWithoutWriting) {
    std::mt19937 rng(52);
    Buffer a = RandomBuffer(3, 3, 3, rng);
    const std::vector<double> before = a.values;
    // Too small in one dimension, too large in one, or too small in both; none of them is 3 x 3.
    const std::pair<int, int> shapes[] = {{2, 3}, {3, 2}, {4, 3}, {3, 4}, {1, 1}};
    for (auto [rows, cols] : shapes) {
        Buffer other = RandomBuffer(rows, cols, cols, rng);
        MatrixView va = a.View();
        EXPECT_FALSE(va.Add(other.View())) << rows << "x" << cols;
        EXPECT_FALSE(va.Subtract(other.View())) << rows << "x" << cols;
        // Comparing the whole vector also catches a few elements written before the shape was
        // rejected.
        EXPECT_EQ(a.values, before);
    }
    MatrixView va = a.View();
    // The shape matches this time, so the refusal has to come from the null data pointer.
    EXPECT_FALSE(va.Add(MatrixView(nullptr, 3, 3)));
    EXPECT_EQ(a.values, before);
}

TEST(MatrixViewOps, ZeroAndFillCoverTheBlockOnly) {
    // The buffer starts as kPad throughout, so reading 2.5 back proves that the 6 elements were
    // written, while the 2 padding slots of either row must still hold -777.
    Buffer a(2, 3, 5);
    MatrixView v = a.View();
    v.Fill(2.5);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(a(i, j), 2.5);
    EXPECT_TRUE(a.PaddingIntact());
    v.Zero();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(a(i, j), 0);
    EXPECT_TRUE(a.PaddingIntact());
}

TEST(MatrixViewOps, SetBlock3PlacesTheRowsOfTheMatrix) {
    Buffer a(4, 5, 5);
    MatrixView v = a.View();
    v.Zero();
    // Corner (1, 2) is the last one that fits a 4 x 5 view: the block takes rows 1 to 3 and
    // columns 2 to 4.
    ASSERT_TRUE(v.SetBlock3(1, 2, Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)));
    EXPECT_EQ(a(1, 2), 1);
    // Matrix element (r, c) lands at (1 + r, 2 + c), so the 3 at (0, 2) goes to (1, 4). A
    // transposed copy would put 7 there.
    EXPECT_EQ(a(1, 4), 3);
    EXPECT_EQ(a(2, 2), 4);
    EXPECT_EQ(a(3, 4), 9);
    // The neighbours just above and just left of the block keep their zeros.
    EXPECT_EQ(a(0, 2), 0);
    EXPECT_EQ(a(1, 1), 0);
}

TEST(MatrixViewOps, SetBlock3RefusesABlockOutsideTheView) {
    Buffer a(4, 5, 5);
    MatrixView v = a.View();
    v.Zero();
    const std::vector<double> before = a.values;
    // A 3 x 3 block in a 4 x 5 view needs row <= 1 and column <= 2. {2, 2} runs past the last row,
    // {1, 3} past the last column, and the other two start before the first.
    const std::pair<int, int> corners[] = {{2, 2}, {1, 3}, {-1, 0}, {0, -1}};
    for (auto [row, column] : corners) EXPECT_FALSE(v.SetBlock3(row, column, Matrix3()));
    EXPECT_EQ(a.values, before);
}

TEST(MatrixViewOps, MinIsTheSmallestElementOrZeroWhenEmpty) {
    Buffer a(2, 2, 3);
    a(0, 0) = 3;
    a(0, 1) = -2;
    a(1, 0) = 5;
    a(1, 1) = 1;
    EXPECT_EQ(a.View().Min(), -2) << "the padding (-777) is not part of the view";
    // The data pointer is valid here, but without rows or columns there is no element to compare,
    // and the result is defined as 0.
    EXPECT_EQ(MatrixView(a.values.data(), 0, 2, 3).Min(), 0);
    EXPECT_EQ(MatrixView(a.values.data(), 2, 0, 3).Min(), 0);
    EXPECT_EQ(MatrixView().Min(), 0);
}

TEST(MatrixViewOwnership, AnOwnedBufferIsZeroedAndPassedOnByMoveButNotByCopy) {
    MatrixView owner;
    // The arguments are rows, columns and stride; the stride of 6 is kept although 4 columns would
    // need less.
    ASSERT_TRUE(owner.Allocate(3, 4, 6));
    EXPECT_TRUE(owner.owned);
    EXPECT_EQ(owner.stride, 6);
    EXPECT_EQ(owner.Min(), 0);
    // Marks the last element, which is read below to see whether a view still reaches the same
    // contents.
    owner.At(2, 3) = 4;
    {
        // The copy reads the same element but is not marked as owner, so one view alone stays
        // responsible for releasing the buffer.
        MatrixView copy = owner;
        EXPECT_FALSE(copy.owned);
        EXPECT_EQ(copy.At(2, 3), 4);
    }  // a copy going out of scope leaves the buffer alone
    EXPECT_EQ(owner.At(2, 3), 4);
    // Moving hands over the owned flag. If both views kept it, the buffer would be released twice.
    MatrixView moved = std::move(owner);
    EXPECT_TRUE(moved.owned);
    EXPECT_FALSE(owner.owned);
    EXPECT_EQ(moved.At(2, 3), 4);
    moved.Free();
    EXPECT_EQ(moved.data, nullptr);
    EXPECT_FALSE(moved.owned);
}

TEST(MatrixViewOwnership, FreeLeavesABorrowedBufferAlone) {
    // This array lives on the stack and must not be released, so Free has to go by the owned flag;
    // for a borrowed buffer it keeps the pointer as well.
    double values[4] = {1, 2, 3, 4};
    MatrixView v(values, 2, 2);
    v.Free();
    EXPECT_EQ(v.data, values);
}

TEST(MatrixViewOwnership, AFailedAllocationLeavesAnEmptyView) {
    MatrixView v;
    // Forces the next allocation to fail, so the failure path runs without using up memory.
    ArrayStorage::FailNextAllocations(1);
    EXPECT_FALSE(v.Allocate(10, 10));
    // Sets the count back to 0 before anything else allocates. The refusal at the end of this test
    // therefore comes from the negative row count.
    ArrayStorage::FailNextAllocations(0);
    EXPECT_EQ(v.data, nullptr);
    EXPECT_FALSE(v.owned);
    EXPECT_FALSE(v.Allocate(-1, 2));
}

// --- products ---

enum class Product { AB, ABt, AtBt };

// One way of reading the factors combined with one layout of the result. With transposedC set, C
// receives the transpose of the product, so an r x k product needs a k x r matrix C.
struct ProductCase {
    Product kind;
    bool transposedC;
};
std::ostream& operator<<(std::ostream& out, const ProductCase& c) {
    // Indexed by the enumerator's value, so the names must stay in the order of Product.
    const char* names[] = {"AB", "ABt", "AtBt"};
    return out << names[int(c.kind)] << (c.transposedC ? " into C^T" : "");
}
// Each TEST_P body runs once for each of the six combinations in the instantiation below.
class MatrixProduct : public ::testing::TestWithParam<ProductCase> {};

bool RunProduct(Product kind, const MatrixView& c, const MatrixView& a, const MatrixView& b,
                bool transposedC) {
    switch (kind) {
        case Product::AB:
            return MatrixMultiply(c, a, b, transposedC);
        case Product::ABt:
            return MatrixMultiplyABt(c, a, b, transposedC);
        case Product::AtBt:
            return MatrixMultiplyAtBt(c, a, b, transposedC);
    }
    // Reached just when kind holds a value outside the enumerators; the tests then see a failed
    // call.
    return false;
}

TEST_P(MatrixProduct, MatchesANaiveTripleLoop) {
    auto [kind, transposedC] = GetParam();
    std::mt19937 rng(53);
    // Each triple is r, inner, k: the product is r x k and each of its elements is a sum of inner
    // terms.
    const int shapes[][3] = {{1, 1, 1}, {2, 3, 4}, {5, 1, 3}, {4, 7, 2}, {6, 6, 6}, {3, 9, 5}};
    for (const auto& s : shapes) {
        int r = s[0], inner = s[1], k = s[2];
        // A is r x inner (or inner x r when read transposed), B inner x k (or k x inner).
        bool ta = kind == Product::AtBt, tb = kind != Product::AB;
        // The rows are padded by different amounts: A by 1 or 2, B by 0 or 3, C by 1 or 2. A
        // kernel that used one matrix's stride for another would hit wrong slots.
        Buffer a = ta ? RandomBuffer(inner, r, r + 2, rng) : RandomBuffer(r, inner, inner + 1, rng);
        Buffer b = tb ? RandomBuffer(k, inner, inner + 3, rng) : RandomBuffer(inner, k, k, rng);
        // C starts as -777 throughout, so a kernel that added to C instead of overwriting it would
        // fail the comparison.
        Buffer c = transposedC ? Buffer(k, r, r + 1) : Buffer(r, k, k + 2);
        ASSERT_TRUE(RunProduct(kind, c.View(), a.View(), b.View(), transposedC));
        for (int i = 0; i < r; ++i)
            for (int m = 0; m < k; ++m) {
                double sum = 0;
                // Reads the factors through the flags instead of building transposes. For AtBt,
                // element (i, m) is the sum of a(j, i) * b(m, j) over j.
                for (int j = 0; j < inner; ++j) sum += (ta ? a(j, i) : a(i, j)) * (tb ? b(m, j) : b(j, m));
                double got = transposedC ? c(m, i) : c(i, m);
                EXPECT_NEAR(got, sum, 1e-14) << r << "x" << inner << "x" << k << " at " << i << "," << m;
            }
        EXPECT_TRUE(c.PaddingIntact());
    }
}

TEST_P(MatrixProduct, MismatchedShapesOrNullBuffersWriteNothing) {
    auto [kind, transposedC] = GetParam();
    std::mt19937 rng(54);
    // A is 3 x 3 and B is 2 x 2, so the inner dimensions, 3 and 2, disagree whichever way the
    // factors are read.
    Buffer a = RandomBuffer(3, 3, 3, rng), b = RandomBuffer(2, 2, 2, rng), c(3, 3, 3);
    const std::vector<double> before = c.values;
    EXPECT_FALSE(RunProduct(kind, c.View(), a.View(), b.View(), transposedC));
    // Here and in the next call the shapes agree at 3 x 3, which leaves the null pointer as the
    // reason to refuse.
    EXPECT_FALSE(RunProduct(kind, c.View(), MatrixView(nullptr, 3, 3), a.View(), transposedC));
    EXPECT_FALSE(RunProduct(kind, MatrixView(nullptr, 3, 3), a.View(), a.View(), transposedC));
    // For a plain A B the shapes agree (0 x 3 times 3 x 3), yet an empty result counts as a
    // refusal, not as a success with nothing to do.
    EXPECT_FALSE(RunProduct(kind, MatrixView(c.values.data(), 0, 3, 3), MatrixView(a.values.data(), 0, 3, 3),
                            a.View(), transposedC));
    EXPECT_EQ(c.values, before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MatrixProduct,
                         ::testing::Values(ProductCase{Product::AB, false}, ProductCase{Product::AB, true},
                                           ProductCase{Product::ABt, false}, ProductCase{Product::ABt, true},
                                           ProductCase{Product::AtBt, false},
                                           ProductCase{Product::AtBt, true}));

TEST(MatrixProduct, A2x3ProductLandsTransposedInA3x2C) {
    double a[] = {1, 2, 3, 4};        // 2 x 2
    double b[] = {1, 0, 2, 0, 1, 3};  // 2 x 3
    double c[6] = {};                 // 3 x 2, receives (A B)^T
    // Row i of A B becomes column i of C, so the first row (1, 2, 8) ends up in c[0], c[2] and
    // c[4].
    ASSERT_TRUE(MatrixMultiply(MatrixView(c, 3, 2), MatrixView(a, 2, 2), MatrixView(b, 2, 3), true));
    const double expected[] = {1, 3, 2, 4, 8, 18};  // A B = ((1, 2, 8), (3, 4, 18))
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c[i], expected[i]);
}

TEST(MatrixProduct, AnEmptyInnerDimensionGivesZeros) {
    // C++ has no arrays of length zero, so one unused element stands behind each empty factor.
    double a[1] = {}, b[1] = {};
    // An empty sum is 0 and has to be written: the fives must go. An empty inner dimension thus
    // succeeds, unlike the empty result refused above.
    double c[4] = {5, 5, 5, 5};
    ASSERT_TRUE(MatrixMultiply(MatrixView(c, 2, 2), MatrixView(a, 2, 0, 1), MatrixView(b, 0, 2, 2), false));
    for (double v : c) EXPECT_EQ(v, 0);
}

// --- LDL^T ---

TEST(Ldl, FactorsTheSmallHandComputedCases) {
    // d receives the reciprocals of the pivots, here 1 / 4 = 0.25.
    double one[] = {4}, d1[1];
    ASSERT_TRUE(LdlFactor(one, d1, 1, 1));
    EXPECT_DOUBLE_EQ(d1[0], 0.25);

    // By hand: L[1][0] = 2 / 4 = 0.5, the second pivot is 3 - 0.5 * 2 = 2, and its reciprocal is
    // 0.5.
    double two[] = {4, 2, 2, 3}, d2[2];
    ASSERT_TRUE(LdlFactor(two, d2, 2, 2));
    EXPECT_DOUBLE_EQ(two[2], 0.5) << "L[1][0]";
    EXPECT_DOUBLE_EQ(d2[0], 0.25);
    EXPECT_DOUBLE_EQ(d2[1], 0.5);
    EXPECT_EQ(two[0], 4) << "the diagonal stays";
    EXPECT_EQ(two[1], 2) << "the upper triangle stays";
    EXPECT_EQ(two[3], 3);

    // The solve works in place: b enters as the right side and leaves as x. Check: 4 * 0.5 + 2 * 0
    // = 2 and 2 * 0.5 + 3 * 0 = 1.
    double b[] = {2, 1};
    ASSERT_TRUE(LdlSolve(two, d2, b, 2, 2));
    EXPECT_NEAR(b[0], 0.5, 1e-15);
    EXPECT_NEAR(b[1], 0, 1e-15);
}

TEST(Ldl, AZeroPivotFailsAndNegativePivotsAreAccepted) {
    // This matrix is invertible (its determinant is -1), but its first pivot is 0, and without
    // exchanging rows the factorization cannot go on.
    double swap[] = {0, 1, 1, 0}, d[2];
    EXPECT_FALSE(LdlFactor(swap, d, 2, 2));
    double indefinite[] = {-1, 0, 0, 2};
    ASSERT_TRUE(LdlFactor(indefinite, d, 2, 2));
    EXPECT_DOUBLE_EQ(d[0], -1);
    EXPECT_DOUBLE_EQ(d[1], 0.5);
    double singularSecond[] = {1, 1, 1, 1};
    EXPECT_FALSE(LdlFactor(singularSecond, d, 2, 2)) << "the second pivot 1 - 1 is exactly 0";
}

TEST(Ldl, AThreeByThreeSystemMatchesCramersRule) {
    const double m[9] = {4, 1, 2, 1, 5, 3, 2, 3, 6};
    const double rhs[3] = {1, -2, 3};
    // Expansion along the first row: 4 * 21 - 1 * 0 + 2 * (-7) = 70.
    double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                 m[2] * (m[3] * m[7] - m[4] * m[6]);
    double expected[3];
    for (int col = 0; col < 3; ++col) {
        double r[9];
        // Copies m with column col replaced by the right side; i % 3 is the column and i / 3 the
        // row. For col = 1, r[4] becomes rhs[1] = -2.
        for (int i = 0; i < 9; ++i) r[i] = i % 3 == col ? rhs[i / 3] : m[i];
        expected[col] = (r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                         r[2] * (r[3] * r[7] - r[4] * r[6])) /
                        det;
    }
    double a[9], d[3], x[3] = {rhs[0], rhs[1], rhs[2]};
    std::copy(m, m + 9, a);
    ASSERT_TRUE(LdlFactor(a, d, 3, 3));
    ASSERT_TRUE(LdlSolve(a, d, x, 3, 3));
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], expected[i], 1e-14);
}

TEST(Ldl, BadArgumentsGiveFalse) {
    double a[4] = {4, 2, 2, 3}, d[2], b[2] = {1, 1};
    EXPECT_FALSE(LdlFactor(nullptr, d, 2, 2));
    EXPECT_FALSE(LdlFactor(a, nullptr, 2, 2));
    EXPECT_FALSE(LdlFactor(a, d, 0, 2));
    // A stride of 1 cannot hold rows of 2 elements, so it is refused just like a size of 0.
    EXPECT_FALSE(LdlFactor(a, d, 2, 1));
    EXPECT_FALSE(LSolve(a, b, 2, 1));
    EXPECT_FALSE(LTSolve(nullptr, b, 2, 2));
    EXPECT_FALSE(LdlSolve(a, nullptr, b, 2, 2));
    EXPECT_FALSE(LdlSolve(a, d, b, 0, 2));
}

// Solves random symmetric positive definite systems A = M M^T + n I of every size from 1 to 200, some with
// a padded leading dimension, and checks the residual against the untouched matrix.
TEST(Ldl, SolvesRandomPositiveDefiniteSystemsToATinyResidual) {
    std::mt19937 rng(55);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 1; n <= 200; ++n) {
        // Adds 0, 2 or 4 columns of padding: n = 3 has stride 3, n = 4 has stride 6 and n = 5 has
        // stride 9.
        int stride = n + (n % 3) * 2;
        std::vector<double> m(size_t(n) * n);
        for (double& v : m) v = u(rng);
        std::vector<double> a(size_t(n) * stride, kPad);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // M M^T has no negative eigenvalue, and the n on the diagonal lifts them all to at
                // least n. The pivots therefore stay well away from 0 and no row exchange is
                // needed.
                double s = i == j ? n : 0;
                for (int k = 0; k < n; ++k) s += m[size_t(i) * n + k] * m[size_t(j) * n + k];
                a[size_t(i) * stride + j] = s;
            }
        std::vector<double> b(n), x(n), d(n);
        for (double& v : b) v = u(rng);
        // x carries the right side into the solve, while b and a stay as they are for the
        // residual.
        x = b;
        std::vector<double> factor = a;
        ASSERT_TRUE(LdlFactor(factor.data(), d.data(), n, stride)) << "n = " << n;
        ASSERT_TRUE(LdlSolve(factor.data(), d.data(), x.data(), n, stride)) << "n = " << n;
        double worst = 0;
        for (int i = 0; i < n; ++i) {
            double r = -b[i];
            for (int j = 0; j < n; ++j) r += a[size_t(i) * stride + j] * x[j];
            worst = std::max(worst, std::fabs(r));
        }
        EXPECT_LT(worst, 1e-9) << "n = " << n;
        for (int i = 0; i < n; ++i)
            for (int j = n; j < stride; ++j) ASSERT_EQ(factor[size_t(i) * stride + j], kPad);
    }
}

TEST(Ldl, SolvesASymmetricIndefiniteSystem) {
    std::mt19937 rng(56);
    std::uniform_real_distribution<double> u(-0.2, 0.2);
    const int n = 9;
    double a[n * n], f[n * n], d[n], b[n], x[n];
    // Fills the lower triangle and mirrors it. The off-diagonal entries of a row add up to at most
    // 8 * 0.2 = 1.6 in size, while the diagonal is at least 1.8. The matrix is thus strictly
    // diagonally dominant, and no pivot vanishes although their signs are mixed.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j <= i; ++j)
            a[i * n + j] = a[j * n + i] = i == j ? (i % 2 ? -3.0 : 2.0) + u(rng) : u(rng);
    for (int i = 0; i < n; ++i) x[i] = b[i] = u(rng);
    std::copy(a, a + n * n, f);
    ASSERT_TRUE(LdlFactor(f, d, n, n));
    ASSERT_TRUE(LdlSolve(f, d, x, n, n));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(DotProduct(a + i * n, x, n), b[i], 1e-12);
}

TEST(Ldl, TriangularSolvesMatchForwardAndBackSubstitution) {
    std::mt19937 rng(57);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n : {1, 2, 3, 5, 8, 13}) {
        int stride = n + 1;
        // The diagonal and the upper triangle are random too, so a solve that read them, instead
        // of taking the diagonal as 1, would fail the rebuilding below.
        std::vector<double> l(size_t(n) * stride);
        for (double& v : l) v = u(rng);
        std::vector<double> b(n);
        for (double& v : b) v = u(rng);
        // L x = b with the unit diagonal: rebuilding b from x recovers it.
        std::vector<double> x = b;
        ASSERT_TRUE(LSolve(l.data(), x.data(), n, stride));
        for (int i = 0; i < n; ++i) {
            double s = x[i];
            for (int k = 0; k < i; ++k) s += l[size_t(i) * stride + k] * x[k];
            EXPECT_NEAR(s, b[i], 1e-12);
        }
        x = b;
        ASSERT_TRUE(LTSolve(l.data(), x.data(), n, stride));
        for (int i = 0; i < n; ++i) {
            double s = x[i];
            // Element (i, k) of L^T is element (k, i) of L, so the sum runs down column i below
            // the diagonal.
            for (int k = i + 1; k < n; ++k) s += l[size_t(k) * stride + i] * x[k];
            EXPECT_NEAR(s, b[i], 1e-12);
        }
    }
}

TEST(Ldl, TheViewFormsCheckTheirShapes) {
    double a[4] = {4, 2, 2, 3}, d[2], b[2] = {2, 1};
    EXPECT_FALSE(LdlFactorView(MatrixView(a, 2, 1), MatrixView(d, 1, 2))) << "A not square";
    EXPECT_FALSE(LdlFactorView(MatrixView(a, 2, 2), MatrixView(d, 2, 1))) << "d not a row";
    EXPECT_FALSE(LdlFactorView(MatrixView(a, 2, 2), MatrixView(d, 1, 3))) << "d too long";
    EXPECT_FALSE(LdlFactorView(MatrixView(a, 0, 0), MatrixView(d, 1, 0)));
    // Factors a in place; the solves below depend on this call, since they are handed the factor
    // and the reciprocal pivots.
    ASSERT_TRUE(LdlFactorView(MatrixView(a, 2, 2), MatrixView(d, 1, 2)));
    // A right side of one value does not match a system of size 2.
    EXPECT_FALSE(LdlSolveView(MatrixView(a, 2, 2), MatrixView(d, 1, 2), MatrixView(b, 1, 1)));
    EXPECT_FALSE(LdlSolveView(MatrixView(a, 2, 2), MatrixView(nullptr, 1, 2), MatrixView(b, 1, 2)));
    ASSERT_TRUE(LdlSolveView(MatrixView(a, 2, 2), MatrixView(d, 1, 2), MatrixView(b, 1, 2)));
    EXPECT_NEAR(b[0], 0.5, 1e-15);
    EXPECT_NEAR(b[1], 0, 1e-15);
}

// --- vector kernels and frames ---

TEST(VectorKernels, DotProductCoversEveryTailOfTheUnrolledLoop) {
    std::mt19937 rng(58);
    std::uniform_real_distribution<double> u(-1, 1);
    double a[11], b[11];
    for (int i = 0; i < 11; ++i) a[i] = u(rng), b[i] = u(rng);
    // Lengths 0 to 11 include every remainder that an unrolling step of up to 12 elements can
    // leave.
    for (int n = 0; n <= 11; ++n) {
        double sum = 0;
        for (int i = 0; i < n; ++i) sum += a[i] * b[i];
        // The kernel may add the products in another order than this plain loop, so the last bits
        // may differ.
        EXPECT_NEAR(DotProduct(a, b, n), sum, 1e-15) << "n = " << n;
    }
    EXPECT_EQ(DotProduct(a, b, -3), 0);
    EXPECT_EQ(DotProduct(nullptr, b, 3), 0);
}

TEST(VectorKernels, ZeroDoublesSetsExactlyN) {
    double v[5] = {1, 2, 3, 4, 5};
    // v[2] is the last element cleared and v[3] the first one kept.
    ZeroDoubles(v, 3);
    EXPECT_EQ(v[2], 0);
    EXPECT_EQ(v[3], 4);
    ZeroDoubles(v + 3, -1);
    EXPECT_EQ(v[3], 4);
}

Vector3 Column(const Matrix3& m, int c) {
    // The rows are stored one after another, so a column takes every third element.
    return {m[c], m[3 + c], m[6 + c]};
}

TEST(Frame, TheHandComputedFrameAndTheDegenerateCases) {
    // The first column is a / |a| = (0, 0, 1). Taking b's part along it away from b leaves (1, 0,
    // 0), the second column, and the third is their cross product (0, 1, 0).
    Matrix3 f = FrameFromAxes({0, 0, 2}, {1, 0, 1});
    EXPECT_EQ(Column(f, 0), Vector3(0, 0, 1));
    EXPECT_EQ(Column(f, 1), Vector3(1, 0, 0));
    EXPECT_EQ(Column(f, 2), Vector3(0, 1, 0));
    EXPECT_EQ(FrameFromAxes({0, 0, 2}, {0, 0, -5}), Matrix3::Identity()) << "b parallel to a";
    EXPECT_EQ(FrameFromAxes({0, 0, 0}, {1, 0, 0}), Matrix3::Identity()) << "a zero";
    EXPECT_EQ(FrameFromAxes(0, 0, 2, 1, 0, 1), f) << "the six-double form";
}

TEST(Frame, IsARightHandedRotationAlongAWithBInItsFirstPlane) {
    std::mt19937 rng(59);
    std::uniform_real_distribution<double> u(-3, 3);
    for (int n = 0; n < 100; ++n) {
        Vector3 a(u(rng), u(rng), u(rng)), b(u(rng), u(rng), u(rng));
        Matrix3 f = FrameFromAxes(a, b);
        // F^T F is the identity when the columns are perpendicular unit vectors. A mirrored frame
        // passes that as well, so the determinant of 1 is needed to rule it out.
        Matrix3 identity = Matrix3::Transposed(f) * f;
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(identity[i], Matrix3::Identity()[i], 1e-12);
        EXPECT_NEAR(Matrix3::Determinant(f), 1, 1e-12);
        Vector3 x = Column(f, 0), y = Column(f, 1);
        EXPECT_NEAR(Vector3::Distance(x, Vector3::Normalized(a)), 0, 1e-12);
        // The cross product is the normal of the x-y plane, so a zero dot product puts b into that
        // plane. The tolerance is wider because y rests on a small difference when b is nearly
        // parallel to a, which magnifies rounding.
        EXPECT_NEAR(Vector3::Dot(Vector3::Cross(x, y), b), 0, 1e-9) << "b lies in the plane of x and y";
        EXPECT_GT(Vector3::Dot(y, b), 0) << "y points to b's side";
    }
}

}  // namespace
