#pragma once

#include <cstdint>
#include <vector>

class Node;

// A tree compiled for one picture: the same values as evaluate, many pixels at a time. Constant
// subtrees are folded; subtrees that read only X become per-column tables and those that read only Y
// one value per row, both computed once; the rest is a tape of three-address instructions run over
// a whole row of lanes. A picture that reads one variable or none is a broadcast.
class CompiledTree {
public:
    // The picture's columns have X from firstX to firstX + width - 1, its rows Y from firstY to
    // firstY + height - 1.
    CompiledTree(const Node& root, std::int32_t firstX, std::int32_t width, std::int32_t firstY, std::int32_t height);

    // The values of the row with Y = firstY + rowIndex, one per column, into out[0 .. width).
    void evaluateRow(std::int32_t rowIndex, std::int32_t* out);

    std::int32_t width() const { return columns; }
    std::size_t tapeLength() const { return pixelTape.instructions.size(); }

    // How an operand is reached when a tape runs.
    enum class Source : std::uint8_t { constant, input, slot, columnTable, rowTable };
    struct Operand {
        Source source;
        std::uint32_t value;  // The constant, or the slot or table index.
    };
    enum class Operation : std::uint8_t { add, subtract, multiply, divide, bitAnd, bitOr, bitXor, negate, absolute };
    struct Instruction {
        Operation operation;
        Operand left, right;  // right unused by negate and absolute.
        std::uint32_t destination;
    };
    struct Tape {
        std::vector<Instruction> instructions;
        std::vector<bool> slotInUse;
        std::vector<bool> slotPinned;  // Read by the pixel tape: kept as a table.
        std::uint32_t slotCount() const { return static_cast<std::uint32_t>(slotInUse.size()); }
    };

private:
    enum class Kind : std::uint8_t { constant, xOnly, yOnly, mixed };
    struct Compiled {
        Kind kind;
        Operand operand;  // In the tape of its kind; a constant for Kind::constant.
    };

    Compiled compile(const Node& node);
    Compiled combine(Operation operation, const Compiled& left, const Compiled* right);
    Operand pixelOperand(const Compiled& value);

    std::int32_t columns;
    std::int32_t rows;
    Tape columnTape;  // Lanes are the columns; the input is X.
    Tape rowTape;     // Lanes are the rows; the input is Y.
    Tape pixelTape;   // Lanes are the columns of one row.
    Operand result{};
    std::vector<std::uint32_t> columnSlots;
    std::vector<std::uint32_t> rowSlots;
    std::vector<std::uint32_t> pixelSlots;
    std::vector<std::uint32_t> xValues;
    std::vector<std::uint32_t> yValues;
};
