#pragma once

#include <string>
#include <vector>

// The rows at the bottom of the terminal that the status line takes, and the bytes that keep them.
// In text mode the console scrolls above them in a scroll region (DECSTBM), so that its text never
// runs over the line; every change saves and restores the cursor, so the console goes on where it was.

// How many rows the status line takes in text mode on a terminal of `rows`: two where the console
// keeps kMinConsoleRows above them, one where it keeps at least two, else none.
int textStatusRows(int rows);
inline constexpr int kMinConsoleRows = 14;

// Bytes that make room for statusRows rows below the cursor (the screen scrolls up where the cursor
// is among them) and keep the console in the rows above.
std::string keepStatusRows(int rows, int statusRows);

// Bytes that give the whole screen back to the console, the status rows blanked.
std::string giveStatusRowsBack(int rows, int statusRows);

// Bytes that hand the scroll region back to the whole screen, as a full screen of pictures wants it.
std::string wholeScreenRegion();

// Bytes that draw the lines on the last statusRows rows of the screen, in reverse video across
// `columns`, the last line on the last row; a row without a line is blanked. A byte that is no
// printable ASCII is shown as '?', so that no text of the line acts as a command of the terminal.
// The cursor is left after them.
std::string statusRowsBytes(const std::vector<std::string>& lines, int rows, int columns, int statusRows);

// The bytes between a save and a restore of the cursor, which then is where it was.
std::string withCursorKept(const std::string& bytes);
