#include <gtest/gtest.h>

#include <climits>

#include "core/var_values.h"
#include "test_trees.h"

using namespace make;

TEST(Node, ConsoleAndFileForms) {
    struct Case {
        const char* label;
        Node* expression;
        const char* console;
        const char* file;
    };
    const Case cases[] = {
        {"number", number(7), "7", "7"},
        {"x", x(), "X", "var[0]"},
        {"y", y(), "Y", "var[1]"},
        {"double negate", unary<Negate>(unary<Negate>(number(5))), "--5", "--5"},
        {"minus a negation", binary<Minus>(x(), unary<Negate>(number(3))), "(X--3)", "(var[0]--3)"},
        {"nested", binary<Plus>(x(), binary<Multiply>(y(), number(17))), "(X+(Y*17))", "(var[0]+(var[1]*17))"},
        {"absolute", unary<Absolute>(y()), "abs(Y)", "abs(var[1])"},
        {"group", unary<Group>(number(7)), "(7)", "(7)"},
        {"operators", binary<Divide>(binary<And>(x(), y()), binary<Or>(binary<XOr>(x(), y()), number(0))),
         "((X&Y)/((X^Y)|0))", "((var[0]&var[1])/((var[0]^var[1])|0))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printed(c.expression), c.console) << c.label;
        EXPECT_EQ(written(c.expression), c.file) << c.label;
        delete c.expression;
    }
}

TEST(Node, ArithmeticWrapsAndDividesSafely) {
    struct Case {
        const char* label;
        Node* expression;
        std::int32_t value;
    };
    const Case cases[] = {
        {"product keeps low bits", binary<Multiply>(number(65536), number(65536)), 0},
        {"sum wraps", binary<Plus>(number(INT_MAX), number(1)), INT_MIN},
        {"difference wraps", binary<Minus>(number(INT_MIN), number(1)), INT_MAX},
        {"and", binary<And>(number(-1), number(255)), 255},
        {"xor with itself", binary<XOr>(number(12345), number(12345)), 0},
        {"or", binary<Or>(number(12), number(3)), 15},
        {"division truncates", binary<Divide>(number(7), number(-2)), -3},
        {"negative dividend truncates", binary<Divide>(number(-7), number(2)), -3},
        {"zero divisor", binary<Divide>(number(99), number(0)), 0},
        {"min over minus one", binary<Divide>(number(INT_MIN), number(-1)), INT_MIN},
        {"negate min", unary<Negate>(number(INT_MIN)), INT_MIN},
        {"absolute of min stays negative", unary<Absolute>(number(INT_MIN)), INT_MIN},
        {"absolute", unary<Absolute>(number(-5)), 5},
        {"group", unary<Group>(number(-9)), -9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expression->evaluate(), c.value) << c.label;
        delete c.expression;
    }
}

TEST(Node, VariablesReadVarValues) {
    Node* expression = binary<Minus>(x(), y());
    varValues[0] = 10;
    varValues[1] = 3;
    EXPECT_EQ(expression->evaluate(), 7);
    varValues[1] = 30;
    EXPECT_EQ(expression->evaluate(), -20);
    delete expression;
}

// A divisor of 0 leaves the dividend unevaluated; otherwise the divisor is evaluated first.
class Probe final : public TerminalNode {
public:
    Probe(std::string& calls, char label, std::int32_t result) : log(calls), name(label) { value = result; }
    std::int32_t evaluate() const override {
        log.push_back(name);
        return value;
    }
    std::string& log;
    char name;
};

TEST(Node, EvaluationOrder) {
    std::string log;
    Node* sum = binary<Plus>(new Probe(log, 'l', 1), new Probe(log, 'r', 2));
    sum->evaluate();
    EXPECT_EQ(log, "lr");
    log.clear();
    Node* quotient = binary<Divide>(new Probe(log, 'l', 8), new Probe(log, 'r', 2));
    EXPECT_EQ(quotient->evaluate(), 4);
    EXPECT_EQ(log, "rl");
    log.clear();
    Node* byZero = binary<Divide>(new Probe(log, 'l', 8), new Probe(log, 'r', 0));
    EXPECT_EQ(byZero->evaluate(), 0);
    EXPECT_EQ(log, "r");
    delete sum;
    delete quotient;
    delete byZero;
}

TEST(Node, TypeCodesArityAndNames) {
    struct Case {
        Node* node;
        NodeType type;
        std::int32_t arity;
        const char* name;
    };
    const Case cases[] = {
        {new Number(), 1, 0, "Number"},
        {new Variable(), 2, 0, "Variable"},
        {new Negate(), 257, 1, "Negate()"},
        {new Group(), 258, 1, "Group()"},
        {new Absolute(), 259, 1, "Absolute()"},
        {new Plus(), 513, 2, "Plus(,)"},
        {new Minus(), 514, 2, "Minus(,)"},
        {new Multiply(), 515, 2, "Multiply(,)"},
        {new Divide(), 516, 2, "Divide(,)"},
        {new And(), 517, 2, "And(,)"},
        {new Or(), 518, 2, "Or(,)"},
        {new XOr(), 519, 2, "XOr(,)"},
        {new Node(), 0, -1, "(Just the base node here (error))"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.node->typeCode(), c.type) << c.name;
        EXPECT_EQ(c.node->arity(), c.arity) << c.name;
        RecordingConsole recorder;
        c.node->printName(recorder);
        EXPECT_EQ(recorder.recorded, c.name);
        delete c.node;
    }
    Node base;
    EXPECT_EQ(printed(&base), "(base Node: This is an error.)");
    EXPECT_EQ(written(&base), "(base Node: This is an error.)");
}

// Counts its own destructions.
class Tracked final : public TerminalNode {
public:
    explicit Tracked(int& counter) : destroyed(counter) {}
    ~Tracked() override { ++destroyed; }
    int& destroyed;
};

TEST(Node, KeepChildrenDecidesWhetherChildrenGoToo) {
    int destroyed = 0;
    auto* left = new Tracked(destroyed);
    auto* right = new Tracked(destroyed);
    Node* kept = binary<Plus>(left, right);
    kept->keepChildren = 1;
    delete kept;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(left->evaluate(), 0);

    delete binary<Plus>(left, right);
    EXPECT_EQ(destroyed, 2);
}
