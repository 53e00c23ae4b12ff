#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Node;

namespace tape {
struct Program;
}

// A tree compiled for one picture: the same values as evaluate, many pixels at a time. Constant
// subtrees are folded, and so are chains of negations, absolute values, additions, multiplications,
// masks and divisions by constants where every value stays the same (private/folds.h); subtrees
// that read only X become per-column tables and those that read only Y one value per row, both
// computed once; the rest is a tape of three-address instructions run over a whole row of lanes. A
// picture that reads one variable or none is a broadcast.
class CompiledTree {
public:
    // The picture's columns have X from firstX to firstX + width - 1, its rows Y from firstY to
    // firstY + height - 1.
    CompiledTree(const Node& root, std::int32_t firstX, std::int32_t width, std::int32_t firstY, std::int32_t height);
    ~CompiledTree();
    CompiledTree(const CompiledTree&) = delete;
    CompiledTree& operator=(const CompiledTree&) = delete;

    // The values of the row with Y = firstY + rowIndex, one per column, into out[0 .. width).
    void evaluateRow(std::int32_t rowIndex, std::int32_t* out);

    // The lanes that one thread works in: with one each, several threads evaluate rows of the same
    // compiled tree at once, which they only read.
    class Scratch {
        friend class CompiledTree;
        std::vector<std::uint32_t> slots;
    };
    Scratch makeScratch() const;
    void evaluateRow(std::int32_t rowIndex, std::int32_t* out, Scratch& scratch) const;

    // The number of instructions run per row.
    std::size_t tapeLength() const;

private:
    void evaluateRowIn(std::int32_t rowIndex, std::int32_t* out, std::uint32_t* slots) const;

    friend std::string describeTape(const CompiledTree& compiled);
    std::unique_ptr<tape::Program> program;
};

// The three tapes as text, one instruction a line ("p2 = divide p0, c3" with c column tables, r row
// values, p pixel slots, x/y the inputs and -> row for the picture's value), for test messages and
// tools.
std::string describeTape(const CompiledTree& compiled);
