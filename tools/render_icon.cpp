// Renders the program's icon: a fixed tree drawn by the program's own drawing code through its
// colour-cube palette, written as a binary PPM image on standard output (tools/make_pictures.sh
// turns it into PNG).

#include <cstdio>

#include "picture/palette.h"
#include "picture/render.h"
#include "picture/video.h"
#include "platform/scripted.h"
#include "tree/tree.h"

namespace {
Node* number(std::int32_t value) {
    auto* node = new Number();
    node->value = value;
    return node;
}
Node* variable(std::int32_t index) {
    auto* node = new Variable();
    node->value = index;
    return node;
}
template <typename Binary>
Node* binary(Node* left, Node* right) {
    auto* node = new Binary();
    node->left = left;
    node->right = right;
    left->parent = node;
    right->parent = node;
    return node;
}
template <typename Unary>
Node* unary(Node* child) {
    auto* node = new Unary();
    node->child = child;
    child->parent = node;
    return node;
}
}  // namespace

int main() {
    constexpr int kSize = 128;
    ScriptedPlatform machine;
    setVideoMode(kMode640x480);
    loadRgbPalette();
    // ((abs(X) * Y) / 7) ^ (X * X + Y * Y) / 37: rings crossed by a bow.
    Tree tree;
    Node* bow = binary<Divide>(binary<Multiply>(unary<Absolute>(variable(0)), variable(1)), number(7));
    Node* rings = binary<Divide>(binary<Plus>(binary<Multiply>(variable(0), variable(0)), binary<Multiply>(variable(1), variable(1))), number(37));
    tree.root = unary<Group>(binary<XOr>(bow, rings));
    drawTree(tree, 0, 0, kSize, kSize);
    std::printf("P6\n%d %d\n255\n", kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const EmulatedAdapter::Colour colour = machine.adapter.paletteEntry(machine.adapter.pixel(x, y));
            const unsigned char rgb[3] = {eightBitLevel(colour.red), eightBitLevel(colour.green), eightBitLevel(colour.blue)};
            std::fwrite(rgb, 1, 3, stdout);
        }
    }
    return 0;
}
