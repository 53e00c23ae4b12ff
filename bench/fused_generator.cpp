// Prints the C++ of the fused kernels of a set of benchmark trees (see fused_tree.h) into the file
// named by its first argument, with the factory named by the second, for the set named by the third
// ("61" for the 61-node trees, "bred" for the bred ones) in the form named by the fourth; a fifth
// argument "this-machine" makes kernels for a file built for the machine's own instruction set rather
// than with clones for AVX2 and the baseline. Like the compiled tree, a kernel folds constants and
// computes the subtrees of Y alone once per row; in the form "tables" the subtrees of X alone are
// computed once into column tables, in the form "lanes" every lane computes them anew, so that the
// whole expression is one loop body with no tables to load. The rest is one expression per lane.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bench_trees.h"
#include "picture/lane_kernels.h"

namespace {

enum class Kind { constant, xOnly, yOnly, mixed };

struct Value {
    Kind kind;
    std::string text;        // A C++ expression of type std::uint32_t in the context of its kind.
    std::uint32_t constant;  // For Kind::constant.
};

std::string literal(std::uint32_t value) { return std::to_string(value) + "u"; }

// A name made of a letter and a number (built by appending: GCC 12 warns falsely on "v" + string).
std::string numbered(char letter, std::size_t number) {
    std::string name(1, letter);
    name += std::to_string(number);
    return name;
}

Kind joinKinds(Kind left, Kind right) {
    if (left == Kind::constant) return right;
    if (right == Kind::constant || left == right) return left;
    return Kind::mixed;
}

// The statements of one tree's kernel, by where they run.
class Kernel {
public:
    explicit Kernel(bool inLanes) : xInLanes(inLanes) {}

    std::vector<std::string> tableLoop;  // Once per picture, per column; x is the column's X.
    std::vector<std::string> tables;     // Names of the column tables that the lanes read.
    std::vector<std::string> rowLines;   // Once per row; y is the row's Y.
    std::vector<std::string> uniforms;   // Names of divisors that are the same across a row.
    std::vector<std::string> laneLines;  // Per lane, with DIVIDE_LANES and DIVIDE_UNIFORM to fill in.
    bool laneDivision = false;
    std::string result;
    const bool xInLanes;  // The form "lanes": values of X alone are computed in the lanes.

    Value emit(const Node& node) {
        switch (node.typeCode()) {
            case nodeType::number: return constant(static_cast<std::uint32_t>(node.value));
            case nodeType::variable:
                if (node.value != 0) return Value{Kind::yOnly, "y", 0};
                return xInLanes ? Value{Kind::mixed, "xs[i]", 0} : Value{Kind::xOnly, "x", 0};
            case nodeType::group: return emit(*static_cast<const UnaryNode&>(node).child);
            case nodeType::negate:
            case nodeType::absolute: {
                const Value child = emit(*static_cast<const UnaryNode&>(node).child);
                if (child.kind == Kind::constant) return constant(static_cast<std::uint32_t>(node.evaluate()));
                const bool negate = node.typeCode() == nodeType::negate;
                return define(child.kind, negate ? "0u - " + child.text : "lanes::absolute(" + child.text + ")");
            }
            default: break;
        }
        const auto& binary = static_cast<const BinaryNode&>(node);
        const Value left = emit(*binary.left);
        const Value right = emit(*binary.right);
        const Kind kind = joinKinds(left.kind, right.kind);
        if (kind == Kind::constant) return constant(static_cast<std::uint32_t>(node.evaluate()));
        const std::string a = operand(left, kind);
        const std::string b = operand(right, kind);
        switch (node.typeCode()) {
            case nodeType::plus: return define(kind, a + " + " + b);
            case nodeType::minus: return define(kind, a + " - " + b);
            case nodeType::multiply: return define(kind, a + " * " + b);
            case nodeType::bitAnd: return define(kind, a + " & " + b);
            case nodeType::bitOr: return define(kind, a + " | " + b);
            case nodeType::bitXor: return define(kind, a + " ^ " + b);
            default: break;
        }
        return divide(kind, left, right, a, b);
    }

private:
    static Value constant(std::uint32_t value) { return {Kind::constant, literal(value), value}; }

