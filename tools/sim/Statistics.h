#pragma once
// Summary statistics for many simulated battles: the win rate with its
// Wilson score interval, and the mean, median and 90th percentile of a
// sample (turns per battle).

#include <vector>

namespace sim {

struct Interval {
    double low = 0.0;
    double high = 1.0;
};

// Wilson score interval of `successes` out of `trials` at the normal quantile
// `z` (1.96: 95 %). It stays inside [0, 1] and is sound near 0 and 1, where
// the plain normal interval collapses. No trials: the whole range.
Interval WilsonInterval(int successes, int trials, double z = 1.96);

struct SampleSummary {
    double mean = 0.0;
    double median = 0.0;
    double p90 = 0.0;
    int count = 0;
};

// Mean; median (the mean of the two middle values for an even count); 90th
// percentile by the nearest rank (the smallest value with at least 90 % of
// the sample at or below it). An empty sample gives zeros.
SampleSummary Summarise(std::vector<double> values);

}  // namespace sim
