#include "tree/parse.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/random.h"
#include "picture/compiled_tree.h"
#include "platform/posix/posix_files.h"
#include "temp_folder.h"
#include "test_trees.h"
#include "workspace/tree_file.h"
#include "workspace/workspace.h"

namespace {

// The picture of an area of width x height by the program's coordinate rule.
std::vector<std::int32_t> pictureOf(const Tree& tree, std::int32_t width, std::int32_t height) {
    CompiledTree compiled(*tree.root, -width / 2, width, -height / 2, height);
    std::vector<std::int32_t> values(static_cast<std::size_t>(width * height));
    for (std::int32_t row = 0; row < height; ++row) compiled.evaluateRow(row, &values[std::size_t(row * width)]);
    return values;
}

// True when every child's parent is the node that holds it, checked without recursion.
bool parentsLinked(const Node* root) {
    if (root->parent != nullptr) return false;
    std::vector<const Node*> pending{root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        std::vector<const Node*> children;
        if (node->arity() == 1) children = {static_cast<const UnaryNode*>(node)->child};
        if (node->arity() == 2)
            children = {static_cast<const BinaryNode*>(node)->left, static_cast<const BinaryNode*>(node)->right};
        for (const Node* child : children) {
            if (child == nullptr || child->parent != node) return false;
            pending.push_back(child);
        }
    }
    return true;
}

ParsedTree parsed(const std::string& text) {
    auto result = parseTreeFile(text);
    if (auto* error = std::get_if<ParseError>(&result)) {
        ADD_FAILURE() << error->line << ":" << error->column << ": " << error->message;
        return {0, make::tree(make::number(0))};
    }
    return std::move(std::get<ParsedTree>(result));
}

std::string fileText(std::int32_t number, const std::string& expression) {
    return "[Tree" + std::to_string(number) + "]\r\n" + expression + ";\r\n";
}

}  // namespace

// Trees as the program makes them: grown, then changed by every kind of mutation, written by the
// program's own tree-file writer, read back and written again.
TEST(ParseTreeFile, TenThousandGrownAndMutatedTreesRoundTrip) {
    // On disk, so that the line ends are the CR LF of a real text file.
    TempFolder folder;
    PosixFileSystem files(folder.path.string());
    ScriptedPlatform machine(files);
    Workspace written(machine.services());
    Workspace again(machine.services());
    again.fileName = "Again";
    seedRandom(2026);
    for (int i = 0; i < 10000; ++i) {
        written.selected = 1 + i % 9;
        std::unique_ptr<Tree>& tree = written.slot(written.selected);
        if (tree == nullptr || i % 200 < 9) {
            tree = std::make_unique<Tree>();
            grow(*tree);
        }
        switch (i % 4) {
            case 0: EXPECT_EQ(tree->mutateRandom(), BuildFaults{}); break;
            case 1: EXPECT_EQ(tree->mutatePoint(), BuildFaults{}); break;
            case 2: EXPECT_EQ(tree->mutateAdd(), BuildFaults{}); break;
            case 3: EXPECT_EQ(tree->mutateSubtract(), BuildFaults{}); break;
        }
        writeTreeFile(written);
        const std::string text = folder.read("OutPut.pt");

        ParsedTree result = parsed(text);
        ASSERT_NE(result.tree, nullptr) << text;
        ASSERT_EQ(result.number, written.selected) << text;
        ASSERT_TRUE(parentsLinked(result.tree->root)) << text;
        ASSERT_EQ(result.tree->nodeCount, tree->countNodes()) << text;
        again.selected = result.number;
        again.slot(result.number) = std::move(result.tree);
        writeTreeFile(again);
        ASSERT_EQ(folder.read("Again.pt"), text);
        const bool fullSize = i % 500 == 0;
        const std::int32_t width = fullSize ? 640 : 64;
        const std::int32_t height = fullSize ? 480 : 48;
        ASSERT_EQ(pictureOf(again.tree(again.selected), width, height), pictureOf(*tree, width, height)) << text;
    }
}

