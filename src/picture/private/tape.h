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

// An operand as a running tape sees it: a row of lanes, or one value for every lane.
struct Lanes {
    const std::uint32_t* lanes;
    std::uint32_t scalar;
};

// An operand that is a value of the row tape, read anew for each row; kRowInput for Y.
inline constexpr std::uint32_t kNoRowValue = 0xFFFFFFFEu;

using Kernel = void (*)(std::uint32_t* out, const Lanes* operands, std::int32_t count);

// One or two instructions made ready to run: a kernel chosen for their operations and the shapes
// of their operands, and the operands found, once per picture. Two cheap instructions of which
// the second reads the first's result run as one step, so that the result stays in a register:
// operands 0 and 1 are the first's, 2 the second's other one.
struct Step {
    Kernel kernel;
    std::uint32_t* out;  // Null for the row that the caller asks for.
    Lanes operands[3];
    std::uint32_t rowValues[3];  // kNoRowValue, kRowInput or the row-tape slot of a scalar operand.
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
    std::vector<Step> pixelSteps;
};

// Runs the column and row tapes, which fill the tables, and prepares the steps of the pixel tape.
void prepare(Program& program);

// Runs the pixel tape over the columns of row rowIndex into output, working in slots: the
// program's own pixelSlots, or as many lanes of the caller's own (one set for each thread).
void runPixelRow(const Program& program, std::int32_t rowIndex, std::uint32_t* output, std::uint32_t* slots);

// The value of operation for one lane (unary operations ignore b), as the tapes compute it; constant
// folding uses it.
std::uint32_t applyScalar(Operation operation, std::uint32_t a, std::uint32_t b);

}  // namespace tape
