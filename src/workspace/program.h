#pragma once

struct Platform;
struct Workspace;

// Greets the user, waits for a key, seeds the random source from the clock and grows nine trees.
void startUp(Workspace& workspace);
// One key per pass, dispatched by the current mode, until Q; the text menu heads every text pass.
void runCommandLoop(Workspace& workspace);
// Destroys the trees, sets text mode and says goodbye.
void shutDown(Workspace& workspace);

// The whole run on these services; returns the exit status, 1.
int runProgram(const Platform& services);
