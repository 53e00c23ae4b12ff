#pragma once

#include <string>

// The page help's keys table, made from the prompts that the program waits at, so that it names
// the keys as the buttons and the status line do: for each prompt a line "= title", then a line
// "key TAB what it does" for each of its keys.
std::string pageKeysTable();
