#pragma once

#include <string>

// What else the machine did while a measurement ran, for the lines whose figures depend on it (a
// speedup over threads needs idle cores): the load average over the last minute when it started
// and when it ended, and how many cores were idle on average in between, from the kernel's counts
// of idle time (/proc/stat). Where those cannot be read, it says so.
class MachineLoad {
public:
    MachineLoad();  // Starts watching.
    // E.g. "load 2.3 to 3.1, 11.8 of 15 cores idle", from the start to now.
    std::string describe() const;

private:
    struct CpuTimes {
        double idle = 0, total = 0;  // In clock ticks since boot, over every core.
        int cores = 0;
        bool read = false;
    };
    static CpuTimes cpuTimes();
    static double loadAverage();

    double loadAtStart;
    CpuTimes atStart;
};
