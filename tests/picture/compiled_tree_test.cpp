#include "picture/compiled_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "core/random.h"
#include "core/var_values.h"
#include "core/wrapping.h"
#include "picture/kernel_sets.h"
#include "picture/lane_kernels.h"
#include "same_as_evaluate.h"
#include "test_trees.h"

using namespace make;

namespace {

// n, computed where the tape keeps values of X alone, of Y alone or of both: a quotient that is 0
// on every pixel but which the compiler cannot know to be constant, as it knows X * 0.
constexpr int kBeyondEveryPixel = 1000000000;
Node* xOnly(Node* n) { return binary<Plus>(binary<Divide>(x(), number(kBeyondEveryPixel)), n); }
Node* yOnly(Node* n) { return binary<Plus>(binary<Divide>(y(), number(kBeyondEveryPixel)), n); }
Node* mixed(Node* n) { return binary<Plus>(binary<Divide>(binary<Multiply>(x(), y()), number(kBeyondEveryPixel)), n); }

}  // namespace

TEST(CompiledTree, EdgeTreeHelpersKeepTheirValuesWhereTheySay) {
    struct Case {
        const char* label;
        Node* expression;
        const char* tape;  // Where the value is kept: column, row or pixel.
    };
    const Case cases[] = {{"x only", xOnly(number(5)), "column tape:\n  c0"},
                          {"y only", yOnly(number(5)), "row tape:\n  r0"},
                          {"mixed", mixed(number(5)), "pixel tape:\n  p0"}};
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        const CompiledTree compiled(*tree->root, -4, 8, -4, 8);
        EXPECT_NE(describeTape(compiled).find(c.tape), std::string::npos) << c.label << "\n" << describeTape(compiled);
    }
}

TEST(CompiledTree, EqualsEvaluateOnEdgeTrees) {
    struct Case {
        const char* label;
        Node* expression;
    };
    const Case cases[] = {
        {"constant", number(300)},
        {"x", x()},
        {"y", y()},
        {"constant min / -1", binary<Divide>(number(INT_MIN), number(-1))},
        {"x-only min / -1", binary<Divide>(xOnly(number(INT_MIN)), xOnly(number(-1)))},
        {"y-only min / -1", binary<Divide>(yOnly(number(INT_MIN)), number(-1))},
        {"mixed min / -1", binary<Divide>(mixed(number(INT_MIN)), mixed(number(-1)))},
        {"min over a mixed -1", binary<Divide>(number(INT_MIN), mixed(number(-1)))},
        {"negate and absolute of min",
         binary<Plus>(unary<Negate>(mixed(number(INT_MIN))), unary<Absolute>(yOnly(number(INT_MIN))))},
        {"absolute of x times y", unary<Absolute>(binary<Multiply>(x(), binary<Multiply>(y(), number(70000))))},
        {"frequent zero divisors", binary<Divide>(binary<Multiply>(x(), number(1000)), binary<And>(y(), x()))},
        {"divisor zero on a row", binary<Divide>(x(), y())},
        {"divisor zero on a column", binary<Divide>(y(), x())},
        {"divide by minus one where x is -1", binary<Divide>(binary<Multiply>(y(), number(INT_MIN)), x())},
        {"constant divisors", binary<Plus>(binary<Divide>(mixed(binary<Multiply>(x(), number(9999))), number(7)),
                                           binary<Divide>(mixed(number(INT_MIN)), number(-3)))},
        {"divisor one, zero and minimum",
         binary<XOr>(binary<Divide>(mixed(y()), number(1)),
                     binary<Plus>(binary<Divide>(mixed(x()), number(0)),
                                  binary<Divide>(mixed(number(INT_MIN)), number(INT_MIN))))},
        {"x-only and y-only over constants",
         binary<Minus>(binary<Divide>(binary<Multiply>(x(), number(100003)), number(-65536)),
                       binary<Divide>(binary<Multiply>(y(), y()), number(641)))},
        {"or and xor", binary<XOr>(binary<Or>(x(), number(12)), binary<Or>(y(), binary<XOr>(x(), y())))},
        {"x table into a mixed tape", binary<Minus>(binary<Multiply>(x(), x()), binary<Divide>(y(), number(3)))},
        {"y row value into a mixed tape", binary<Multiply>(unary<Negate>(y()), binary<Plus>(x(), number(7)))},
        {"shared slots", binary<Plus>(binary<Minus>(binary<Multiply>(x(), y()), binary<And>(x(), y())),
                                      binary<Divide>(binary<XOr>(x(), y()), binary<Or>(y(), number(1))))},
    };
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        EXPECT_EQ(firstDifference(*tree->root, kFullScreen), "") << c.label << ", full screen";
        EXPECT_EQ(firstDifference(*tree->root, kCell), "") << c.label << ", cell";
    }
}

