#pragma once

#include <cstdint>

class Keyboard;
class Tree;
struct VideoLayer;

// Draws tree into the rectangle from (x0, y0) included to (x1, y1) excluded: X and Y run over the
// pixels' positions relative to the rectangle's centre, and each pixel gets the low 8 bits of the
// tree's value, on video. After every row whose Y has bit 4 set keys is polled; a waiting key stops
// the drawing, is read, and the result is 1. Otherwise the result is 0 and no key is read.
// varValues is left at the last pixel drawn.
std::int32_t drawTree(const Tree& tree, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                      VideoLayer& video, Keyboard& keys);
