#pragma once

// The size of a long session's journal, raw and deflated as a link carries it, and how fast a
// journal replays headless.
void printSessionFigures();
