// KeyTime: keys and fractions of times, the zero step, and saturation of times beyond the key range.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "simulation/KeyTime.h"

namespace {

struct KeyCase {
    double t, step;
    int key;
    double fraction;
};
std::ostream& operator<<(std::ostream& out, const KeyCase& c) {
    return out << "t " << c.t << ", step " << c.step;
}
class TimeToKeyCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TimeToKeyCases, TruncatesTowardsZeroWithANanosecondFraction) {
    auto [t, step, key, fraction] = GetParam();
    double f = -1;
    EXPECT_EQ(TimeToKey(t, step, &f), key);
    EXPECT_NEAR(f, fraction, 1e-15);
    EXPECT_EQ(TimeToKey(t, step), key);
}
constexpr double kInf = std::numeric_limits<double>::infinity();
INSTANTIATE_TEST_SUITE_P(Times, TimeToKeyCases,
                         ::testing::Values(KeyCase{0.01, 0.005, 2, 0}, KeyCase{0.0123, 0.005, 2, 0.46},
                                           KeyCase{-0.0071, 0.005, -1, -0.419999999}, KeyCase{0, 0.005, 0, 0},
                                           KeyCase{-1e-13, 0.005, 0, 0}, KeyCase{3.7, 0, 0, 0},
                                           KeyCase{1e300, 0.005, INT_MAX, 0},
                                           KeyCase{-1e300, 0.005, INT_MIN, 0},
                                           KeyCase{kInf, 0.005, INT_MAX, 0},
                                           KeyCase{-kInf, 0.005, INT_MIN, 0},
                                           KeyCase{std::numeric_limits<double>::quiet_NaN(), 0.005, 0, 0},
                                           KeyCase{1.0, std::numeric_limits<double>::quiet_NaN(), 0, 0},
                                           KeyCase{10737418.24, 0.005, INT_MAX, 0}));

TEST(KeyToTime, IsKeyPlusFractionTimesTheStep) {
    EXPECT_DOUBLE_EQ(KeyToTime(2, 0.46, 0.005), 0.0123);
    EXPECT_DOUBLE_EQ(KeyToTime(-6001, 0, 0.005), -30.005);
    EXPECT_EQ(KeyToTime(7, 0.5, 0), 0);
}

// From time 0 on, every key's own time maps back to that key with fraction 0. Before time 0 the
// truncation runs towards zero, so the fraction is negative; key plus fraction still gives the time back.
TEST(TimeToKey, RoundTripsEveryKeyTime) {
    const double step = 0.005;
    for (int k = -6001; k <= 1201; ++k) {
        double t = KeyToTime(k, 0, step), f = -1;
        int key = TimeToKey(t, step, &f);
        if (k >= 0) {
            ASSERT_EQ(key, k);
            ASSERT_LT(f, 1e-6);
        }
        ASSERT_NEAR(KeyToTime(key, f, step), t, 1e-11) << "key " << k;
    }
}

}  // namespace
