#pragma once

#include <memory>

// The automatic loop of A without a display, as the program runs it with keys from a pipe or a
// terminal: every key test of the drawing goes through the keyboard to a pipe key source. Nothing is
// ever written into the pipe, so the loop runs on.
class ALoop {
public:
    // pollIntervalMs as for StdinReader; 0 polls at every key test, as the keyboard did before.
    explicit ALoop(int pollIntervalMs);
    ~ALoop();
    ALoop(const ALoop&) = delete;
    ALoop& operator=(const ALoop&) = delete;

    // From the nine 61-node trees and a fixed seed, so that every run does the same work: count
    // cycles of breeding from the selected tree, drawing the grid and picking the next parent.
    void run(int count);

private:
    struct Machine;
    std::unique_ptr<Machine> machine;
};
