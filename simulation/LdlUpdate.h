// LdlUpdate: index exchanges and incremental updates of LDL^T factors of symmetric matrices stored as a
// lower triangle, as the boxed LCP solver needs them when indices move between its sets.
#pragma once

// Exchanges indices i1 and i2 of the symmetric n x n matrix whose lower triangle is reached through the
// row pointers `rows` (element (u, v), v <= u, at rows[u][v]; every row holds at least n elements). The
// rows themselves are exchanged by pointer, or by copying their first n elements when rowPointersOnly is
// false; the elements between the two indices are transposed across and the columns below exchanged.
// Nothing when i1 = i2.
void SwapRowsAndColumns(double** rows, int n, int i1, int i2, bool rowPointersOnly);

// Closes the gap of row and column r in the n x n lower triangle `l` (row stride `stride`): the rows below
// r move up by one and lose their element r.
void RemoveRowAndColumn(double* l, int n, int stride, int r);

// The symmetric rank-two update of the n x n factor L D L^T (L unit lower triangular in `l`, d holding the
// reciprocals 1 / D_ii) that adds the vector a to the first row and the first column of the factored
// matrix (a[0] once to the diagonal element). Row and column 0 of the result are not formed: the caller
// removes them. `scratch` holds 2 n doubles. False when an intermediate divisor comes out exactly 0; the
// factor is then partly overwritten. Nothing, and true, for n < 2.
bool LdlRankUpdateTopLeft(double* l, double* d, const double* a, int n, int stride, double* scratch);

// Removes factor index r from the factor L D L^T of A(C, C), where clamped[j] is the row of A (reached
// through `rows`, lower triangle only) of factor index j and `size` is the factor's order: the factor
// becomes that of A(C, C) without that index. L and d keep their layout (rows of `stride`, d[j] = 1 / D_jj);
// `clamped` is not changed. `scratch` holds 3 size doubles. False when a divisor is exactly 0.
bool LdlRemoveIndex(double* const* rows, const int* clamped, double* l, double* d, int size, int r,
                    int stride, double* scratch);
