// GeometryExpect: componentwise comparisons of the geometry value types for tests.
#pragma once

#include <gtest/gtest.h>

#include <limits>

#include "geometry/Vector3.h"

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline void ExpectVectorNear(const Vector3& actual, const Vector3& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
