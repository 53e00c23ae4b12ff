#pragma once

#include <functional>

// Two pieces of work timed alternately in one run, so that a noisy machine slows both sides alike:
// each pair times one sample of each side, in an order drawn at random, and the ratio of the pair
// is the time per run of `over` divided by that of `under`.
struct PairedRatio {
    double median, lowerQuartile, upperQuartile;  // Of the per-pair ratios.
    double overSeconds, underSeconds;             // Medians of the time per run of each side.
    int pairs;
};

// A sample repeats a side until it has run for at least sampleSeconds (measured once at the start).
PairedRatio measurePairedRatio(const std::function<void()>& over, const std::function<void()>& under, int pairs,
                               double sampleSeconds);
