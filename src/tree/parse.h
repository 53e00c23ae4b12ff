#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "tree/tree.h"

// Where a tree file stops making sense: 1-based line and byte column, and what was expected there.
struct ParseError {
    std::int32_t line;
    std::int32_t column;
    std::string message;
};

// A tree read back from its file: the number of its header line and the tree itself, whose root
// holder is a Group and whose nodeCount counts every node with the root holder.
struct ParsedTree {
    std::int32_t number;
    std::unique_ptr<Tree> tree;
};

// Expressions nested deeper than this are refused. Every operation on nodes (evaluate, write,
// print, copy, count, compile, release) walks with a stack on the heap, so any tree within the
// bound works on a thread's default stack.
inline constexpr std::int32_t kMaxParseDepth = 100000;

// The number of a tree read from a file without a "[TreeN]" line.
inline constexpr std::int32_t kDefaultTreeNumber = 1;

// Reads a tree file: the form that the program writes, "[TreeN]", a line end, the expression as the
// nodes' write gives it, ";" and a line end, where each line end is CR LF or LF; writing the result
// gives the same bytes back (with CR LF line ends). It also reads what a person types or copies
// from the console: the header line may be left out (the number is then kDefaultTreeNumber), X and
// Y stand for var[0] and var[1], spaces and tabs may stand between the expression's tokens, and the
// ";" and the last line end may be left out. An expression without the outer parentheses of a root
// holder gets a root holder of its own. Parsing needs no stack in proportion to the depth of the
// tree.
std::variant<ParsedTree, ParseError> parseTreeFile(std::string_view text);
