#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/key.h"

// The most of one typed line that is kept: far more than the longest word and a pending rest need.
// The rest of a longer line is dropped, so that a line without end cannot fill the memory.
inline constexpr std::size_t kMaxLineLength = 64 * 1024;

// Reads one typed line from keys, echoing it: printable characters are added and shown, Backspace
// erases the last character, Enter ends the line; named keys (cursor and function keys) and other
// control keys are ignored, and so are characters beyond kMaxLineLength. nextKey waits for a key and
// gives nothing at the end of input, which ends the line; the line is nothing if no character came.
std::optional<std::string> readEditedLine(const std::function<std::optional<Key>()>& nextKey, Console& echo);

// Reads one line of key codes as they are, up to a line feed, without echo: the typed line of input
// that no one types on (a pipe or a file); what follows its first kMaxLineLength bytes is dropped.
// nextCode gives -1 at the end of input; nothing at the end of input before any character.
std::optional<std::string> readRawLine(const std::function<int()>& nextCode);
