#include "platform/present_gate.h"

#include <algorithm>

bool PresentGate::due(const Request& request) {
    const std::int64_t now = clock.milliseconds();
    const bool atOnce = request.urgent || request.resized;
    const std::int64_t interval = std::max(kIntervalMs, kCostFactor * lastCostMs);
    if (!atOnce && (request.busy || now - lastMs < interval)) return false;
    if (!request.resized && request.shown == last) return false;
    last = request.shown;
    lastMs = now;
    return true;
}
