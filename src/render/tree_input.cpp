/*
 * Classifies bytes with two predicates that part white space from controls, and scans a file with
 * each in turn.
 */
#include "render/tree_input.h"

#include <algorithm>

namespace {

bool isWhiteSpace(unsigned char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }
bool isControl(unsigned char byte) { return (byte < ' ' && !isWhiteSpace(byte)) || byte == 0x7F; }

}  // namespace

std::string notATreeFile(std::string_view bytes) {
    const auto byteIs = [](bool (*test)(unsigned char)) {
        return [test](char c) { return test(static_cast<unsigned char>(c)); };
    };
    // No bytes at all pass all_of too, so a zero-length file ends here.
    if (std::all_of(bytes.begin(), bytes.end(), byteIs(isWhiteSpace))) return "empty file";
    if (std::any_of(bytes.begin(), bytes.end(), byteIs(isControl))) return "not a tree file (binary)";
    return {};
}
