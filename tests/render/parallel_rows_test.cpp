#include "render/parallel_rows.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/var_values.h"
#include "picture/picture_rows.h"
#include "test_trees.h"

using namespace make;

namespace {
std::vector<std::uint8_t> computedOn(const Tree& tree, std::int32_t width, std::int32_t height, std::int32_t threads) {
    std::vector<std::uint8_t> picture;
    std::int32_t expectedRow = 0;
    computeRowsInOrder(tree, width, height, threads, [&](std::int32_t row, const std::uint8_t* indices) {
        EXPECT_EQ(row, expectedRow++) << "rows arrive in order";
        picture.insert(picture.end(), indices, indices + width);
    });
    EXPECT_EQ(expectedRow, height);
    return picture;
}
}  // namespace

// Odd sizes and sizes that leave a short last band; more threads than bands too.
TEST(ParallelRows, TheSamePictureOnEveryNumberOfThreads) {
    auto tree = make::tree(binary<XOr>(binary<Multiply>(x(), binary<Minus>(y(), number(7))),
                                       binary<Divide>(number(200), binary<Plus>(x(), y()))));
    struct Size {
        std::int32_t width, height;
    };
    for (const Size size : {Size{301, 203}, Size{5000, 130}, Size{1, 3}, Size{640, 480}}) {
        const std::vector<std::uint8_t> single = computedOn(*tree, size.width, size.height, 1);
        for (const std::int32_t threads : {2, 3, 7, 16, 64}) {
            EXPECT_EQ(computedOn(*tree, size.width, size.height, threads), single)
                << size.width << "x" << size.height << " on " << threads << " threads";
        }
        // The picture is the tree's, with X from -(width / 2) and Y from -(height / 2).
        for (std::int32_t row = 0; row < size.height; row += 17) {
            for (std::int32_t column = 0; column < size.width; column += 13) {
                varValues[0] = column - size.width / 2;
                varValues[1] = row - size.height / 2;
                ASSERT_EQ(single[std::size_t(row) * std::size_t(size.width) + std::size_t(column)],
                          static_cast<std::uint8_t>(tree->root->evaluate() & 255))
                    << column << "," << row;
            }
        }
    }
}
