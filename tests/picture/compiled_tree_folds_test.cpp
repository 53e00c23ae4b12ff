/*
 * Checks that CompiledTree simplifies chains of operations without changing a single pixel value.
 * Each fixed case goes through expectFolded, which first compares the compiled values with plain
 * evaluation and then checks the number of instructions left per row. Work that depends on X
 * alone, on Y alone or on nothing does not count in that number. The last test repeats this on
 * grown and mutated trees: it builds two equivalent forms around copies of the same tree and
 * expects equal values and equally long tapes. The two checks belong together, since a length
 * alone would accept a wrong fold.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>

#include "core/random.h"
#include "picture/compiled_tree.h"
#include "same_as_evaluate.h"
#include "test_trees.h"

using namespace make;

namespace {

// Lanes of the pixel tape that take the values where wrapping and division have their own rules:
// -1, 0, 1, 2, INT_MAX, INT_MIN, INT_MIN + 1 and INT_MIN + 2 (X picks the minimum or not, Y the rest).
// One instruction a row.
Node* edges() {
    // An even X gives 0 and an odd X gives INT_MIN; Y adds -1, 0, 1 or 2. With X = 1 and Y = 0 the
    // sum INT_MIN - 1 wraps to INT_MAX. Both operands depend on one coordinate each, so only the
    // outer addition is left as an instruction per pixel.
    return binary<Plus>(binary<Multiply>(binary<And>(x(), number(1)), number(INT_MIN)),
                        binary<Minus>(binary<And>(y(), number(3)), number(1)));
}

// Lanes that wrap: X * Y, one instruction a row.
Node* product() { return binary<Multiply>(x(), y()); }

// Short builders for the tables below. A node has one parent, so an operand that appears twice
// must be built twice, as the calls to edges() and x() do.
Node* neg(Node* n) { return unary<Negate>(n); }
Node* abs(Node* n) { return unary<Absolute>(n); }
Node* plus(Node* a, Node* b) { return binary<Plus>(a, b); }
Node* minus(Node* a, Node* b) { return binary<Minus>(a, b); }
Node* times(Node* a, Node* b) { return binary<Multiply>(a, b); }
Node* over(Node* a, Node* b) { return binary<Divide>(a, b); }
Node* k(std::int32_t value) { return number(value); }

// The area of the edge lanes, every combination several times over, and a full screen.
constexpr Area kAreas[] = {kOdd, kCell};

struct FoldCase {
    const char* label;
    Node* expression;
    // A value of edges() or product() already counts as 1, so a result of 1 means that everything
    // around it folded away, and 0 means that the whole expression became a constant.
    std::size_t tapeLength;  // Instructions a row after the folds, the leaves' own included.
};

// Takes over the expression, so a case can be run only once. Values are compared over both areas,
// but the length is taken from the kCell area alone; the tape is printed when it differs.
void expectFolded(const FoldCase& c) {
    auto tree = make::tree(c.expression);
    for (const Area& area : kAreas) EXPECT_EQ(firstDifference(*tree->root, area), "") << c.label;
    const CompiledTree compiled(*tree->root, kCell.firstX, kCell.width, kCell.firstY, kCell.height);
    EXPECT_EQ(compiled.tapeLength(), c.tapeLength) << c.label << "\n" << describeTape(compiled);
}

}  // namespace

TEST(CompiledTreeFolds, NegationsAndAbsoluteValuesFoldAtTheMinimumToo) {
    // Negation wraps, so -INT_MIN is INT_MIN again. That is why two negations cancel for every
    // value and why a negation inside an absolute value can be dropped. A negation outside one has
    // to stay: -|-v| keeps v's addition, the absolute value and the negation, which makes 3.
    // Division by -1 is treated as a negation, so negating it once more leaves v.
    const FoldCase cases[] = {
        {"-(-v)", neg(neg(edges())), 1},
        {"-(-(-v))", neg(neg(neg(edges()))), 2},
        {"0 - (0 - v)", minus(k(0), minus(k(0), edges())), 1},
        {"-(0 - v)", neg(minus(k(0), edges())), 1},
        {"||v||", abs(abs(edges())), 2},
        {"|-v|", abs(neg(edges())), 2},
        {"|0 - v|", abs(minus(k(0), edges())), 2},
        {"|-|v||", abs(neg(abs(edges()))), 2},
        {"-|-v|", neg(abs(neg(edges()))), 3},
        {"|-(-|v|)|", abs(neg(neg(abs(edges())))), 2},
        {"|v * -1|", abs(times(edges(), k(-1))), 2},
        {"v / -1 is -v", over(edges(), k(-1)), 2},
        {"-(v / -1)", neg(over(edges(), k(-1))), 1},
        {"-(-(x * y))", neg(neg(product())), 1},
    };
    for (const FoldCase& c : cases) expectFolded(c);
}

TEST(CompiledTreeFolds, ConstantsOfAdditionsAndMultiplicationsCombineAsTheyWrap) {
    // Constants combine modulo 2^32. 65536 * 65536 is 2^32 and becomes 0, so nothing is left to
    // compute; INT_MAX * INT_MAX becomes 1 and the multiplications vanish. ((v + 3) * 5 - 2) * 7
    // becomes v * 35 + 91, which is v's own addition, one multiplication and one addition. A
    // factor shared by both sides is taken out: v * 3 + w * 3 needs 4 instructions as (v + w) * 3,
    // while the factors 3 and 5 need 5.
    const FoldCase cases[] = {
        {"(v + 3) + 250", plus(plus(edges(), k(3)), k(250)), 2},
        {"((v + 3) - 250) + 247", plus(minus(plus(edges(), k(3)), k(250)), k(247)), 1},
        {"5 - (3 - v)", minus(k(5), minus(k(3), edges())), 2},
        {"(v + INT_MAX) + INT_MAX", plus(plus(edges(), k(INT_MAX)), k(INT_MAX)), 2},
        {"(v - INT_MIN) + INT_MIN", plus(minus(edges(), k(INT_MIN)), k(INT_MIN)), 1},
        {"(v * 3) * 255", times(times(edges(), k(3)), k(255)), 2},
        {"(v * 65536) * 65536 is 0", times(times(edges(), k(65536)), k(65536)), 0},
        {"(v * INT_MIN) * 2 is 0", times(times(product(), k(INT_MIN)), k(2)), 0},
        {"(v * INT_MAX) * INT_MAX is v", times(times(edges(), k(INT_MAX)), k(INT_MAX)), 1},
        {"-(v * 7)", neg(times(edges(), k(7))), 2},
        {"(-v) * 7", times(neg(edges()), k(7)), 2},
        {"((v + 3) * 5 - 2) * 7", times(minus(times(plus(edges(), k(3)), k(5)), k(2)), k(7)), 3},
        {"(v + 70000) * 70000 + 1", plus(times(plus(edges(), k(70000)), k(70000)), k(1)), 3},
        {"v * 3 + w * 3", plus(times(edges(), k(3)), times(product(), k(3))), 4},
        {"v * 3 - w * 3", minus(times(edges(), k(3)), times(product(), k(3))), 4},
        {"v * 3 + w * 5", plus(times(edges(), k(3)), times(product(), k(5))), 5},
        {"v * -3 - w", minus(times(edges(), k(-3)), product()), 4},
        {"-v + w", plus(neg(edges()), product()), 3},
        {"-v - w", minus(neg(edges()), product()), 4},
        {"(v + 1) + (w + 2)", plus(plus(edges(), k(1)), plus(product(), k(2))), 4},
        {"(v * 3) * (w * 5)", times(times(edges(), k(3)), times(product(), k(5))), 4},
        {"(v + 1) * (w * 5)", times(plus(edges(), k(1)), times(product(), k(5))), 5},
        {"(x + x) * y", times(plus(x(), x()), y()), 1},
        {"(x * 3 - x * 3) * y + v", plus(times(minus(times(x(), k(3)), times(x(), k(3))), y()), edges()), 1},
        {"y * ((x * 3) * 5) + 1", plus(times(y(), times(times(x(), k(3)), k(5))), k(1)), 2},
    };
    for (const FoldCase& c : cases) expectFolded(c);
}

TEST(CompiledTreeFolds, MasksOfOneOperationCombine) {
    // Two masks become one: 255 & 15 is 15, and 5 ^ 3 is 6. When the result no longer depends on
    // v, the tape is empty, as with 240 & 15 = 0 or INT_MIN | INT_MAX = -1. v ^ -1 equals -v - 1,
    // so it also joins negations and additions. Different operations are not merged: (v | 1) & 1
    // keeps all 3 instructions although its value is always 1.
    const FoldCase cases[] = {
        {"(v & 255) & 15", binary<And>(binary<And>(edges(), k(255)), k(15)), 2},
        {"(v & 240) & 15 is 0", binary<And>(binary<And>(edges(), k(240)), k(15)), 0},
        {"(v | 1) | 2", binary<Or>(binary<Or>(edges(), k(1)), k(2)), 2},
        {"(v | INT_MIN) | INT_MAX is -1", binary<Or>(binary<Or>(edges(), k(INT_MIN)), k(INT_MAX)), 0},
        {"(v ^ 5) ^ 5", binary<XOr>(binary<XOr>(edges(), k(5)), k(5)), 1},
        {"(v ^ 5) ^ 3", binary<XOr>(binary<XOr>(edges(), k(5)), k(3)), 2},
        {"v ^ -1", binary<XOr>(edges(), k(-1)), 2},
        {"-(v ^ -1) is v + 1", neg(binary<XOr>(edges(), k(-1))), 2},
        {"(v ^ -1) + 1 is -v", plus(binary<XOr>(edges(), k(-1)), k(1)), 2},
        {"((v ^ 5) ^ -1) ^ 5", binary<XOr>(binary<XOr>(binary<XOr>(edges(), k(5)), k(-1)), k(5)), 2},
        {"(v & 255) + 3", plus(binary<And>(edges(), k(255)), k(3)), 3},
        {"(v | 1) & 1 stays", binary<And>(binary<Or>(edges(), k(1)), k(1)), 3},
    };
    for (const FoldCase& c : cases) expectFolded(c);
}

// A value of X alone or of Y alone in a bitwise operation with another kind waits in its own tape,
// where constants and values of its kind for the same operation join it.
TEST(CompiledTreeFolds, MasksOfXOrYAloneJoinInTheirOwnTape) {
    const auto band = [](Node* a, Node* b) { return binary<And>(a, b); };
    // In (v & y) & 89 the constant moves over to y, giving v & (y & 89). The part in brackets
    // depends on Y alone, so v's addition and one And remain. (v & y) & x cannot shrink this way,
    // because x & y would itself be work for each pixel. An Or with 3 does not join the And before
    // it either.
    const FoldCase cases[] = {
        {"(x & y) & 89", band(band(x(), y()), k(89)), 1},
        {"((x * 3) & y) & 89", band(band(times(x(), k(3)), y()), k(89)), 1},
        {"(v & y) & 89", band(band(edges(), y()), k(89)), 2},
        {"(v & 89) & y", band(band(edges(), k(89)), y()), 2},
        {"89 & (y & v)", band(k(89), band(y(), edges())), 2},
        {"((v & y) & 89) & (y + 1)", band(band(band(edges(), y()), k(89)), plus(y(), k(1))), 2},
        {"(v & (x * 5)) & (x + INT_MIN)", band(band(edges(), times(x(), k(5))), plus(x(), k(INT_MIN))), 2},
        {"(v & y) & x stays", band(band(edges(), y()), x()), 3},
        {"((v & y) & 240) & 15 is 0", band(band(band(edges(), y()), k(240)), k(15)), 0},
        {"(v & y) & 0 is 0", band(band(edges(), y()), k(0)), 0},
        {"(v | y) | INT_MIN", binary<Or>(binary<Or>(edges(), y()), k(INT_MIN)), 2},
        {"(v ^ y) ^ y is v", binary<XOr>(binary<XOr>(edges(), y()), y()), 1},
        {"(v ^ y) ^ -1", binary<XOr>(binary<XOr>(edges(), y()), k(-1)), 2},
        {"(v & y) | 3 stays", binary<Or>(band(edges(), y()), k(3)), 3},
        {"-((x & y) & 7)", neg(band(band(x(), y()), k(7))), 2},
    };
    for (const FoldCase& c : cases) expectFolded(c);
}

TEST(CompiledTreeFolds, DivisionsByConstantsCombineOnlyWhereEveryQuotientIsTheSame) {
    // Divisors multiply only while the product keeps each quotient: 46341 * 46340 is 2147441940
    // and still fits in 31 bits. 65536 * 65536 exceeds the magnitude of any value, so the result
    // is 0. 65536 * 32768 is 2^31, which no positive divisor can hold, yet INT_MIN would give -1,
    // so both divisions stay. -(v / INT_MIN) stays because INT_MIN has no positive counterpart. (v
    // * 3) / 3 must stay because the product may wrap: INT_MAX * 3 becomes INT_MAX - 2, and a
    // third of that is not INT_MAX.
    const FoldCase cases[] = {
        {"(v / 3) / 7", over(over(edges(), k(3)), k(7)), 2},
        {"(v / -3) / 7", over(over(edges(), k(-3)), k(7)), 2},
        {"(v / 200) / -200", over(over(edges(), k(200)), k(-200)), 2},
        {"(w * 99991 / 46341) / 46340", over(over(times(product(), k(99991)), k(46341)), k(46340)), 3},
        {"(v / 65536) / 65536 is 0", over(over(edges(), k(65536)), k(65536)), 0},
        {"(v / 65536) / 32768 stays", over(over(edges(), k(65536)), k(32768)), 3},
        {"(v / -65536) / 32768 stays", over(over(edges(), k(-65536)), k(32768)), 3},
        {"(v / INT_MIN) / 2 is 0", over(over(edges(), k(INT_MIN)), k(2)), 0},
        {"(v / INT_MAX) / 2 is 0", over(over(edges(), k(INT_MAX)), k(2)), 0},
        {"(v / 46341) / 46340", over(over(edges(), k(46341)), k(46340)), 2},
        {"-(v / 7) is v / -7", neg(over(edges(), k(7))), 2},
        {"-(v / INT_MIN) stays", neg(over(edges(), k(INT_MIN))), 3},
        {"(v / 2) / -1 is v / -2", over(over(edges(), k(2)), k(-1)), 2},
        {"(v + 1) / 3 stays", over(plus(edges(), k(1)), k(3)), 3},
        {"(v * 3) / 3 stays", over(times(edges(), k(3)), k(3)), 3},
        {"(v / 3) * 3 stays", times(over(edges(), k(3)), k(3)), 3},
        {"(v / 0) / 5 is 0", over(over(edges(), k(0)), k(5)), 0},
        {"0 / (v / 5) is 0", over(k(0), over(edges(), k(5))), 0},
        {"5 / (v / 5)", over(k(5), over(edges(), k(5))), 3},
        {"(v / 3) / w", over(over(edges(), k(3)), product()), 4},
    };
    for (const FoldCase& c : cases) expectFolded(c);
}

namespace {

// A copy of a tree's expression, holder and all, to build on.
Node* copied(const Tree& tree) {
    Tree copy;
    EXPECT_EQ(copy.copyTree(tree.root), BuildFaults{});
    Node* node = copy.root;
    // Detaches the nodes before the local Tree goes out of scope; otherwise its destructor would
    // free what is being returned.
    copy.root = nullptr;
    node->parent = nullptr;
    return node;
}

std::int32_t operationCount(const Node& node) {
    // Tested before the arity, because a group also has one child and would be counted as an
    // operation. The holders that copied() brings into the middle of an expression add nothing
    // this way.
    if (node.typeCode() == nodeType::group) return operationCount(*static_cast<const UnaryNode&>(node).child);
    if (node.arity() == 1) return 1 + operationCount(*static_cast<const UnaryNode&>(node).child);
    if (node.arity() == 2) {
        const auto& binary = static_cast<const BinaryNode&>(node);
        return 1 + operationCount(*binary.left) + operationCount(*binary.right);
    }
    return 0;
}

std::int32_t drawConstant() {
    static constexpr std::int32_t kEdges[] = {2, 3, 7, 255, 65536, 65537, INT_MAX, INT_MIN, -2, 1 << 27, -255};
    // Half of the draws take constants at which products wrap or signs flip; 65536 drawn twice,
    // for instance, multiplies to 0.
    if (nextRandom() % 2 == 0) return kEdges[nextRandom() % std::size(kEdges)];
    return 2 + nextRandom() % 254;  // As growth draws them, but 0 and 1.
}

// Two trees over the same grown tree t that must give the same values: one whose operations the
// folds combine, and one that states the combined form; the folds make their tapes equally long.
struct Pair {
    const char* label;
    // Both functions take the copy of t and the constants a and b, and each builds its expression
    // around the copy it is given. Some pairs ignore one or both constants.
    std::function<Node*(Node*, std::int32_t, std::int32_t)> folded, combined;
    // With at most 255 each, a * b is at most 65025, so the combined divisor cannot overflow.
    bool smallConstants;  // Constants of 2 to 255 only, as division needs.
};

// Unsigned arithmetic wraps by definition where signed overflow would be undefined, so the
// combined constants are computed in it and then converted back.
std::uint32_t u(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::int32_t s(std::uint32_t v) { return static_cast<std::int32_t>(v); }

// The combined form does by hand what the folds should reach. For (a - t) * b with a = 7 and b = 3
// it is t * -3 + 21.
const Pair kPairs[] = {
    {"-(-t) and t", [](Node* t, std::int32_t, std::int32_t) { return neg(neg(t)); },
     [](Node* t, std::int32_t, std::int32_t) { return t; }, false},
    {"||t|| and |t|", [](Node* t, std::int32_t, std::int32_t) { return abs(abs(t)); },
     [](Node* t, std::int32_t, std::int32_t) { return abs(t); }, false},
    {"|-t| and |t|", [](Node* t, std::int32_t, std::int32_t) { return abs(neg(t)); },
     [](Node* t, std::int32_t, std::int32_t) { return abs(t); }, false},
    {"(t + a) - b and t + (a - b)", [](Node* t, std::int32_t a, std::int32_t b) { return minus(plus(t, k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return plus(t, k(s(u(a) - u(b)))); }, false},
    {"(a - t) * b and t * -b + a * b",
     [](Node* t, std::int32_t a, std::int32_t b) { return times(minus(k(a), t), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return plus(times(t, k(s(0u - u(b)))), k(s(u(a) * u(b)))); }, false},
    {"(t * a) * b and t * (a * b)", [](Node* t, std::int32_t a, std::int32_t b) { return times(times(t, k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return times(t, k(s(u(a) * u(b)))); }, false},
    {"(t & a) & b and t & (a & b)",
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<And>(binary<And>(t, k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<And>(t, k(a & b)); }, false},
    {"((t & Y) & a) & b and t & (Y & (a & b))",
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<And>(binary<And>(binary<And>(t, y()), k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<And>(t, binary<And>(y(), k(a & b))); }, false},
    {"(t ^ a) ^ b and t ^ (a ^ b)",
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<XOr>(binary<XOr>(t, k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return binary<XOr>(t, k(a ^ b)); }, false},
    {"(t / a) / b and t / (a * b)", [](Node* t, std::int32_t a, std::int32_t b) { return over(over(t, k(a)), k(b)); },
     [](Node* t, std::int32_t a, std::int32_t b) { return over(t, k(a * b)); }, true},
    {"-(t / a) and t / -a", [](Node* t, std::int32_t a, std::int32_t) { return neg(over(t, k(a))); },
     [](Node* t, std::int32_t a, std::int32_t) { return over(t, k(-a)); }, true},
};

}  // namespace

// Over grown and mutated trees, as breeding makes them: each pair of forms gives the values of
// evaluate, the folds make their tapes equally long, and no tape is longer than the tree's
// operations.
TEST(CompiledTreeFolds, GrownTreesKeepTheirValuesAndFoldTheirChains) {
    // A fixed seed makes the drawn constants the same on each run, so a failure can be repeated.
    seedRandom(3030);
    for (int i = 0; i < 40; ++i) {
        Tree grown;
        grow(grown);
        // Tree i gets i mutations, from none up to 39, so both freshly grown and much changed
        // trees are covered.
        for (int step = 0; step < i; ++step) ASSERT_EQ(grown.mutateRandom(), BuildFaults{});
        for (const Pair& pair : kPairs) {
            const std::int32_t a = pair.smallConstants ? 2 + nextRandom() % 254 : drawConstant();
            const std::int32_t b = pair.smallConstants ? 2 + nextRandom() % 254 : drawConstant();
            // Constants that combine into -1 fold on their own (t * -1 and t ^ -1), so the two forms differ.
            if (u(a) * u(b) == ~0u || (a ^ b) == -1) continue;
            // Each form needs its own copy of the grown tree, because the tree built from it owns
            // its nodes and grown is used again for the next pair.
            auto folded = make::tree(pair.folded(copied(grown), a, b));
            auto combined = make::tree(pair.combined(copied(grown), a, b));
            const std::string text = std::string(pair.label) + ", a=" + std::to_string(a) + " b=" + std::to_string(b) +
                                     ", t=" + printed(grown.root);
            ASSERT_EQ(firstDifference(*folded->root, kOdd), "") << text;
            ASSERT_EQ(firstDifference(*combined->root, kOdd), "") << text;
            // Both forms are compiled for the same area, so their lengths can be compared
            // directly.
            const CompiledTree one(*folded->root, kOdd.firstX, kOdd.width, kOdd.firstY, kOdd.height);
            const CompiledTree other(*combined->root, kOdd.firstX, kOdd.width, kOdd.firstY, kOdd.height);
            ASSERT_EQ(one.tapeLength(), other.tapeLength()) << text << "\n" << describeTape(one) << describeTape(other);
            // Counts the operations as written, before any fold and without groups, so a fold that
            // adds instructions would fail here even if both forms agreed.
            ASSERT_LE(one.tapeLength(), static_cast<std::size_t>(operationCount(*folded->root))) << text;
        }
    }
}