    Value define(Kind kind, const std::string& expression) {
        const std::string name = numbered('v', next++);
        const std::string line = "const std::uint32_t " + name + " = " + expression + ";";
        if (kind == Kind::xOnly) tableLoop.push_back(line);
        if (kind == Kind::yOnly) rowLines.push_back(line);
        if (kind == Kind::mixed) laneLines.push_back(line);
        return {kind, name, 0};
    }

    // How a value is read where a node of kind `user` runs: X-only values become column tables
    // in the lanes.
    std::string operand(const Value& value, Kind user) {
        if (user != Kind::mixed || value.kind != Kind::xOnly) return value.text;
        if (value.text == "x") return "xs[i]";
        const std::string table = numbered('t', tables.size());
        tables.push_back(table);
        tableLoop.push_back(table + "[i] = " + value.text + ";");
        return table + "[i]";
    }

    // Divisions in the lanes run first in single precision, which is exact while both operands
    // fit it (see lane_kernels.h); a block where one did not runs again with exact integer division.
    Value divide(Kind kind, const Value& left, const Value& right, const std::string& a, const std::string& b) {
        if (kind != Kind::mixed) return define(kind, "lanes::divide(" + a + ", " + b + ")");
        if (left.kind == Kind::constant && lanes::fitsSingle(left.constant) == 0) {
            return define(kind, "lanes::divide(" + a + ", " + b + ")");
        }
        if (right.kind == Kind::constant) {
            const auto d = static_cast<std::int32_t>(right.constant);
            if (d == 0) return constant(0);
            if (d == 1) return define(kind, a);
            if (d == -1) return define(kind, "0u - " + a);
            const std::string exact = d == INT32_MIN ? "static_cast<std::uint32_t>(" + a + " == 0x80000000u)"
                                                     : "static_cast<std::uint32_t>(static_cast<std::int32_t>(" + a +
                                                           ") / " + std::to_string(d) + ")";
            if (lanes::fitsSingle(right.constant) == 0) return define(kind, exact);
            laneDivision = true;
            return define(kind, "SINGLE(" + a + ", " + b + ") ELSE(" + exact + ")");
        }
        laneDivision = true;
        if (right.kind == Kind::yOnly && left.kind != Kind::yOnly) {
            const std::string u = numbered('u', uniforms.size());
            uniforms.push_back(u);
            rowLines.push_back("const fused::Uniform " + u + " = fused::uniform(" + right.text + ");");
            return define(kind, "SINGLE(" + a + ", " + b + ") ELSE(fused::divideAny(" + a + ", " + u + "))");
        }
        return define(kind, "SINGLE(" + a + ", " + b + ") ELSE(lanes::divide(" + a + ", " + b + "))");
    }

