#pragma once

#include <cstdint>
#include <string_view>

// Which command set a key reaches: the text menu's or the pictures'.
enum class ScreenMode : std::int32_t { text = 1, graphics = 2 };

// What M does: breed eight mutants around the selected tree, or change that tree by one mutation.
enum class MutationType : std::int32_t { breed = 0, random = 1, point = 2, add = 3, subtract = 4 };

// The one word for each mutation type, on the status line, on buttons and in the manual.
std::string_view mutationName(MutationType type);