namespace {
// The highest number after the letter among the slots that the tape's text names (p for pixel slots,
// c for column tables); -1 for none.
int highestSlot(const std::string& tape, char letter) {
    int highest = -1;
    for (std::size_t at = tape.find(letter); at != std::string::npos; at = tape.find(letter, at + 1)) {
        const bool starts = at == 0 || tape[at - 1] == ' ' || tape[at - 1] == '\n';
        if (starts && at + 1 < tape.size() && std::isdigit(static_cast<unsigned char>(tape[at + 1]))) {
            highest = std::max(highest, std::atoi(tape.c_str() + at + 1));
        }
    }
    return highest;
}

// n levels of operation(leaf(), ...) nested to the right (or to the left), ending in end.
template <typename Operation>
Node* chain(int levels, bool toTheRight, Node* (*leaf)(), Node* end) {
    Node* tree = end;
    for (int level = 0; level < levels; ++level) {
        tree = toTheRight ? binary<Operation>(leaf(), tree) : binary<Operation>(tree, leaf());
    }
    return tree;
}

Node* product() { return binary<Multiply>(x(), y()); }
Node* square() { return binary<Multiply>(x(), x()); }
}  // namespace

// Of two operands, the one whose subtree needs more slots is compiled first, so a chain takes a few
// slots however long it is, whichever side it is nested on and whatever its operation.
TEST(CompiledTree, ChainsTakeAFewSlotsWithTheValuesOfEvaluate) {
    struct Case {
        const char* label;
        Node* expression;
    };
    const Case cases[] = {
        {"sums nested to the right", chain<Plus>(100, true, product, x())},
        {"sums nested to the left", chain<Plus>(100, false, product, x())},
        {"differences nested to the right", chain<Minus>(100, true, product, y())},
        {"quotients nested to the right", chain<Divide>(100, true, product, number(7))},
        {"x-only differences nested to the right", binary<Plus>(chain<Minus>(100, true, square, x()), y())},
    };
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        const CompiledTree compiled(*tree->root, kCell.firstX, kCell.width, kCell.firstY, kCell.height);
        const std::string tape = describeTape(compiled);
        EXPECT_LE(highestSlot(tape, 'p'), 5) << c.label;
        EXPECT_LE(highestSlot(tape, 'c'), 5) << c.label;
        EXPECT_EQ(firstDifference(*tree->root, kCell), "") << c.label;
    }
}

TEST(KernelSets, EachRunnableSetCanBeChosen) {
    const std::vector<std::string> sets = runnableKernelSets();
    ASSERT_FALSE(sets.empty());
    for (const std::string& set : sets) {
        ASSERT_TRUE(useKernelSet(set)) << set;
        EXPECT_EQ(kernelSetInUse(), set);
    }
    EXPECT_FALSE(useKernelSet("no such set"));
    EXPECT_EQ(kernelSetInUse(), sets.back());
    useKernelSet(sets.front());
}

