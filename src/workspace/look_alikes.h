#pragma once

#include <cstdint>

struct Workspace;

// How many of the trees around slot 5 (slots 1 to 4 and 6 to 9) show the same picture as slot 5 in
// a cell of the grid, pixel for pixel: what a person sees of a breeding. Each picture is computed
// off-screen at the cell's size; neither video memory nor the random source is touched.
std::int32_t lookAlikesOfTheCentre(const Workspace& workspace);
