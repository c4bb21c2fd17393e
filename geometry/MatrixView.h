// MatrixView: a dense matrix of doubles stored by rows with an explicit leading dimension, so that a
// solver can work on the leading part of a larger allocation.
#pragma once

#include <cstddef>

#include "geometry/Matrix3.h"

// Element (i, j) lies at data[i * stride + j]; a row vector of n values is a view of 1 row and n columns.
// A view either borrows its buffer or owns it (`owned`, set by Allocate) and then frees it when it is
// destroyed. Copying a view gives another borrowing view of the same buffer, never a second owner; moving
// passes the ownership on.
struct MatrixView {
    double* data = nullptr;
    int rows = 0;
    int cols = 0;
    int stride = 0;  // elements between the starts of two rows, at least cols
    bool owned = false;

    MatrixView() = default;
    MatrixView(double* data_, int rows_, int cols_, int stride_)
        : data(data_), rows(rows_), cols(cols_), stride(stride_) {}
    // A row-by-row view whose stride is its column count.
    MatrixView(double* data_, int rows_, int cols_) : MatrixView(data_, rows_, cols_, cols_) {}
    MatrixView(const MatrixView& other) : MatrixView(other.data, other.rows, other.cols, other.stride) {}
    MatrixView(MatrixView&& other) noexcept;
    MatrixView& operator=(const MatrixView& other);
    MatrixView& operator=(MatrixView&& other) noexcept;
    ~MatrixView() { Free(); }

    // Frees the current buffer when owned, then owns a new zero-filled one of rows x stride elements
    // (stride 0 or below means cols). False, and an empty view, when the shape is negative or the memory
    // cannot be had.
    bool Allocate(int rows, int cols, int stride = 0);
    // Frees `data` when the view owns it, leaving an empty view; a borrowing view stays as it is.
    void Free();

    double& At(int i, int j) { return data[ptrdiff_t(i) * stride + j]; }
    double At(int i, int j) const { return data[ptrdiff_t(i) * stride + j]; }

    // this += other (or -=) elementwise, each view addressed with its own stride. The shapes must be
    // equal; otherwise, or for a null buffer, nothing is written and the result is false.
    bool Add(const MatrixView& other);
    bool Subtract(const MatrixView& other);
    // Sets every element of the rows x cols block to 0 (or to the value).
    void Zero();
    void Fill(double value);
    // this[row + r][column + c] = m[3 r + c] for r, c in 0 .. 2. A block that does not lie wholly inside
    // the view is not written and gives false.
    bool SetBlock3(int row, int column, const Matrix3& m);
    // The smallest element; 0 for an empty view.
    double Min() const;
};
