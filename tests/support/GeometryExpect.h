// GeometryExpect: componentwise comparisons of the geometry value types for tests and their messages.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <sstream>
#include <string>

#include "geometry/Quaternion.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "support/TestConstants.h"

// The components in their stored order (a quaternion's x, y, z, w).
inline std::array<double, 2> Components(const Vector2& v) {
    return {v.x, v.y};
}
inline std::array<double, 3> Components(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline std::array<double, 4> Components(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}
inline std::array<double, 4> Components(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// "(x, y, ...)" with every digit a double holds, for assertion messages.
template <class V>
std::string Str(const V& v) {
    std::ostringstream out;
    out.precision(17);
    const char* separator = "(";
    for (double c : Components(v)) {
        out << separator << c;
        separator = ", ";
    }
    out << ")";
    return out.str();
}

// Each component within the tolerance; a failure names `what`, the component and both values.
template <class V>
void ExpectVectorNear(const V& actual, const V& expected, double tolerance, const std::string& what = "") {
    auto a = Components(actual), e = Components(expected);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], e[i], tolerance) << what << " component " << i << ": " << Str(actual) << " vs "
                                           << Str(expected);
}

// q and -q are the same rotation.
inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, double tolerance,
                               const std::string& what = "") {
    Quaternion e = Quaternion::Dot(actual, expected) < 0
                       ? Quaternion(-expected.x, -expected.y, -expected.z, -expected.w)
                       : expected;
    ExpectVectorNear(actual, e, tolerance, what);
}
