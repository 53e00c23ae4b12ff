#include "machine_load.h"

#include <cstdio>
#include <cstring>

MachineLoad::MachineLoad() : loadAtStart(loadAverage()), atStart(cpuTimes()) {}

// The first line holds every core's ticks: user, nice, system, idle, iowait, irq, softirq, steal
// (guest time is counted in user already); one "cpuN" line follows for each core.
MachineLoad::CpuTimes MachineLoad::cpuTimes() {
    CpuTimes times;
    std::FILE* file = std::fopen("/proc/stat", "r");
    if (file == nullptr) return times;
    char line[512];
    while (std::fgets(line, sizeof line, file) != nullptr && std::strncmp(line, "cpu", 3) == 0) {
        if (line[3] != ' ') {
            ++times.cores;
            continue;
        }
        double ticks[8] = {};
        if (std::sscanf(line + 3, "%lf %lf %lf %lf %lf %lf %lf %lf", &ticks[0], &ticks[1], &ticks[2], &ticks[3],
                        &ticks[4], &ticks[5], &ticks[6], &ticks[7]) < 5)
            break;
        for (const double count : ticks) times.total += count;
        times.idle = ticks[3] + ticks[4];
        times.read = true;
    }
    std::fclose(file);
    return times;
}

double MachineLoad::loadAverage() {
    double load = -1;
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = -1;
        std::fclose(file);
    }
    return load;
}

std::string MachineLoad::describe() const {
    const double loadNow = loadAverage();
    const CpuTimes now = cpuTimes();
    char text[160];
    if (loadAtStart < 0 || loadNow < 0 || !atStart.read || !now.read || now.total <= atStart.total) {
        return "the machine's load could not be read";
    }
    const double idleShare = (now.idle - atStart.idle) / (now.total - atStart.total);
    std::snprintf(text, sizeof text, "load %.1f to %.1f, %.1f of %d cores idle", loadAtStart, loadNow,
                  idleShare * now.cores, now.cores);
    return text;
}
