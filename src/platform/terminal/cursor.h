#pragma once

#include <string>

// Appends the control sequence that puts the terminal's cursor at a cell, counted from 0.
void appendCursorMove(std::string& out, int row, int column);
