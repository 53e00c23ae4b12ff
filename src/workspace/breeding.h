#pragma once

struct Workspace;

// M: mutates the selected tree in place by the mutation type, or for type 0 breeds.
void mutateSelected(Workspace& workspace);

// Moves the selected tree to slot 5 and fills the other eight slots, in the order 1 2 3 4 6 7 8 9,
// with copies of it changed by one random mutation each. The tree slot 5 held before is destroyed.
void breedFromSelected(Workspace& workspace);

// A in graphics mode: breeds, draws the grid and picks the next parent at random, until a key is
// waiting when a cycle begins; that key is discarded and the display returns to text mode.
void autoEvolve(Workspace& workspace);
