// Dense linear algebra: products, LDL^T factorisation and solves, dot products, frames.
#include "geometry/LinearAlgebra.h"

#include <cmath>
#include <cstddef>

namespace {

// One operand of a product, read as itself or as its transpose.
struct Operand {
    const double* data;
    // Counted in doubles between the starts of stored rows, also when the operand is read
    // transposed.
    ptrdiff_t stride;
    bool transposed;
    int rows, cols;  // of the operand as it enters the product

    // Swapping the two sizes here lets Multiply test shapes without knowing about transposition: a
    // 2 x 3 view read transposed enters as 3 x 2.
    Operand(const MatrixView& m, bool t)
        : data(m.data),
          stride(m.stride),
          transposed(t),
          rows(t ? m.cols : m.rows),
          cols(t ? m.rows : m.cols) {}
    // Storage is by rows either way and only the roles of i and j change: with stride 4, At(2, 1)
    // reads data[9] plainly and data[6] transposed.
    double At(int i, int j) const { return transposed ? data[j * stride + i] : data[i * stride + j]; }
};

// The common body of the three public products. Each sum is stored as soon as it is complete while
// later ones still read a and b, so overlapping storage would feed results back in.
bool Multiply(const MatrixView& c, const Operand& a, const Operand& b, bool transposedC) {
    if (!c.data || !a.data || !b.data) return false;
    int resultRows = transposedC ? c.cols : c.rows;
    int resultCols = transposedC ? c.rows : c.cols;
    // Only the row count needs a lower bound: a result without columns passes and writes nothing,
    // and an inner dimension of 0 fills the result with zeros.
    if (resultRows < 1 || resultRows != a.rows || resultCols != b.cols || a.cols != b.rows) return false;
    // Swapping the steps stores the transpose without a second loop: with stride 4, element (1, 2)
    // lands at index 6, or at 9 when transposed.
    ptrdiff_t rowStep = transposedC ? 1 : c.stride, colStep = transposedC ? c.stride : 1;
    for (int i = 0; i < resultRows; ++i) {
        for (int k = 0; k < resultCols; ++k) {
            double sum = 0;
            for (int j = 0; j < a.cols; ++j) sum += a.At(i, j) * b.At(j, k);
            c.data[i * rowStep + k * colStep] = sum;
        }
    }
    return true;
}

// Shared by the factorisation and the solves. The stride counts doubles, and below n neighbouring
// rows would overlap.
bool ValidSystem(const void* a, const void* b, int n, int rowStride) {
    return a && b && n >= 1 && rowStride >= n;
}

// The sum of a[k] b[k] over k < n in four running sums.
double Dot4(const double* a, const double* b, int n) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    int k = 0;
    // The sums are independent, so the four products of a step need not wait for one another. With
    // n = 7 one step takes entries 0 to 3 and the tail adds 4 to 6 to s0.
    for (; k + 4 <= n; k += 4) {
        s0 += a[k] * b[k];
        s1 += a[k + 1] * b[k + 1];
        s2 += a[k + 2] * b[k + 2];
        s3 += a[k + 3] * b[k + 3];
    }
    for (; k < n; ++k) s0 += a[k] * b[k];
    return (s0 + s1) + (s2 + s3);
}

// The sums of row l against both x0 and x1 over k < n, so that one pass over l serves two rows.
void Dot4Twice(const double* l, const double* x0, const double* x1, int n, double* r0, double* r1) {
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0, t0 = 0, t1 = 0, t2 = 0, t3 = 0;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += l[k] * x0[k];
        t0 += l[k] * x1[k];
        s1 += l[k + 1] * x0[k + 1];
        t1 += l[k + 1] * x1[k + 1];
        s2 += l[k + 2] * x0[k + 2];
        t2 += l[k + 2] * x1[k + 2];
        s3 += l[k + 3] * x0[k + 3];
        t3 += l[k + 3] * x1[k + 3];
    }
    for (; k < n; ++k) {
        s0 += l[k] * x0[k];
        t0 += l[k] * x1[k];
    }
    *r0 = (s0 + s1) + (s2 + s3);
    *r1 = (t0 + t1) + (t2 + t3);
}

// Forward substitution of the first i entries of rows x0 and x1 against the finished rows of L.
void SolveTwoRows(const double* a, ptrdiff_t stride, double* x0, double* x1, int i) {
    // k must ascend: entry k needs the entries before it already reduced. No division follows
    // because the diagonal of L is 1, and the rows then hold L times D, not yet L.
    for (int k = 0; k < i; ++k) {
        double s0, s1;
        Dot4Twice(a + k * stride, x0, x1, k, &s0, &s1);
        x0[k] -= s0;
        x1[k] -= s1;
    }
}

void SolveOneRow(const double* a, ptrdiff_t stride, double* x, int i) {
    for (int k = 0; k < i; ++k) x[k] -= Dot4(a + k * stride, x, k);
}