TEST(CompiledTree, OneVariableOrNoneIsABroadcast) {
    struct Case {
        const char* label;
        Node* expression;
    };
    const Case cases[] = {
        {"constant", binary<Plus>(number(1), number(2))},
        {"x only", binary<Multiply>(x(), binary<Minus>(x(), number(3)))},
        {"y only", unary<Absolute>(binary<Divide>(y(), number(5)))},
    };
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        const CompiledTree compiled(*tree->root, -320, 640, -240, 480);
        EXPECT_EQ(compiled.tapeLength(), 0u) << c.label;
    }
}

TEST(CompiledTree, EqualsEvaluateOnGrownAndMutatedTrees) {
    seedRandom(4321);
    for (int i = 0; i < 60; ++i) {
        Tree tree;
        grow(tree);
        for (int step = 0; step < i * 3; ++step) ASSERT_EQ(tree.mutateRandom(), BuildFaults{});
        ASSERT_EQ(firstDifference(*tree.root, i % 2 == 0 ? kCell : kFullScreen), "") << printed(tree.root);
    }
}

TEST(LaneDivide, MatchesTheNodeRule) {
    const std::int32_t special[] = {0,   1,     -1,     2,       -2,      3,           7,          -7,
                                    255, 65536, -65536, INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1};
    for (const std::int32_t a : special) {
        for (const std::int32_t b : special) {
            EXPECT_EQ(
                static_cast<std::int32_t>(lanes::divide(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b))),
                b == 0 ? 0 : wrapping::divide(a, b))
                << a << " / " << b;
        }
    }
    seedRandom(9);
    for (int i = 0; i < 200000; ++i) {
        const auto a = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextRandom()) << 17 ^
                                                 static_cast<std::uint32_t>(nextRandom()) << 2 ^ nextRandom());
        const std::int32_t b =
            (i % 3 == 0)
                ? nextRandom() % 19 - 9
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(nextRandom()) << (i % 17) ^ nextRandom());
        ASSERT_EQ(
            static_cast<std::int32_t>(lanes::divide(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b))),
            b == 0 ? 0 : wrapping::divide(a, b))
            << a << " / " << b;
    }
}

TEST(LaneAbsolute, WrapsAtTheMinimum) {
    EXPECT_EQ(lanes::absolute(static_cast<std::uint32_t>(INT_MIN)), static_cast<std::uint32_t>(INT_MIN));
    EXPECT_EQ(lanes::absolute(static_cast<std::uint32_t>(-5)), 5u);
    EXPECT_EQ(lanes::absolute(5u), 5u);
}

TEST(LaneDivide, ByAMagicNumberMatchesTheNodeRule) {
    std::vector<std::int32_t> divisors = {2,       -2,         3,       -3,       5,           7,      -7,    10,
                                          16,      -16,        255,     256,      641,         65535,  65536, -65536,
                                          1 << 30, -(1 << 30), INT_MAX, -INT_MAX, INT_MAX - 1, 1000003};
    seedRandom(17);
    for (int i = 0; i < 300; ++i) {
        const auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(nextRandom()) << (i % 20) ^ nextRandom());
        if (d != 0 && d != 1 && d != -1 && d != INT_MIN) divisors.push_back(d);
    }
    std::vector<std::int32_t> dividends = {0,       1,       -1,          2,           -2,    7,     -7,
                                           INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX - 1, 65536, -65537};
    for (int i = 0; i < 3000; ++i) {
        dividends.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(nextRandom()) << 17 ^
                                                      static_cast<std::uint32_t>(nextRandom()) << 2 ^ nextRandom()));
    }
    for (const std::int32_t d : divisors) {
        const lanes::Magic magic = lanes::magicFor(d);
        for (const std::int32_t n : dividends) {
            ASSERT_EQ(static_cast<std::int32_t>(lanes::divideByMagic(static_cast<std::uint32_t>(n), magic)),
                      wrapping::divide(n, d))
                << n << " / " << d;
        }
        for (const std::int32_t k : {-3, -1, 0, 1, 2}) {  // Dividends next to multiples of d.
            const std::int32_t n = wrapping::add(wrapping::multiply(d, wrapping::divide(INT_MAX, d)), k);
            ASSERT_EQ(static_cast<std::int32_t>(lanes::divideByMagic(static_cast<std::uint32_t>(n), magic)),
                      wrapping::divide(n, d))
                << n << " / " << d;
        }
    }
}

