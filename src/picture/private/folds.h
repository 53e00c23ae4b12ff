#pragma once

#include <cstdint>
#include <memory>

#include "picture/private/tape.h"

// How the compiler simplifies a tree's values before they reach a tape: the last operation of a
// value with a constant is held back, so that the next one can fold into it. Every fold gives the
// same value as the tree at every pixel, in 32-bit arithmetic that wraps: negations, additions and
// multiplications by constants are exact in it whatever their order, so -(-v), (v + 3) - 5 and
// (v * 3) * 5 take one instruction or none; masks of the same operation combine; and divisions by
// constants combine only where that gives the same quotient for every dividend.
namespace tape {

// What a subtree reads, which decides the tape that computes it.
enum class Kind : std::uint8_t { constant, xOnly, yOnly, mixed };

// The kind of a node from the kinds of its operands.
Kind joinKinds(Kind left, Kind right);

// The operation with a constant that a value has not yet written into its tape.
enum class Pending : std::uint8_t { none, linear, bitAnd, bitOr, bitXor, divide };

// A value as the compiler holds it: the operand in the tape of its kind (a constant for
// Kind::constant), and what is still to be done to it: scale * operand + constant for linear,
// operand & constant, | constant, ^ constant (or a held operand, below), or operand / constant.
struct Compiled {
    Kind kind;
    Operand operand;
    Pending pending = Pending::none;
    std::uint32_t scale = 1;
    std::uint32_t constant = 0;
    bool absoluteOperand = false;  // The operand is an absolute value, so its own absolute value.
    // For bitAnd, bitOr and bitXor: the other operand when it is no constant but a value of X alone or
    // of Y alone, not yet written out in its own tape: a constant or another value of that kind for
    // the same operation joins it there, in a tape that runs once per picture or once per row.
    std::shared_ptr<const Compiled> held = nullptr;
};

// The three tapes as the folds write into them.
class Tapes {
public:
    virtual ~Tapes() = default;
    // Appends an instruction to the tape of kind (xOnly, yOnly or mixed) and gives its result.
    virtual Operand emit(Kind kind, Operation operation, const Operand& left, const Operand& right) = 0;
    // The operand, of the tape of kind, is read no more.
    virtual void release(Kind kind, const Operand& operand) = 0;
    // How the pixel tape reads an operand of the tape of kind.
    virtual Operand pixelOperand(Kind kind, const Operand& operand) = 0;
};

// The value of operation over two values (unary operations take a constant 0 on the right).
Compiled fold(Tapes& tapes, Operation operation, const Compiled& left, const Compiled& right);

// The value with what it holds back written into its tape: no longer pending.
Compiled written(Tapes& tapes, const Compiled& value);

}  // namespace tape
