#pragma once

#include <cstdint>
#include <vector>

// The inside of a compiled tree: three-address instructions over rows of 32-bit lanes, kept apart
// from the CompiledTree that builds and runs them so that its header shows only what a picture needs.
namespace tape {

// How an operand is reached when a tape runs.
enum class Source : std::uint8_t { constant, input, slot, columnTable, rowTable };

struct Operand {
    Source source;
    std::uint32_t value;  // The constant, or the slot or table index.
};

enum class Operation : std::uint8_t { add, subtract, multiply, divide, bitAnd, bitOr, bitXor, negate, absolute };

// The destination of the pixel tape's last instruction when it makes the picture's value: the row
// that the caller asked for, so that no copy follows the tape.
inline constexpr std::uint32_t kOutput = 0xFFFFFFFFu;

// A rowTable operand with this index is Y itself.
inline constexpr std::uint32_t kRowInput = 0xFFFFFFFFu;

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

// What the pixel tape reads besides its own slots, for one row.
struct PixelRow {
    const std::uint32_t* xValues;
    const std::uint32_t* columnSlots;
    const std::uint32_t* rowSlots;
    std::uint32_t y;
    std::int32_t rowIndex, columns, rows;
};

// Everything a compiled tree keeps: its three tapes, their slots and the tables they fill.
struct Program {
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    Tape columnTape;   // Lanes are the columns; the input is X.
    Tape rowTape;      // Lanes are the rows; the input is Y.
    Tape pixelTape;    // Lanes are the columns of one row.
    Operand result{};  // The picture's value; a slot means that the pixel tape writes it into the row.
    std::vector<std::uint32_t> columnSlots;
    std::vector<std::uint32_t> rowSlots;
    std::vector<std::uint32_t> pixelSlots;
    std::vector<std::uint32_t> xValues;
    std::vector<std::uint32_t> yValues;
};

// Runs a column or row tape once over count lanes whose input is X or Y.
void runVectorTape(const Tape& tape, std::uint32_t* slots, std::int32_t count, const std::uint32_t* input);

// Runs the pixel tape over the columns of one row; an instruction whose destination is kOutput
// writes into output.
void runPixelTape(const Tape& tape, std::uint32_t* slots, const PixelRow& row, std::uint32_t* output);

// The value of operation for one lane (unary operations ignore b), as the tapes compute it; constant
// folding uses it.
std::uint32_t applyScalar(Operation operation, std::uint32_t a, std::uint32_t b);

}  // namespace tape
