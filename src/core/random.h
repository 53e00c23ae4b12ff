#pragma once

#include <cstdint>

// The one random source of the program. Every random choice is one draw, taken in a fixed order, so
// the same seed and the same commands always give the same trees.

// Sets the state. Before the first seeding the state is 1.
void seedRandom(std::uint32_t seed);

// Advances the state (state * 1103515245 + 12345, modulo 2^32) and returns bits 16 to 30 of it: a
// draw from 0 to 32767, never negative.
std::int32_t nextRandom();
