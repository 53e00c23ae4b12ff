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

// Expressions nested deeper than this are refused, so that the recursive operations on nodes
// (write, evaluate, compiling a picture) stay well inside the stack.
inline constexpr std::int32_t kMaxParseDepth = 100000;

// Reads the tree file form that the program writes: "[TreeN]", a line end, the expression as the
// nodes' write gives it, ";" and a line end, where each line end is CR LF or LF. Writing the result
// gives the same bytes back (with CR LF line ends). An expression without the outer parentheses of
// a root holder, as a person might type it, gets a root holder of its own. Parsing needs no stack
// in proportion to the depth of the tree.
std::variant<ParsedTree, ParseError> parseTreeFile(std::string_view text);
