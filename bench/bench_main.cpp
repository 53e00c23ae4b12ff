// Runs every benchmark, then prints the ratios that the README quotes, one per line, e.g.
// "speedup full-frame-61: 72.4".

#include <benchmark/benchmark.h>

#include <iomanip>
#include <iostream>
#include <map>
#include <string>

namespace {

// Keeps the time per iteration of every benchmark run, by name, as the console shows them.
class RecordingReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

void printRatio(const RecordingReporter& reporter, const char* label, const std::string& over, const std::string& under) {
    const auto a = reporter.seconds.find(over);
    const auto b = reporter.seconds.find(under);
    if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) return;
    std::cout << label << ": " << std::fixed << std::setprecision(1) << a->second / b->second << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout << "\033[0m\n";  // The console reporter may leave a colour open.
    printRatio(reporter, "speedup full-frame-61", "evaluate/full-frame/set:0", "compiled/full-frame/set:0");
    printRatio(reporter, "speedup grid-61", "evaluate/grid/set:0", "compiled/grid/set:0");
    printRatio(reporter, "speedup full-frame-mutated", "evaluate/full-frame/set:1", "compiled/full-frame/set:1");
    printRatio(reporter, "draw-path-overhead grid-61", "draw-path/grid/set:0", "compiled/grid/set:0");
    return 0;
}
