// Feeds arbitrary bytes to the tree-file parser. An error must point inside the text (or just past
// its end); a tree that parses must write back to text that parses to the same text again, and its
// compiled picture must equal what evaluate gives.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/var_values.h"
#include "picture/compiled_tree.h"
#include "platform/files.h"
#include "tree/parse.h"
#include "tree/tree.h"

namespace {

class StringFile final : public OutputFile {
public:
    bool isOpen() const override { return true; }
    void write(std::string_view bytes) override { text.append(bytes); }
    void flush() override {}
    std::string text;
};

// The file as the program's tree-file writer lays it out.
std::string fileText(const ParsedTree& parsed) {
    StringFile file;
    file.write("[Tree" + std::to_string(parsed.number) + "]\r\n");
    parsed.tree->root->write(file);
    file.write(";\r\n");
    return file.text;
}

void checkError(const ParseError& error, std::string_view text) {
    std::size_t lineStart = 0;
    for (std::int32_t line = 1; line < error.line; ++line) {
        lineStart = text.find('\n', lineStart);
        if (lineStart == std::string_view::npos) std::abort();
        ++lineStart;
    }
    if (error.column < 1 || lineStart + static_cast<std::size_t>(error.column) - 1 > text.size()) std::abort();
    if (error.message.empty()) std::abort();
}

// A 4 x 4 picture, or 2 x 2 for a tree of many nodes, whose every pixel evaluate walks it again.
void checkPicture(const Tree& tree) {
    const std::int32_t size = tree.nodeCount > 10000 ? 2 : 4;
    CompiledTree compiled(*tree.root, -size / 2, size, -size / 2, size);
    std::int32_t row[4];
    for (std::int32_t y = 0; y < size; ++y) {
        compiled.evaluateRow(y, row);
        for (std::int32_t x = 0; x < size; ++x) {
            varValues[0] = x - size / 2;
            varValues[1] = y - size / 2;
            if (tree.root->evaluate() != row[x]) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto first = parseTreeFile(text);
    if (const auto* error = std::get_if<ParseError>(&first)) {
        checkError(*error, text);
        return 0;
    }
    const std::string written = fileText(std::get<ParsedTree>(first));
    auto second = parseTreeFile(written);
    const auto* again = std::get_if<ParsedTree>(&second);
    if (again == nullptr || fileText(*again) != written) std::abort();
    if (again->tree->nodeCount != std::get<ParsedTree>(first).tree->nodeCount) std::abort();
    checkPicture(*again->tree);
    return 0;
}
