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

    // One cycle: breed from the selected tree, draw the grid, pick the next parent.
    void generation();

private:
    struct Machine;
    std::unique_ptr<Machine> machine;
};
