#pragma once

// Measures the ratios that the README quotes, each side by side in this run, and prints one line
// per ratio, e.g. "speedup full-frame-61: 52.4", each followed by a line of detail that ends with
// the machine's load and idle cores while it was measured.
void printRatios();