TEST(ParseTreeFile, EveryFormAndLineEnd) {
    struct Case {
        const char* label;
        std::string text;
        std::int32_t number;
        std::string writtenAs;  // The root holder's file form.
        std::int32_t nodeCount;
        std::int32_t valueAt3And5;  // At X = 3, Y = 5.
    };
    const Case cases[] = {
        {"a number", fileText(1, "(7)"), 1, "(7)", 2, 7},
        {"LF line ends", "[Tree5]\n((var[0]+3));\n", 5, "((var[0]+3))", 4, 6},
        {"the seven binary forms", fileText(9, "((((var[0]|var[1])^(var[0]&6))-((var[1]/2)*(var[0]+var[1]))))"), 9,
         "((((var[0]|var[1])^(var[0]&6))-((var[1]/2)*(var[0]+var[1]))))", 16, ((3 | 5) ^ (3 & 6)) - (5 / 2) * (3 + 5)},
        {"negation binds to one operand", fileText(2, "((var[0]--3))"), 2, "((var[0]--3))", 5, 6},
        {"stacked unary forms", fileText(3, "(abs(--abs(-var[1])))"), 3, "(abs(--abs(-var[1])))", 7, 5},
        {"groups inside", fileText(4, "(((var[0])*((var[1]))))"), 4, "(((var[0])*((var[1]))))", 7, 15},
        {"the largest number", fileText(6, "(2147483647)"), 6, "(2147483647)", 2, 2147483647},
        {"a large slot number", fileText(123, "(var[1])"), 123, "(var[1])", 2, 5},
        {"typed without the root holder", fileText(7, "(var[0]*var[1])"), 7, "((var[0]*var[1]))", 4, 15},
        {"a bare terminal", fileText(8, "var[0]"), 8, "(var[0])", 2, 3},
        {"X and Y", fileText(2, "((X*Y))"), 2, "((var[0]*var[1]))", 4, 15},
        {"spaces and tabs between tokens", "[Tree3]\n ( var [ 0 ] *\t- Y\t) \t; \n", 3, "((var[0]*-var[1]))", 5, -15},
        {"spaces inside abs and var", fileText(4, "(abs ( var[ 1 ]))"), 4, "(abs(var[1]))", 3, 5},
        {"no header line", "((var[0]+3));\r\n", kDefaultTreeNumber, "((var[0]+3))", 4, 6},
        {"no semicolon", "[Tree5]\r\n((var[0]+3))\r\n", 5, "((var[0]+3))", 4, 6},
        {"no last line end", "[Tree5]\n((var[0]+3));", 5, "((var[0]+3))", 4, 6},
        {"the console form of D", "(((-(Y/--(98--Y))/-214)*--(X--(213+210))))", kDefaultTreeNumber,
         "(((-(var[1]/--(98--var[1]))/-214)*--(var[0]--(213+210))))", 22, 0},
        {"a console form with a value", "((X--(Y*-2)))", kDefaultTreeNumber, "((var[0]--(var[1]*-2)))", 8, -7},
    };
    for (const Case& c : cases) {
        const std::int64_t before = Node::liveCount();
        {
            ParsedTree result = parsed(c.text);
            ASSERT_NE(result.tree, nullptr) << c.label;
            EXPECT_EQ(result.number, c.number) << c.label;
            EXPECT_EQ(written(result.tree->root), c.writtenAs) << c.label;
            EXPECT_EQ(result.tree->root->typeCode(), nodeType::group) << c.label;
            EXPECT_TRUE(parentsLinked(result.tree->root)) << c.label;
            EXPECT_EQ(result.tree->nodeCount, c.nodeCount) << c.label;
            EXPECT_EQ(result.tree->countNodes(), c.nodeCount) << c.label;
            EXPECT_EQ(pictureOf(*result.tree, 8, 12)[std::size_t((5 + 6) * 8 + 3 + 4)], c.valueAt3And5) << c.label;
        }
        EXPECT_EQ(Node::liveCount(), before) << c.label;
    }
}

