// Dense linear algebra of the contact and joint solver: matrix products, the LDL^T factorisation of a
// symmetric matrix with its solves, dot products. None of these allocates.
#pragma once

#include "geometry/Matrix3.h"
#include "geometry/MatrixView.h"
#include "geometry/Vector3.h"

// C = A B, C = A B^T and C = A^T B^T. The result has C.rows x C.cols elements, or C.cols x C.rows stored
// transposed (element (i, k) at C.data[i + k C.stride]) when transposedC is set. The shapes must agree
// and the result have at least one row; otherwise, or for a null buffer, C is not written and the result
// is false. C must not share storage with A or B.
bool MatrixMultiply(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC);
bool MatrixMultiplyABt(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC);
bool MatrixMultiplyAtBt(const MatrixView& c, const MatrixView& a, const MatrixView& b, bool transposedC);

// Factors the symmetric n x n matrix A = L D L^T in place, reading only its lower triangle: the strict
// lower triangle receives L (unit diagonal, not stored), d the reciprocals 1 / D_ii; the diagonal and the
// upper triangle stay. Negative pivots are accepted (indefinite matrices factor), an exactly zero pivot
// fails. False also for a null buffer, n < 1 or rowStride < n; A and d are then partly overwritten.
bool LdlFactor(double* a, double* d, int n, int rowStride);
// LdlFactor on views: A n x n, d 1 x n.
bool LdlFactorView(const MatrixView& a, const MatrixView& d);

// Solves L x = b (or L^T x = b) in place for the unit lower triangular L in the strict lower triangle.
bool LSolve(const double* l, double* b, int n, int rowStride);
bool LTSolve(const double* l, double* b, int n, int rowStride);
// Solves L D L^T x = b in place with the factor and d from LdlFactor.
bool LdlSolve(const double* l, const double* d, double* b, int n, int rowStride);
// LdlSolve on views: L n x n, d and b 1 x n.
bool LdlSolveView(const MatrixView& l, const MatrixView& d, const MatrixView& b);

// Sets n doubles to 0; nothing for n <= 0 or a null pointer.
void ZeroDoubles(double* p, int n);
// The sum of a_i b_i over n values; 0 for n <= 0 or a null pointer.
double DotProduct(const double* a, const double* b, int n);