    std::size_t next = 0;
};

// Picks one side of every "SINGLE(a, b) ELSE(exact)" of a line: the division in single precision,
// which also gathers whether its operands fitted, or the exact one.
std::string pickDivision(const std::string& line, bool single) {
    std::string text = line;
    for (std::size_t at = text.find("SINGLE("); at != std::string::npos; at = text.find("SINGLE(")) {
        const std::size_t otherwise = text.find(") ELSE(", at);
        const std::size_t end = text.rfind(");");
        const std::string singleArguments = text.substr(at + 7, otherwise - at - 7);
        const std::string exact = text.substr(otherwise + 7, end - otherwise - 7);
        text = text.substr(0, at) + (single ? "fused::divideSingle(" + singleArguments + ", fits)" : exact) +
               text.substr(end + 1);
    }
    return text;
}

// One loop over the lanes of a block.
std::string laneLoop(const Kernel& kernel, const std::string& indent, bool single) {
    std::string text = indent + "for (std::int32_t i = start; i < end; ++i) {\n";
    for (const std::string& line : kernel.laneLines) text += indent + "    " + pickDivision(line, single) + "\n";
    return text + indent + "    out[i] = " + kernel.result + ";\n" + indent + "}\n";
}

std::string blockBody(const Kernel& kernel, const std::string& indent) {
    if (!kernel.laneDivision) return laneLoop(kernel, indent, false);
    return indent + "std::uint32_t fits = 1;\n" + laneLoop(kernel, indent, true) + indent +
           "if (fits != 0) continue;\n" + laneLoop(kernel, indent, false);
}

std::string kernelClass(std::size_t index, const Node& root, bool xInLanes) {
    Kernel kernel(xInLanes);
    const Value value = kernel.emit(root);
    const std::string name = "Tree" + std::to_string(index);
    std::string text = "class " + name + " final : public FusedTree {\npublic:\n";
    text += "    " + name +
            "(std::int32_t firstX, std::int32_t width, std::int32_t top, std::int32_t)\n"
            "        : firstY(top), columns(width), xs(static_cast<std::size_t>(width))";
    for (const std::string& table : kernel.tables) text += ", " + table + "(static_cast<std::size_t>(width))";
    text +=
        " {\n        for (std::size_t i = 0; i < xs.size(); ++i) {\n"
        "            const auto x = static_cast<std::uint32_t>(firstX + static_cast<std::int32_t>(i));\n"
        "            xs[i] = x;\n";
    for (const std::string& line : kernel.tableLoop) text += "            " + line + "\n";
    text += "        }\n    }\n";
    text += "    void evaluateRow(std::int32_t rowIndex, std::int32_t* out) override;\n\n";
    text += "    std::int32_t firstY, columns;\n    std::vector<std::uint32_t> xs";
    for (const std::string& table : kernel.tables) text += ", " + table;
    text += ";\n};\n\n";

    if (value.kind != Kind::mixed) {
        std::cerr << "fused_generator: tree " << index << " reads fewer than two variables\n";
        return {};
    }
    kernel.result = value.text;
    text += "ZORVANE_FUSED\nvoid row" + std::to_string(index) + "(const " + name +
            "& p, std::int32_t rowIndex, std::uint32_t* out) {\n"
            "    [[maybe_unused]] const auto y = static_cast<std::uint32_t>(p.firstY + rowIndex);\n";
    for (const std::string& line : kernel.rowLines) text += "    " + line + "\n";
    text += "    const std::uint32_t* xs = p.xs.data();\n";
    for (const std::string& table : kernel.tables)
        text += "    const std::uint32_t* " + table + " = p." + table + ".data();\n";
    text +=
        "    for (std::int32_t start = 0; start < p.columns; start += fused::kBlock) {\n"
        "        const std::int32_t end = std::min(start + fused::kBlock, p.columns);\n";
    text += blockBody(kernel, "        ");
    text += "    }\n}\n\n";
    text += "void " + name +
            "::evaluateRow(std::int32_t rowIndex, std::int32_t* out) {\n"
            "    row" +
            std::to_string(index) + "(*this, rowIndex, reinterpret_cast<std::uint32_t*>(out));\n}\n\n";
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool known = arguments.size() >= 4 && (arguments[2] == "61" || arguments[2] == "bred") &&
                       (arguments[3] == "tables" || arguments[3] == "lanes");
    if (!known || arguments.size() > 5 || (arguments.size() == 5 && arguments[4] != "this-machine")) {
        std::cerr << "usage: fused_generator OUTPUT.cpp FACTORY 61|bred tables|lanes [this-machine]\n";
        return 2;
    }
    const std::string& factory = arguments[1];
    const bool xInLanes = arguments[3] == "lanes";
    const auto trees = arguments[2] == "61" ? bench::sixtyOneNodeSet() : bench::bredSet();
    std::string text = "// Generated by fused_generator from the benchmark trees (" + arguments[2] + ", " +
                       arguments[3] + "); not to be edited.\n\n";
    if (arguments.size() == 5) text += "#define ZORVANE_FUSED_FOR_THIS_MACHINE\n";
    text +=
        "#include <algorithm>\n#include <vector>\n\n#include \"fused_support.h\"\n#include \"fused_tree.h\"\n\n"
        "namespace {\n\n";
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const std::string kernel = kernelClass(i, *trees[i]->root, xInLanes);
        if (kernel.empty()) return 1;
        text += kernel;
    }
    text +=
        "}  // namespace\n\n"
        "std::unique_ptr<FusedTree> " +
        factory +
        "(std::size_t index, std::int32_t firstX, std::int32_t width,\n"
        "                                         std::int32_t firstY, std::int32_t height) {\n"
        "    switch (index) {\n";
    for (std::size_t i = 0; i < trees.size(); ++i) {
        text += "        case " + std::to_string(i) + ": return std::make_unique<Tree" + std::to_string(i) +
                ">(firstX, width, firstY, height);\n";
    }
    text += "        default: return nullptr;\n    }\n}\n";
    std::ofstream out(arguments[0], std::ios::binary);
    out << text;
    return out ? 0 : 1;
}
