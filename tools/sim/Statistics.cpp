/*
 * Two independent, stateless calculations: an interval for a win rate, and a sorted summary of a
 * sample.
 */
#include "tools/sim/Statistics.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace sim {

Interval WilsonInterval(int successes, int trials, double z) {
    if (trials <= 0) {
        return {};
    }
    const double n = trials;
    const double p = successes / n;
    const double z2 = z * z;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half = z * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n)) / denominator;
    // 8 wins in 10 give a centre of 0.717 and a half width of 0.227, so about 0.490 to 0.943. The
    // clamps stop rounding from passing 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

SampleSummary Summarise(std::vector<double> values) {
    SampleSummary summary;
    if (values.empty()) {
        return summary;
    }
    // The sample was taken by value, so sorting leaves the caller's order alone.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    summary.count = static_cast<int>(n);
    summary.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
    summary.median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    // Nearest rank: ceil(0.9 n), counted from 1; integer arithmetic keeps
    // 0.9 × 10 from landing just above 9.
    const std::size_t rank = (9 * n + 9) / 10;
    // One value gives rank 1 and eleven give rank 10, so the index stays in range.
    summary.p90 = values[rank - 1];
    return summary;
}

}  // namespace sim
