#include "workspace/breeding.h"

#include "evolve/tree_walk.h"
#include "workspace_fixture.h"

namespace {
std::vector<const Node*> nodesOf(const Tree& tree) {
    std::vector<const Node*> nodes;
    walkTree(tree.root, [&](Node* node) { nodes.push_back(node); });
    return nodes;
}
}  // namespace

TEST_F(WorkspaceTest, BreedingMovesTheSelectedTreeToTheCentre) {
    for (const std::int32_t selected : {3, 5}) {
        press("n");
        const Tree* parent = workspace.slot(selected).get();
        const std::string parentText = treeText(selected);
        const std::uint32_t seed = 600u + static_cast<std::uint32_t>(selected);
        seedRandom(seed);
        workspace.selected = selected;
        workspace.mutationType = MutationType::breed;
        press("m");
        EXPECT_EQ(workspace.selected, 5);
        EXPECT_EQ(workspace.slot(5).get(), parent) << "the parent itself survives, unchanged";
        EXPECT_EQ(treeText(5), parentText);

        // The children are mutated copies made in slot order 1 2 3 4 6 7 8 9.
        seedRandom(seed);
        for (const std::int32_t slot : {1, 2, 3, 4, 6, 7, 8, 9}) {
            Tree expected;
            EXPECT_EQ(expected.copyTree(parent->root), BuildFaults{});
            EXPECT_EQ(expected.mutateRandom(), BuildFaults{});
            EXPECT_EQ(treeText(slot), printed(expected.root)) << "selected " << selected << " slot " << slot;
            for (const Node* node : nodesOf(workspace.tree(slot))) {
                for (const Node* parentNode : nodesOf(*parent)) ASSERT_NE(node, parentNode);
            }
        }
    }
}

TEST_F(WorkspaceTest, MutationTypesChangeOnlyTheSelectedTree) {
    const std::pair<MutationType, BuildFaults (Tree::*)()> types[] = {{MutationType::random, &Tree::mutateRandom},
                                                                      {MutationType::point, &Tree::mutatePoint},
                                                                      {MutationType::add, &Tree::mutateAdd},
                                                                      {MutationType::subtract, &Tree::mutateSubtract}};
    for (const auto& [type, operation] : types) {
        workspace.mutationType = type;
        press("2");
        const std::string others = treeText(1) + treeText(3) + treeText(5);
        Tree expected;
        EXPECT_EQ(expected.copyTree(workspace.tree(2).root), BuildFaults{});
        seedRandom(900);
        EXPECT_EQ((expected.*operation)(), BuildFaults{});
        seedRandom(900);
        press("m");
        EXPECT_EQ(treeText(2), printed(expected.root)) << "type " << mutationName(type);
        EXPECT_EQ(treeText(1) + treeText(3) + treeText(5), others) << "type " << mutationName(type);
        EXPECT_EQ(workspace.selected, 2);
    }
    workspace.mutationType = static_cast<MutationType>(7);
    const std::string before = treeText(2);
    press("m");
    EXPECT_EQ(treeText(2), before);
    EXPECT_EQ(machine.console.recorded, "");
}
