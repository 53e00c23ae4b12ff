#pragma once

#include <string>
#include <vector>

class Console;

// A place where an operation that builds or changes a tree made no node: the one console line that
// reports it, without its line end. The operations hand their faults back; whoever called them
// prints them.
struct BuildFault {
    std::string text;
    bool operator==(const BuildFault&) const = default;
};
using BuildFaults = std::vector<BuildFault>;

// Each fault on a line of its own, in the order in which they arose.
void printFaults(Console& console, const BuildFaults& faults);
