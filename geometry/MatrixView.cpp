// MatrixView: ownership of its buffer and the elementwise operations.
#include "geometry/MatrixView.h"

#include <cstdint>
#include <cstring>

#include "geometry/ArrayStorage.h"

namespace {

// Arithmetic goes through one shape-checked loop, and the rest decides who frees the buffer. The
// owned flag settles that: Allocate sets it, a move passes it on, and Free, called by the
// destructor, Allocate and both assignments, acts only when it is set. Rows are addressed through
// stride, so elements between cols and stride stay untouched by arithmetic and filling.
bool SameShape(const MatrixView& a, const MatrixView& b) {
    return a.rows == b.rows && a.cols == b.cols;
}

template <class Op>
bool Combine(MatrixView& self, const MatrixView& other, Op op) {
    if (!self.data || !other.data || !SameShape(self, other)) return false;
    for (int i = 0; i < self.rows; ++i) {
        // The offset is taken in 64 bits because 50000 rows with stride 50000 already reach past
        // the int range.
        double* row = self.data + int64_t(i) * self.stride;
        const double* from = other.data + int64_t(i) * other.stride;
        for (int j = 0; j < self.cols; ++j) row[j] = op(row[j], from[j]);
    }
    return true;
}

}  // namespace

MatrixView::MatrixView(MatrixView&& other) noexcept
    : data(other.data), rows(other.rows), cols(other.cols), stride(other.stride), owned(other.owned) {
    other.owned = false;
}

MatrixView& MatrixView::operator=(const MatrixView& other) {
    if (this == &other) return *this;
    // Borrowing a view of our own buffer must not free it.
    if (other.data != data) {
        // Free clears the owned flag, so the view only borrows the new buffer. With the same
        // buffer the flag is left alone, and an owner stays the owner while it takes the other
        // shape.
        Free();
        data = other.data;
    }
    rows = other.rows;
    cols = other.cols;
    stride = other.stride;
    return *this;
}

MatrixView& MatrixView::operator=(MatrixView&& other) noexcept {
    if (this == &other) return *this;
    if (other.data != data) Free();
    // Must be worked out before data is overwritten. An owner that is assigned a borrowing view of
    // its own buffer keeps the duty to free it.
    bool takes = other.owned || (owned && other.data == data);
    data = other.data;
    rows = other.rows;
    cols = other.cols;
    stride = other.stride;
    owned = takes;
    other.owned = false;
    return *this;
}

bool MatrixView::Allocate(int rows_, int cols_, int stride_) {
    Free();
    if (stride_ <= 0) stride_ = cols_;
    if (rows_ < 0 || cols_ < 0 || stride_ < cols_) return false;
    int64_t count = int64_t(rows_) * stride_;
    if (uint64_t(count) > SIZE_MAX / sizeof(double)) return false;
    size_t bytes = size_t(count) * sizeof(double);
    // A matrix with no elements still gets room for one double, so success gives a non-null
    // buffer.
    double* buffer = static_cast<double*>(ArrayStorage::Allocate(bytes ? bytes : sizeof(double)));
    if (!buffer) return false;
    std::memset(buffer, 0, bytes);
    data = buffer;
    rows = rows_;
    cols = cols_;
    stride = stride_;
    owned = true;
    return true;
}

void MatrixView::Free() {
    if (!owned) return;
    ArrayStorage::Free(data);
    data = nullptr;
    rows = cols = stride = 0;
    owned = false;
}

bool MatrixView::Add(const MatrixView& other) {
    return Combine(*this, other, [](double a, double b) { return a + b; });
}

bool MatrixView::Subtract(const MatrixView& other) {
    return Combine(*this, other, [](double a, double b) { return a - b; });
}

void MatrixView::Zero() {
    Fill(0);
}

void MatrixView::Fill(double value) {
    if (!data) return;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) data[int64_t(i) * stride + j] = value;
}

bool MatrixView::SetBlock3(int row, int column, const Matrix3& m) {
    // Comparing with rows - 3 avoids the overflow of row + 3; with 2 rows the limit is -1, which
    // rejects every row.
    if (!data || row < 0 || column < 0 || row > rows - 3 || column > cols - 3) return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) At(row + r, column + c) = m[3 * r + c];
    return true;
}

double MatrixView::Min() const {
    if (!data || rows < 1 || cols < 1) return 0;
    double smallest = data[0];
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            if (data[int64_t(i) * stride + j] < smallest) smallest = data[int64_t(i) * stride + j];
    return smallest;
}