TEST(LaneDivide, InSinglePrecisionIsExactBelowTwoToThe24) {
    constexpr std::int32_t kLimit = (1 << 24) - 1;  // The largest magnitude that fitsSingle accepts.
    EXPECT_EQ(lanes::fitsSingle(static_cast<std::uint32_t>(kLimit)), 1u);
    EXPECT_EQ(lanes::fitsSingle(static_cast<std::uint32_t>(-kLimit)), 1u);
    EXPECT_EQ(lanes::fitsSingle(static_cast<std::uint32_t>(kLimit + 1)), 0u);
    EXPECT_EQ(lanes::fitsSingle(static_cast<std::uint32_t>(-kLimit - 1)), 0u);
    EXPECT_EQ(lanes::fitsSingle(static_cast<std::uint32_t>(INT_MIN)), 0u);
    const auto check = [](std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(lanes::divideSingle(static_cast<std::uint32_t>(a),
                                                             static_cast<std::uint32_t>(b))) == wrapping::divide(a, b);
    };
    // Every divisor of -300 to 300 against the boundary dividends and the dividends next to the
    // multiples of the divisor around them, where a rounding error would show.
    for (std::int32_t d = -300; d <= 300; ++d) {
        std::vector<std::int32_t> dividends = {0, 1, -1, kLimit, -kLimit};
        const std::int32_t magnitude = d < 0 ? -d : d;
        for (const std::int32_t multiple :
             {0, 1, 2, 3, kLimit / std::max(magnitude, 1) - 1, kLimit / std::max(magnitude, 1)}) {
            for (const std::int32_t offset : {-1, 0, 1}) {
                const std::int64_t n = std::int64_t{multiple} * magnitude + offset;
                if (n <= kLimit)
                    dividends.insert(dividends.end(), {static_cast<std::int32_t>(n), static_cast<std::int32_t>(-n)});
            }
        }
        for (const std::int32_t n : dividends) ASSERT_TRUE(check(n, d)) << n << " / " << d;
    }
    // Random pairs of every size that fits, small divisors as often as large ones.
    seedRandom(24);
    for (int i = 0; i < 10'000'000; ++i) {
        const auto draw = [](int bits) {
            const std::uint32_t raw =
                static_cast<std::uint32_t>(nextRandom()) << 15 ^ static_cast<std::uint32_t>(nextRandom());
            const auto value = static_cast<std::int32_t>(raw & ((1u << bits) - 1));
            return (nextRandom() & 1) != 0 ? -value : value;
        };
        const std::int32_t a = draw(1 + nextRandom() % 24);
        const std::int32_t b = draw(1 + nextRandom() % 24);
        ASSERT_TRUE(check(a, b)) << a << " / " << b;
    }
}

TEST(CompiledTree, DividesBlocksOfLargeAndSmallOperandsExactly) {
    struct Case {
        const char* label;
        Node* expression;
    };
    // Dividends and divisors that cross 2^24 in magnitude within a row, so that some blocks of a
    // row are divided in single and some in double precision.
    const Case cases[] = {
        {"dividend crosses 2^24 along a row",
         binary<Divide>(binary<Multiply>(x(), number(52429 * 4)), binary<Or>(y(), number(1)))},
        {"divisor crosses 2^24",
         binary<Divide>(binary<Multiply>(x(), y()), binary<Multiply>(x(), binary<Multiply>(y(), number(250))))},
        {"quotient divided again",
         binary<Divide>(
             binary<Divide>(binary<Multiply>(x(), binary<Multiply>(y(), number(1000))), binary<Or>(x(), number(3))),
             binary<Minus>(y(), x()))},
        {"large constant over lanes",
         binary<Divide>(binary<Multiply>(number(255), binary<Multiply>(number(255), number(65535))),
                        binary<XOr>(x(), y()))},
        // Quotients of operands beyond 2^24 that a single-precision int cannot hold: blocks whose
        // single-precision results are thrown away must still be computed without overflow.
        {"the largest dividend over small divisors", binary<Plus>(number(1), binary<Divide>(number(INT_MAX), x()))},
        {"the smallest dividend over small divisors", binary<Divide>(mixed(number(INT_MIN)), binary<Or>(y(), x()))},
        {"a large product over one",
         binary<Divide>(binary<Multiply>(x(), number(1 << 27)), binary<And>(y(), number(1)))},
    };
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        EXPECT_EQ(firstDifference(*tree->root, kFullScreen), "") << c.label << ", full screen";
        EXPECT_EQ(firstDifference(*tree->root, kCell), "") << c.label << ", cell";
    }
}

