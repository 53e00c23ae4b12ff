#pragma once

#include <cstdint>

// The current X (index 0) and Y (index 1) that Variable nodes read. Whoever evaluates a tree sets
// both first; drawing leaves them at the last pixel drawn.
extern std::int32_t varValues[2];
