#pragma once

#include <cstdint>
#include <string>

// Tree files nested exactly as deep as asked, in several shapes: the root holder's parentheses, then
// the shape's opening repeated, its innermost terminal and as many closings, so that the deepest
// terminal lies levels nodes down (the root holder included).
struct DeepShape {
    const char* name;
    const char* opening;
    const char* innermost;
    const char* closing;
    std::int32_t branchLevels = 0;  // How far a level's other operand reaches below a terminal's level.
};

inline constexpr DeepShape kDeepShapes[] = {
    {"a chain of negations", "-", "var[0]", ""},
    {"a chain of abs", "abs(", "var[1]", ")"},
    {"sums nested on the right", "(var[0]+", "1", ")"},
    {"differences nested on the left", "(", "var[1]", "-7)"},
    {"quotients nested on the right", "(var[1]/", "var[0]", ")"},
    {"quotients nested on the left", "(", "var[0]", "/var[1])"},
    {"products of both variables nested on the right", "((var[0]*var[1])^", "3", ")", 1},
};

// "[Tree1]", CR LF, the expression levels deep (at least 2), ";", CR LF.
inline std::string deepTreeFile(const DeepShape& shape, std::int32_t levels) {
    std::string text = "[Tree1]\r\n(";
    const std::int32_t repeats = levels - 2 - shape.branchLevels;
    for (std::int32_t i = 0; i < repeats; ++i) text += shape.opening;
    text += shape.innermost;
    for (std::int32_t i = 0; i < repeats; ++i) text += shape.closing;
    return text + ");\r\n";
}
