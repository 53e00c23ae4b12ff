#include "render/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kBarWidth = 30;

std::string timeLeft(double seconds) {
    const auto whole = static_cast<long>(std::ceil(seconds));
    if (whole < 60) return std::to_string(whole) + " s left";
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s left";
}
}  // namespace

std::string progressLine(std::string_view label, double fraction, double elapsedSeconds) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    const int percent = static_cast<int>(fraction * 100);
    const std::string number = std::to_string(percent);
    std::string line(label);
    line.append(" [").append(static_cast<std::size_t>(filled), '#');
    line.append(static_cast<std::size_t>(kBarWidth - filled), '-').append("] ");
    line.append(4 - number.size(), ' ').append(number).append("%");
    if (fraction > 0) line.append("  ").append(timeLeft(elapsedSeconds * (1 - fraction) / fraction));
    return line;
}

ProgressBar::ProgressBar(std::int64_t totalUnits, bool onTerminal, Write write, Seconds now)
    : total(std::max<std::int64_t>(totalUnits, 1)),
      enabled(onTerminal),
      writeOut(std::move(write)),
      seconds(std::move(now)),
      started(enabled ? seconds() : 0) {}

void ProgressBar::advance(std::int64_t units, std::string_view label) {
    done += units;
    if (!enabled) return;
    const double now = seconds();
    const double elapsed = now - started;
    if (elapsed < kProgressDelaySeconds || (shown && now - lastDrawn < kProgressRedrawSeconds)) return;
    const std::string line = progressLine(label, static_cast<double>(done) / static_cast<double>(total), elapsed);
    const std::size_t erase = drawnLength > line.size() ? drawnLength - line.size() : 0;
    std::string redraw = "\r";
    redraw.append(line).append(erase, ' ');
    writeOut(redraw);
    drawnLength = line.size();
    lastDrawn = now;
    shown = true;
}

void ProgressBar::finish() {
    if (!shown) return;
    std::string blank(drawnLength + 2, ' ');
    blank.front() = '\r';
    blank.back() = '\r';
    writeOut(blank);
    shown = false;
}
