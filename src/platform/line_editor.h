#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"

// The most of one typed line that is kept: far more than the longest word and a pending rest need.
// The rest of a longer line is dropped, so that a line without end cannot fill the memory.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// Reads one typed line from key codes, echoing it: printable characters are added and shown,
// Backspace erases the last character, Enter ends the line; cursor and function keys (0 and a scan
// code) and other control keys are ignored, and so are characters beyond kMaxLineLength. nextKey gives -1 at the end of
// input, which ends the line, or gives nothing when no character was typed.
std::optional<std::string> readEditedLine(const std::function<int()>& nextKey, Console& echo);

// Reads one line of key codes as they are, up to a line feed, without echo: the typed line of input
// that no one types on (a pipe or a file); what follows its first kMaxLineLength bytes is dropped.
// Nothing at the end of input before any character.
std::optional<std::string> readRawLine(const std::function<int()>& nextKey);
