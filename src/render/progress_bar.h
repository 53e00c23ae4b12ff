#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The progress line of a long render: one line on standard error, redrawn in place, shown only on a
// terminal and only once the work has taken more than a second, erased when it is done. The
// decisions are plain; the clock and the output are handed in.
class ProgressBar {
public:
    using Write = std::function<void(std::string_view)>;
    using Seconds = std::function<double()>;  // A steady clock.

    ProgressBar(std::int64_t totalUnits, bool onTerminal, Write write, Seconds now);

    // Counts units more as done, working on what label names.
    void advance(std::int64_t units, std::string_view label);
    // Erases the line if it was shown.
    void finish();

private:
    std::int64_t total;
    std::int64_t done = 0;
    bool shown = false;
    bool enabled;
    Write writeOut;
    Seconds seconds;
    double started;
    double lastDrawn = 0;
    std::size_t drawnLength = 0;
};

inline constexpr double kProgressDelaySeconds = 1.0;
inline constexpr double kProgressRedrawSeconds = 0.1;

// The line for a fraction done after elapsed seconds: "label [#####-----]  50%  3 s left".
std::string progressLine(std::string_view label, double fraction, double elapsedSeconds);
