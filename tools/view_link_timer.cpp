// Times the tree-link viewer's rendering as the page's WebAssembly runs it, but natively: viewLink
// of a link's fragment at 640 x 480 in each palette, RUNS times each, printing the median time in
// milliseconds. The browser test sets the page's time against it.
//   zorvane-view-timer FRAGMENT RUNS

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "viewer/tree_view.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorvane-view-timer FRAGMENT RUNS\n");
        return 2;
    }
    const int runs = std::atoi(argv[2]);
    if (runs < 1) return 2;
    std::vector<double> milliseconds;
    for (const PaletteChoice palette : {PaletteChoice::grey, PaletteChoice::bands, PaletteChoice::cube}) {
        for (int run = 0; run < runs; ++run) {
            const auto started = std::chrono::steady_clock::now();
            const TreeView view = viewLink(argv[1], palette, 640, 480);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
            if (!view.error.empty()) {
                std::fprintf(stderr, "zorvane-view-timer: %s\n", view.error.c_str());
                return 2;
            }
        }
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + milliseconds.size() / 2, milliseconds.end());
    std::printf("%.3f\n", milliseconds[milliseconds.size() / 2]);
    return 0;
}
