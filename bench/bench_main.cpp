// Runs every benchmark, then measures and prints the ratios that the README quotes (ratios.cpp).

#include <benchmark/benchmark.h>

#include <cstdio>

#include "ratios.h"
#include "session_figures.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\033[0m\n");  // The console reporter may leave a colour open.
    printRatios();
    printSessionFigures();
    return 0;
}