namespace {

// The cheap binary classes, by index, for the table below.
Node* cheapBinary(int index, Node* left, Node* right) {
    switch (index) {
        case 0: return binary<Plus>(left, right);
        case 1: return binary<Minus>(left, right);
        case 2: return binary<Multiply>(left, right);
        case 3: return binary<And>(left, right);
        case 4: return binary<Or>(left, right);
        default: return binary<XOr>(left, right);
    }
}

// Operands of every shape that a tape sees: lanes of the pixel tape, X, a column table, Y, a row
// value, a constant.
Node* operandOfShape(int shape) {
    switch (shape) {
        case 0: return binary<Multiply>(x(), binary<Minus>(y(), number(3)));
        case 1: return x();
        case 2: return binary<Multiply>(x(), number(70001));
        case 3: return y();
        case 4: return binary<Multiply>(y(), number(40503));
        default: return number(77);
    }
}

}  // namespace

TEST(CompiledTree, RunsTwoCheapInstructionsAsOneStepLikeEvaluate) {
    // second(first(a, b), c) and second(c, first(a, b)) for every pair of cheap classes and operands
    // of every shape, over a width that leaves a tail after the vectors.
    for (int first = 0; first < 6; ++first) {
        for (int second = 0; second < 6; ++second) {
            for (int a = 0; a < 6; ++a) {
                for (int b = 0; b < 6; ++b) {
                    for (int c = 0; c < 6; ++c) {
                        for (const bool firstOnLeft : {true, false}) {
                            Node* inner = cheapBinary(first, operandOfShape(a), operandOfShape(b));
                            Node* other = operandOfShape(c);
                            auto tree = make::tree(firstOnLeft ? cheapBinary(second, inner, other)
                                                               : cheapBinary(second, other, inner));
                            ASSERT_EQ(firstDifference(*tree->root, kOdd), "") << printed(tree->root);
                        }
                    }
                }
            }
        }
    }
}

namespace {

// The binary classes, the cheap ones and division, by index.
Node* anyBinary(int index, Node* left, Node* right) {
    return index < 6 ? cheapBinary(index, left, right) : binary<Divide>(left, right);
}

Node* unaryOf(bool absolute, Node* operand) { return absolute ? unary<Absolute>(operand) : unary<Negate>(operand); }

// Lanes of the pixel tape that are -2147483648 at some pixels and 0 at others, and lanes that wrap.
Node* lanesWithMinimum() { return binary<And>(binary<Multiply>(x(), y()), number(INT_MIN)); }
Node* lanesThatWrap() { return binary<Multiply>(binary<Multiply>(x(), y()), number(1 << 27)); }

}  // namespace

