#include "platform/present_gate.h"

bool PresentGate::due(const Request& request) {
    const std::int64_t now = clock.milliseconds();
    const bool atOnce = request.urgent || request.resized;
    if (!atOnce && (request.busy || now - lastMs < kIntervalMs)) return false;
    if (!request.resized && request.shown == last) return false;
    last = request.shown;
    lastMs = now;
    return true;
}
