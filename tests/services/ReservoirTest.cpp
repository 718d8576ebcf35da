/*
 * Checks Reservoir's count, maximum and percentiles, first with fewer values than it can hold,
 * then with far more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "services/Reservoir.h"

TEST(Reservoir, ShortSeriesAreExact) {
    std::vector<double> v(100);
    std::iota(v.begin(), v.end(), 1.0);
    std::shuffle(v.begin(), v.end(), std::mt19937(4));
    Reservoir r(1000);
    EXPECT_EQ(r.Percentile(0.5), 0);
    for (double x : v) r.Add(x);
    EXPECT_EQ(r.count(), 100);
    // The results fit a rounded index of p * (n - 1): 0.5 * 99 = 49.5 gives index 50, which holds
    // 51.
    EXPECT_EQ(r.Percentile(0.5), 51);
    EXPECT_EQ(r.Percentile(0.99), 99);
    EXPECT_EQ(r.Percentile(1.0), 100);
    EXPECT_EQ(r.max(), 100);
}

TEST(Reservoir, LongSeriesStayBoundedAndKeepTheirShape) {
    Reservoir r(4096);
    for (int i = 0; i < 2'000'000; ++i) r.Add(i % 1000);
    r.Add(5000);  // one spike at the very end
    EXPECT_EQ(r.count(), 2'000'001);
    EXPECT_EQ(r.kept(), 4096u);
    // The maximum must be exact whether or not the spike is among the kept values.
    EXPECT_EQ(r.max(), 5000);
    EXPECT_NEAR(r.Percentile(0.5), 500, 40);
    EXPECT_NEAR(r.Percentile(0.99), 990, 15);
}
