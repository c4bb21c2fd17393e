// ExportGuard: the one guard around every exported function, so that nothing thrown inside the library
// reaches the host.
#pragma once

#include <exception>
#include <utility>

#include "geometry/Log.h"
#include "geometry/Vector3.h"

// The one log line of a failed export: what was thrown, when it says.
inline void LogExportFailure() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log(L"... an exported call failed: %s", e.what());
    } catch (...) {
        Log(L"... an exported call failed");
    }
}

// Runs the body and returns its result, or the neutral value when anything is thrown (logged).
template <class Result, class Body>
Result Guarded(Result neutral, Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        LogExportFailure();
        return neutral;
    }
}

// The form for exports that return nothing.
template <class Body>
void Guarded(Body&& body) noexcept {
    try {
        std::forward<Body>(body)();
    } catch (...) {
        LogExportFailure();
    }
}

// Writes the value through the out-pointer unless the host passed null.
template <class T, class V>
void SetIfNotNull(T* out, V&& value) {
    if (out) *out = std::forward<V>(value);
}

// The components of a vector through three out-pointers, each skipped when null.
inline void SetIfNotNull(double* x, double* y, double* z, const Vector3& v) {
    SetIfNotNull(x, v.x);
    SetIfNotNull(y, v.y);
    SetIfNotNull(z, v.z);
}
