#include "paired_ratio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

double secondsOf(const std::function<void()>& work, int runs) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

int runsPerSample(const std::function<void()>& work, double sampleSeconds) {
    work();  // Warms caches and the tables built on first use.
    const double once = secondsOf(work, 1);
    return std::max(1, static_cast<int>(std::ceil(sampleSeconds / std::max(once, 1e-9))));
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(at));
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

}  // namespace

PairedRatio measurePairedRatio(const std::function<void()>& over, const std::function<void()>& under, int pairs,
                               double sampleSeconds) {
    const int overRuns = runsPerSample(over, sampleSeconds);
    const int underRuns = runsPerSample(under, sampleSeconds);
    std::mt19937 order(12345);
    std::vector<double> ratios, overTimes, underTimes;
    for (int pair = 0; pair < pairs; ++pair) {
        double overTime = 0;
        double underTime = 0;
        if (order() % 2 == 0) {
            overTime = secondsOf(over, overRuns);
            underTime = secondsOf(under, underRuns);
        } else {
            underTime = secondsOf(under, underRuns);
            overTime = secondsOf(over, overRuns);
        }
        ratios.push_back(overTime / underTime);
        overTimes.push_back(overTime);
        underTimes.push_back(underTime);
    }
    return {quantile(ratios, 0.5),    quantile(ratios, 0.25),    quantile(ratios, 0.75),
            quantile(overTimes, 0.5), quantile(underTimes, 0.5), pairs};
}
