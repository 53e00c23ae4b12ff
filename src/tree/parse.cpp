#include "tree/parse.h"

#include <algorithm>
#include <vector>

#include "tree/build.h"

namespace {

using Owned = std::unique_ptr<Node>;
using BinaryMaker = Node* (*)(Node*, Node*);

// The class that a binary form's operator character names, as the nodes' write spells them.
BinaryMaker binaryMakerFor(char op) {
    switch (op) {
        case '+': return make::binary<Plus>;
        case '-': return make::binary<Minus>;
        case '*': return make::binary<Multiply>;
        case '/': return make::binary<Divide>;
        case '&': return make::binary<And>;
        case '|': return make::binary<Or>;
        case '^': return make::binary<XOr>;
        default: return nullptr;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

constexpr const char* kExpectedOperand = "expected a number, X, Y, var[0], var[1], '-', 'abs(' or '('";
constexpr const char* kNeedsParentheses = "a binary operation needs parentheses around it, as in (X*Y)";

// A form whose operands are still being read: "-", "abs(", or "(" with its left operand and
// operator once they are read (a Group when ")" follows the first operand instead).
struct Opening {
    enum class Kind { negate, absolute, parenthesis } kind;
    Owned left;
    BinaryMaker makeBinary = nullptr;
};

// Reads one tree file from the front. Every reading step either advances or records the first
// error and fails; nodes made before an error are released with their owners.
class Reader {
public:
    explicit Reader(std::string_view fileText) : text(fileText) {}

    // The header line when there is one; number keeps its default when there is none.
    bool header(std::int32_t& number);
    Owned expression();
    bool trailer();

    const ParseError& error() const { return failure; }
    std::int32_t nodesMade() const { return made; }

private:
    Owned operand(std::vector<Opening>& open);
    Owned number();
    Owned variable();
    // Reads digits into value; fails when there are none or they exceed a signed 32-bit number.
    bool decimal(std::int32_t& value, const char* what);
    bool lineEnd(const char* message);

    char peek() const { return position < text.size() ? text[position] : '\0'; }
    void skipBlanks() {
        while (position < text.size() && isBlank(text[position])) ++position;
    }
    bool take(char c) {
        if (position >= text.size() || text[position] != c) return false;
        ++position;
        return true;
    }
    bool take(std::string_view word) {
        if (text.substr(position, word.size()) != word) return false;
        position += word.size();
        return true;
    }
    Owned counted(Node* node) {
        ++made;
        return Owned(node);
    }
    // What a failed step returns: false to a step that yields a flag, no node to one that makes a node.
    struct Failed {
        operator bool() const { return false; }
        operator Owned() const { return nullptr; }
    };
    // Records the error at the current position and fails.
    Failed fail(const char* message) { return failAt(position, message); }
    Failed failAt(std::size_t at, const char* message);
    // Fails with kNeedsParentheses when an operator stands where another form was expected, since
    // a binary operation is only read inside its own parentheses, else with message.
    Failed failExpecting(const char* message) {
        return fail(binaryMakerFor(peek()) != nullptr ? kNeedsParentheses : message);
    }

    std::string_view text;
    std::size_t position = 0;
    std::int32_t made = 0;
    ParseError failure{0, 0, {}};
};

Reader::Failed Reader::failAt(std::size_t at, const char* message) {
    const std::string_view before = text.substr(0, at);
    const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    failure = {static_cast<std::int32_t>(1 + std::count(before.begin(), before.end(), '\n')),
               static_cast<std::int32_t>(at - lineStart + 1), message};
    return {};
}

bool Reader::decimal(std::int32_t& value, const char* what) {
    const std::size_t start = position;
    if (!isDigit(peek())) return fail(what);
    std::int64_t total = 0;
    while (isDigit(peek())) {
        total = total * 10 + (text[position++] - '0');
        if (total > INT32_MAX) return failAt(start, "number too large (at most 2147483647)");
    }
    value = static_cast<std::int32_t>(total);
    return true;
}

bool Reader::lineEnd(const char* message) {
    if (take("\r\n") || take('\n')) return true;
    return fail(message);
}

bool Reader::header(std::int32_t& number) {
    if (peek() != '[') return true;
    if (!take("[Tree")) return fail("expected '[Tree' at the start of the file");
    if (!decimal(number, "expected the tree's number after '[Tree'")) return false;
    if (!take(']')) return fail("expected ']' after the tree's number");
    return lineEnd("expected a line end after ']'");
}

Owned Reader::number() {
    std::int32_t value = 0;
    if (!decimal(value, "expected a number")) return nullptr;
    return counted(make::number(value));
}

Owned Reader::variable() {
    skipBlanks();
    const char index = peek();
    if (index != '0' && index != '1') return fail("expected 0 or 1 after 'var[' (0 is X, 1 is Y)");
    ++position;
    skipBlanks();
    if (!take(']')) return fail("expected ']' after the variable's index");
    return counted(index == '0' ? make::x() : make::y());
}

// Takes the openings in front of a terminal, then the terminal itself.
Owned Reader::operand(std::vector<Opening>& open) {
    for (;;) {
        if (open.size() >= static_cast<std::size_t>(kMaxParseDepth)) {
            return fail("expression nested deeper than 100000 levels");
        }
        skipBlanks();
        if (take('-')) {
            open.push_back({Opening::Kind::negate, nullptr});
        } else if (take("abs")) {
            skipBlanks();
            if (!take('(')) return fail("expected '(' after 'abs'");
            open.push_back({Opening::Kind::absolute, nullptr});
        } else if (take('(')) {
            open.push_back({Opening::Kind::parenthesis, nullptr});
        } else if (take("var")) {
            skipBlanks();
            if (!take('[')) return fail("expected '[' after 'var'");
            return variable();
        } else if (take('X')) {
            return counted(make::x());
        } else if (take('Y')) {
            return counted(make::y());
        } else if (isDigit(peek())) {
            return number();
        } else {
            return fail(kExpectedOperand);
        }
    }
}

// Reads operands and closes the forms around them with an explicit stack of openings, so that
// the depth of the expression costs heap, not call stack.
Owned Reader::expression() {
    std::vector<Opening> open;
    for (;;) {
        Owned node = operand(open);
        if (!node) return nullptr;
        bool operandDone = false;
        while (!operandDone) {
            if (open.empty()) return node;
            Opening& top = open.back();
            skipBlanks();
            switch (top.kind) {
                case Opening::Kind::negate: node = counted(make::unary<Negate>(node.release())); break;
                case Opening::Kind::absolute:
                    if (!take(')')) return failExpecting("expected ')'");
                    node = counted(make::unary<Absolute>(node.release()));
                    break;
                case Opening::Kind::parenthesis:
                    if (top.makeBinary == nullptr) {
                        if (take(')')) {
                            node = counted(make::unary<Group>(node.release()));
                            break;
                        }
                        top.makeBinary = binaryMakerFor(peek());
                        if (top.makeBinary == nullptr) return fail("expected ')' or an operator");
                        ++position;
                        top.left = std::move(node);
                        operandDone = true;  // Its right operand comes next.
                        continue;
                    }
                    if (!take(')')) return failExpecting("expected ')'");
                    node = counted(top.makeBinary(top.left.release(), node.release()));
                    break;
            }
            open.pop_back();
        }
    }
}

// The ";" and the line end are optional, as in the console form, but nothing may follow them.
bool Reader::trailer() {
    skipBlanks();
    const bool semicolon = take(';');
    skipBlanks();
    if (position == text.size()) return true;
    if (!take("\r\n") && !take('\n')) {
        return semicolon ? fail("expected a line end after ';'") : failExpecting("expected ';' after the expression");
    }
    if (position != text.size()) return fail("expected the end of the file");
    return true;
}

}  // namespace

std::variant<ParsedTree, ParseError> parseTreeFile(std::string_view text) {
    Reader reader(text);
    std::int32_t number = kDefaultTreeNumber;
    if (!reader.header(number)) return reader.error();
    Owned expression = reader.expression();
    if (!expression || !reader.trailer()) return reader.error();
    std::int32_t count = reader.nodesMade();
    auto tree = std::make_unique<Tree>();  // Before the expression leaves its owner, should memory run out.
    if (expression->typeCode() != nodeType::group) {
        auto holder = std::make_unique<Group>();
        holder->child = expression.release();
        holder->child->parent = holder.get();
        expression = std::move(holder);
        ++count;
    }
    tree->root = expression.release();
    tree->nodeCount = count;
    return ParsedTree{number, std::move(tree)};
}
