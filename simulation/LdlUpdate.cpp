// LdlUpdate: index exchanges and incremental updates of lower-triangle LDL^T factors.
#include "simulation/LdlUpdate.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "geometry/LinearAlgebra.h"

namespace {

// Element (u, v) of a symmetric matrix of which only the lower triangle is kept.
double LowerAt(const double* const* rows, int u, int v) {
    return u >= v ? rows[u][v] : rows[v][u];
}

}  // namespace

void SwapRowsAndColumns(double** rows, int n, int i1, int i2, bool rowPointersOnly) {
    if (i1 == i2) return;
    if (i1 > i2) std::swap(i1, i2);
    if (rowPointersOnly) {
        std::swap(rows[i1], rows[i2]);
    } else {
        double* a = rows[i1];
        double* c = rows[i2];
        for (int k = 0; k < n; ++k) std::swap(a[k], c[k]);
    }
    // Row i1 now holds the old row i2 and row i2 the old row i1; both are right below column i1.
    double* low = rows[i1];
    double* high = rows[i2];
    double oldDiagonal1 = high[i1];  // old A(i1, i1)
    double crossing = low[i1];       // A(i2, i1), which stays between the two indices
    for (int k = i1 + 1; k < i2; ++k) {
        double fromColumn = rows[k][i1];  // old A(k, i1) becomes A(i2, k)
        rows[k][i1] = low[k];             // old A(i2, k) becomes A(k, i1)
        high[k] = fromColumn;
    }
    low[i1] = low[i2];
    high[i1] = crossing;
    high[i2] = oldDiagonal1;
    for (int k = i2 + 1; k < n; ++k) std::swap(rows[k][i1], rows[k][i2]);
}

void RemoveRowAndColumn(double* l, int n, int stride, int r) {
    for (int i = r + 1; i < n; ++i) {
        double* from = l + ptrdiff_t(i) * stride;
        double* to = from - stride;
        if (r > 0) std::memmove(to, from, sizeof(double) * size_t(r));
        if (i - 1 > r) std::memmove(to + r, from + r + 1, sizeof(double) * size_t(i - 1 - r));
    }
}

bool LdlRankUpdateTopLeft(double* l, double* d, const double* a, int n, int stride, double* scratch) {
    if (n < 2) return true;
    double* w1 = scratch;
    double* w2 = scratch + n;
    const double half = std::sqrt(0.5);
    for (int j = 1; j < n; ++j) w1[j] = w2[j] = a[j] * half;
    const double w11 = (0.5 * a[0] + 1) * half;
    const double w21 = (0.5 * a[0] - 1) * half;
    double alpha1 = 1, alpha2 = 1;

    // Column 0: its entries are dropped by the caller, but they fold into the two update vectors.
    double dee = d[0];
    double alpha = alpha1 + w11 * w11 * dee;
    if (alpha == 0) return false;
    dee /= alpha;
    const double gamma = w11 * dee;
    dee *= alpha1;
    alpha1 = alpha;
    alpha = alpha2 - w21 * w21 * dee;
    if (alpha == 0) return false;
    alpha2 = alpha;
    const double k1 = 1 - w21 * gamma;
    const double k2 = w21 * gamma * w11 - w21;
    for (int p = 1; p < n; ++p) {
        const double ell = l[ptrdiff_t(p) * stride];
        const double old = w1[p];
        w1[p] = old - w11 * ell;
        w2[p] = k1 * old + k2 * ell;
    }

    for (int j = 1; j < n; ++j) {
        const double c1 = w1[j], c2 = w2[j];
        dee = d[j];
        alpha = alpha1 + c1 * c1 * dee;
        if (alpha == 0) return false;
        dee /= alpha;
        const double gamma1 = c1 * dee;
        dee *= alpha1;
        alpha1 = alpha;
        alpha = alpha2 - c2 * c2 * dee;
        if (alpha == 0) return false;
        dee /= alpha;
        const double gamma2 = c2 * dee;
        d[j] = dee * alpha2;
        alpha2 = alpha;
        double* column = l + j;
        for (int p = j + 1; p < n; ++p) {
            double& entry = column[ptrdiff_t(p) * stride];
            double ell = entry;
            w1[p] -= c1 * ell;
            ell += gamma1 * w1[p];
            w2[p] -= c2 * ell;
            ell -= gamma2 * w2[p];
            entry = ell;
        }
    }
    return true;
}

bool LdlRemoveIndex(double* const* rows, const int* clamped, double* l, double* d, int size, int r,
                    int stride, double* scratch) {
    if (r < 0 || r >= size) return false;
    if (r < size - 1) {
        // a = e0 - (first column of the Schur complement of the trailing block from r): adding it turns
        // that block's first row and column into e0, which decouples index r from the rest.
        double* t = scratch;
        double* a = scratch + r;
        double* update = scratch + size;
        const int tail = size - r;
        const int pivotRow = clamped[r];
        for (int j = 0; j < r; ++j) {
            if (d[j] == 0) return false;
            t[j] = l[ptrdiff_t(r) * stride + j] / d[j];
        }
        for (int j = 0; j < tail; ++j) {
            double folded = r > 0 ? DotProduct(l + ptrdiff_t(r + j) * stride, t, r) : 0;
            a[j] = folded - LowerAt(rows, clamped[r + j], pivotRow);
        }
        a[0] += 1;
        if (!LdlRankUpdateTopLeft(l + ptrdiff_t(r) * stride + r, d + r, a, tail, stride, update))
            return false;
    }
    RemoveRowAndColumn(l, size, stride, r);
    for (int j = r; j + 1 < size; ++j) d[j] = d[j + 1];
    return true;
}