TEST(CompiledTree, RunsNegationAndAbsoluteValueWithTheirNeighboursLikeEvaluate) {
    // A unary class of a binary one, a binary one of a unary one on either side, a unary of a unary,
    // over operands that reach the minimum, whose negation and absolute value are itself.
    const auto lanes = [](int which) {
        return which == 0 ? lanesWithMinimum() : which == 1 ? lanesThatWrap() : operandOfShape(0);
    };
    for (const bool absolute : {false, true}) {
        for (int operation = 0; operation < 7; ++operation) {
            for (int a = 0; a < 3; ++a) {
                for (int c = 0; c < 6; ++c) {
                    Node* trees[] = {
                        unaryOf(absolute, anyBinary(operation, lanes(a), operandOfShape(c))),
                        unaryOf(absolute, anyBinary(operation, operandOfShape(c), lanes(a))),
                        anyBinary(operation, unaryOf(absolute, lanes(a)), operandOfShape(c)),
                        anyBinary(operation, operandOfShape(c), unaryOf(absolute, lanes(a))),
                        anyBinary(operation, unaryOf(absolute, lanes(a)), lanes(2 - a)),
                    };
                    for (Node* root : trees) {
                        auto tree = make::tree(root);
                        ASSERT_EQ(firstDifference(*tree->root, kOdd), "") << printed(tree->root);
                    }
                }
            }
        }
        for (const bool absoluteInside : {false, true}) {
            for (int a = 0; a < 3; ++a) {
                auto tree = make::tree(unaryOf(absolute, unaryOf(absoluteInside, lanes(a))));
                ASSERT_EQ(firstDifference(*tree->root, kOdd), "") << printed(tree->root);
            }
        }
    }
}

TEST(CompiledTree, DescribesItsTapes) {
    auto tree = make::tree(binary<Plus>(binary<Divide>(binary<Multiply>(x(), y()), binary<Plus>(x(), number(2))),
                                        binary<Multiply>(y(), y())));
    const CompiledTree compiled(*tree->root, -4, 8, -4, 8);
    EXPECT_EQ(describeTape(compiled),
              "column tape:\n"
              "  c0 = add x, 2\n"
              "row tape:\n"
              "  r0 = multiply y, y\n"
              "pixel tape:\n"
              "  p0 = multiply x, y\n"
              "  p1 = divide p0, c0\n"
              "  row = add p1, r0\n");
}

TEST(CompiledTree, KnowsTheIdentitiesOfConstantsAndOfAVariableWithItself) {
    struct Case {
        const char* label;
        Node* expression;
        std::size_t tapeLength;  // Instructions per row left after the identity.
    };
    const auto xy = [] { return binary<Multiply>(x(), y()); };
    const Case cases[] = {
        {"times one", binary<Multiply>(xy(), number(1)), 1},
        {"times zero", binary<Plus>(binary<Multiply>(number(0), xy()), xy()), 1},
        {"plus and xor zero", binary<XOr>(binary<Plus>(number(0), xy()), number(0)), 1},
        {"minus zero", binary<Minus>(xy(), number(0)), 1},
        {"zero minus stays", binary<Minus>(number(0), xy()), 2},
        {"and zero, and all ones", binary<Or>(binary<And>(xy(), number(0)), binary<And>(number(-1), xy())), 1},
        {"or all ones", binary<Or>(xy(), number(-1)), 0},
        {"over zero, over one, zero over",
         binary<Plus>(binary<Divide>(xy(), number(0)),
                      binary<Plus>(binary<Divide>(xy(), number(1)), binary<Divide>(number(0), xy()))),
         1},
        {"x minus x, y xor y", binary<Plus>(binary<Minus>(x(), x()), binary<Multiply>(binary<XOr>(y(), y()), xy())), 0},
        {"x and x, y or y", binary<Multiply>(binary<And>(x(), x()), binary<Or>(y(), y())), 1},
        {"a zero found from a row value", binary<Divide>(y(), binary<And>(binary<Multiply>(number(0), y()), x())), 0},
    };
    for (const Case& c : cases) {
        auto tree = make::tree(c.expression);
        EXPECT_EQ(firstDifference(*tree->root, kCell), "") << c.label;
        const CompiledTree compiled(*tree->root, kCell.firstX, kCell.width, kCell.firstY, kCell.height);
        EXPECT_EQ(compiled.tapeLength(), c.tapeLength) << c.label << "\n" << describeTape(compiled);
    }
}