// Rows i and i + 1 of the factor, the rows above finished.
bool FactorTwoRows(double* a, double* d, ptrdiff_t stride, int i) {
    double* x0 = a + i * stride;
    double* x1 = x0 + stride;
    SolveTwoRows(a, stride, x0, x1, i);
    double s00 = 0, s10 = 0, s11 = 0;
    for (int k = 0; k < i; ++k) {
        // The undivided values are kept because each sum needs both forms: l0 * z0 is l0 squared
        // times D. As d holds reciprocals, multiplying by d[k] divides by D.
        double z0 = x0[k], z1 = x1[k];
        double l0 = z0 * d[k], l1 = z1 * d[k];
        s00 += l0 * z0;
        s10 += l0 * z1;
        s11 += l1 * z1;
        x0[k] = l0;
        x1[k] = l1;
    }
    // The diagonal of A is read here and never written, so the pivot survives only as its
    // reciprocal in d.
    double p0 = x0[i] - s00;
    if (p0 == 0) return false;
    d[i] = 1 / p0;
    double q = x1[i] - s10;
    // The second pivot also loses the share of the first row of the pair, which the sums over k <
    // i leave out. For A = (4, 2; 2, 3): p0 = 4, q = 2, p1 = 3 - 0.25 * 4 = 2, and the stored
    // factor entry is 0.5.
    double p1 = x1[i + 1] - s11 - d[i] * q * q;
    if (p1 == 0) return false;
    d[i + 1] = 1 / p1;
    x1[i] = q * d[i];
    return true;
}

// Takes the single row left over when n is odd, with the same steps as the first row of a pair.
bool FactorLastRow(double* a, double* d, ptrdiff_t stride, int i) {
    double* x = a + i * stride;
    SolveOneRow(a, stride, x, i);
    double s = 0;
    for (int k = 0; k < i; ++k) {
        double l = x[k] * d[k];
        s += l * x[k];
        x[k] = l;
    }
    double p = x[i] - s;
    if (p == 0) return false;
    d[i] = 1 / p;
    return true;
}

// The stride is not tested, since a single row never uses it.
bool IsRowVector(const MatrixView& v, int n) {
    return v.data && v.rows == 1 && v.cols == n;
}
bool IsSquare(const MatrixView& m) {
    return m.data && m.rows >= 1 && m.rows == m.cols;
}

}  // namespace

bool MatrixMultiply(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC) {
    return Multiply(c, Operand(a, false), Operand(b, false), transposedC);
}

bool MatrixMultiplyABt(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC) {
    return Multiply(c, Operand(a, false), Operand(b, true), transposedC);
}

// Equals (B A)^T, so the inner dimension is A.rows, which must match B.cols.
bool MatrixMultiplyAtBt(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC) {
    return Multiply(c, Operand(a, true), Operand(b, true), transposedC);
}

bool LdlFactor(double* a, double* d, int n, int rowStride) {
    if (!ValidSystem(a, d, n, rowStride)) return false;
    int i = 0;
    // Pairs must go downwards, as each reads the finished factor rows above it. n = 5 takes rows
    // 0-1 and 2-3 here and leaves row 4 for FactorLastRow.
    for (; i + 1 < n; i += 2)
        if (!FactorTwoRows(a, d, rowStride, i)) return false;
    return i == n || FactorLastRow(a, d, rowStride, i);
}

// The views are const, but the matrix and d are overwritten through their data pointers.
bool LdlFactorView(const MatrixView& a, const MatrixView& d) {
    if (!IsSquare(a) || !IsRowVector(d, a.rows)) return false;
    return LdlFactor(a.data, d.data, a.rows, a.stride);
}

bool LSolve(const double* l, double* b, int n, int rowStride) {
    if (!ValidSystem(l, b, n, rowStride)) return false;
    // Entry 0 is already final because of the unit diagonal. Widening i before the multiplication
    // keeps the row offset from overflowing int.
    for (int i = 1; i < n; ++i) b[i] -= Dot4(l + ptrdiff_t(i) * rowStride, b, i);
    return true;
}

// Works from the last entry up, which is final from the start. With L entry (1, 0) = 0.5 and b =
// (4, 3), x1 = 3 and x0 = 4 - 0.5 * 3 = 2.5.
bool LTSolve(const double* l, double* b, int n, int rowStride) {
    if (!ValidSystem(l, b, n, rowStride)) return false;
    // Once x_k is final, row k of L takes its share off every earlier entry: rows are read contiguously.
    for (int k = n - 1; k > 0; --k) {
        const double* row = l + ptrdiff_t(k) * rowStride;
        double x = b[k];
        for (int i = 0; i < k; ++i) b[i] -= row[i] * x;
    }
    return true;
}

// The three steps undo L, D and L^T in that order. For A = (4, 2; 2, 3) and b = (8, 8): forward
// gives (8, 4), scaling by d = (0.25, 0.5) gives (2, 2), and backward gives x = (1, 2).
bool LdlSolve(const double* l, const double* d, double* b, int n, int rowStride) {
    if (!d || !ValidSystem(l, b, n, rowStride)) return false;
    if (!LSolve(l, b, n, rowStride)) return false;
    for (int i = 0; i < n; ++i) b[i] *= d[i];
    return LTSolve(l, b, n, rowStride);
}

bool LdlSolveView(const MatrixView& l, const MatrixView& d, const MatrixView& b) {
    if (!IsSquare(l) || !IsRowVector(d, l.rows) || !IsRowVector(b, l.rows)) return false;
    return LdlSolve(l.data, d.data, b.data, l.rows, l.stride);
}

void ZeroDoubles(double* p, int n) {
    if (!p) return;
    for (int i = 0; i < n; ++i) p[i] = 0;
}

double DotProduct(const double* a, const double* b, int n) {
    if (!a || !b || n <= 0) return 0;
    return Dot4(a, b, n);
}