TEST(ParseTreeFile, MalformedFilesNameTheirLineColumnAndWhatWasExpected) {
    struct Case {
        const char* label;
        std::string text;
        std::int32_t line, column;
        const char* message;
    };
    const std::string tooDeep = "[Tree1]\n" + std::string(100001, '(') + "7" + std::string(100001, ')') + ";\n";
    const Case cases[] = {
        {"an empty file", "", 1, 1, "expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('"},
        {"another header", "[tree5]\r\n(7);\r\n", 1, 1, "expected '[Tree' at the start of the file"},
        {"no tree number", "[Tree]\r\n(7);\r\n", 1, 6, "expected the tree's number after '[Tree'"},
        {"a huge tree number", "[Tree2147483648]\r\n(7);\r\n", 1, 6, "number too large (at most 2147483647)"},
        {"no closing bracket", "[Tree5\r\n(7);\r\n", 1, 7, "expected ']' after the tree's number"},
        {"a blank after the header", "[Tree5] \r\n(7);\r\n", 1, 8, "expected a line end after ']'"},
        {"a lone CR", "[Tree5]\r(7);\r\n", 1, 8, "expected a line end after ']'"},
        {"an operand where an operator goes", fileText(5, "((var[0]*var[1])var[0]));"), 2, 17,
         "expected ')' or an operator"},
        {"an unclosed group", fileText(5, "((var[0]+3)"), 2, 12, "expected ')' or an operator"},
        {"an unclosed binary form", fileText(5, "((var[0]+3;"), 2, 11, "expected ')'"},
        {"an operator inside abs", fileText(5, "(abs(var[0]+1))"), 2, 12,
         "a binary operation needs parentheses around it, as in (X*Y)"},
        {"a binary operation without parentheses", "var[0]*var[1];\n", 1, 7,
         "a binary operation needs parentheses around it, as in (X*Y)"},
        {"a second operator inside parentheses", fileText(5, "(X+Y+1)"), 2, 5,
         "a binary operation needs parentheses around it, as in (X*Y)"},
        {"a blank inside a number", fileText(5, "(1 2)"), 2, 4, "expected ')' or an operator"},
        {"abs without its parenthesis", fileText(5, "(abs 7)"), 2, 6, "expected '(' after 'abs'"},
        {"var without its bracket", fileText(5, "(var 0)"), 2, 6, "expected '[' after 'var'"},
        {"a lone CR after the semicolon", "[Tree5]\r\n((var[0]+3));\r", 2, 14, "expected a line end after ';'"},
        {"a missing operand", fileText(5, "((var[0]+))"), 2, 10,
         "expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('"},
        {"a small letter for a variable", fileText(5, "(x)"), 2, 2,
         "expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('"},
        {"a third variable", fileText(5, "(var[2])"), 2, 6, "expected 0 or 1 after 'var[' (0 is X, 1 is Y)"},
        {"an unclosed variable", fileText(5, "(var[0)"), 2, 7, "expected ']' after the variable's index"},
        {"a huge number", fileText(5, "(12+2147483648)"), 2, 5, "number too large (at most 2147483647)"},
        {"a parenthesis too many", fileText(5, "((var[0]+3)))"), 2, 13, "expected ';' after the expression"},
        {"something after the expression", "[Tree5]\r\n((var[0]+3)) 7\r\n", 2, 14, "expected ';' after the expression"},
        {"the end of the file inside", "[Tree5]\r\n((var[0]+", 2, 10,
         "expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('"},
        {"a third line", "[Tree5]\r\n((var[0]+3));\r\n\r\n", 3, 1, "expected the end of the file"},
        {"nested too deep", tooDeep, 2, 100001, "expression nested deeper than 100000 levels"},
    };
    for (const Case& c : cases) {
        const std::int64_t before = Node::liveCount();
        const auto result = parseTreeFile(c.text);
        const auto* error = std::get_if<ParseError>(&result);
        ASSERT_NE(error, nullptr) << c.label;
        EXPECT_EQ(error->line, c.line) << c.label;
        EXPECT_EQ(error->column, c.column) << c.label;
        EXPECT_EQ(error->message, c.message) << c.label;
        EXPECT_EQ(Node::liveCount(), before) << c.label << ": the nodes read before the error are released";
    }
}

// Ten thousand levels of each kind of nesting, as mutation can grow them.
TEST(ParseTreeFile, TenThousandLevelsParse) {
    std::string chain = "1";
    for (int i = 0; i < 5000; ++i) chain = "(var[0]+-" + chain + ")";
    const std::string cases[] = {
        "(" + std::string(10000, '-') + "5)",
        std::string(10000, '(') + "var[0]" + std::string(10000, ')'),
        std::string(1, '(') +
            [] {
                std::string text;
                for (int i = 0; i < 10000; ++i) text += "abs(";
                return text + "-9" + std::string(10000, ')');
            }() +
            ")",
        "(" + chain + ")",
    };
    const std::int32_t values[] = {5, 2, 9, 1};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ParsedTree result = parsed(fileText(1, cases[i]));
        ASSERT_NE(result.tree, nullptr) << i;
        EXPECT_EQ(written(result.tree->root), cases[i]) << i;
        EXPECT_EQ(pictureOf(*result.tree, 6, 2)[11], values[i]) << i << ": the value at X = 2, Y = 0";
    }
}

// Trees read and released on several threads at once (as a server's requests do) each release
// every node of their own, deep ones through the release queue too.
TEST(ParseTreeFile, TreesAreReleasedOnManyThreadsAtOnce) {
    std::string deep = "[Tree1]\r\n(";
    for (int i = 0; i < 2000; ++i) deep += "(var[0]+";
    deep += "1";
    for (int i = 0; i < 2000; ++i) deep += ")";
    deep += ");\r\n";
    std::vector<std::int64_t> leftOver(8, -1);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < leftOver.size(); ++t) {
        threads.emplace_back([&, t] {
            const std::int64_t before = Node::liveCount();
            for (int round = 0; round < 20; ++round) {
                if (!std::holds_alternative<ParsedTree>(parseTreeFile(deep))) return;
            }
            leftOver[t] = Node::liveCount() - before;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < leftOver.size(); ++t) EXPECT_EQ(leftOver[t], 0) << "thread " << t;
}
