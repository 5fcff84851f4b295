/*
 * Checks the alphabet names in two forms that have to agree: the matching rule, asked byte by byte
 * through SymbolMatches and as a whole set through SymbolSet, and the tree of TAlphabetTemplate.
 * The first two tests hold the rule to code ranges written out by hand; the later ones hold the
 * tree's order, levels, parents and lookups, and one compares the leaves below a class with the
 * rule. Each tree test builds its own tree, so no state passes between tests. Bytes are counted as
 * int and cast at the call, since an unsigned char counter would never reach 256.
 */
#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <utility>
#include <vector>

#include "core/AlphabetTemplate.h"

namespace morvane {
namespace {

using Ranges = std::vector<std::pair<int, int>>;  // inclusive code ranges

// Both ends count: {48, 57} takes 48 and 57 but not 58. An empty list gives false for every byte,
// which is how a name that matches nothing is written.
bool InAny(int c, const Ranges& ranges) {
  for (auto [low, high] : ranges) {
    if (c >= low && c <= high) return true;
  }
  return false;
}

std::string Code(int c) { return "byte " + std::to_string(c); }

TEST(SymbolMatches, EveryByteAgainstEveryClassName) {
  // The explicit length in the last entry keeps the NUL, so that name has two bytes; built from
  // the bare literal it would be "a" and match byte 97.
  const std::vector<std::pair<std::string, Ranges>> cases = {
      {"ASCII Character", {{0, 255}}},
      {"Letter", {{65, 90}, {97, 122}}},
      {"Uppercase", {{65, 90}}},
      {"Lowercase", {{97, 122}}},
      {"Digit", {{48, 57}}},
      {"Other", {{33, 47}}},
      {"Extended", {{123, 255}}},
      // Names compare exactly: other spellings and texts match nothing.
      {"ascii character", {}},
      {"letter", {}},
      {"DIGIT", {}},
      {"Digit ", {}},
      {"Letters", {}},
      {"", {}},
      {"ab", {}},
      {std::string("a\0", 2), {}},
  };
  for (const auto& [name, ranges] : cases) {
    SCOPED_TRACE("name \"" + name + "\"");
    const std::bitset<256> members = SymbolSet(name);
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(SymbolMatches(static_cast<unsigned char>(c), name),
                InAny(c, ranges))
          << Code(c);
      EXPECT_EQ(members[static_cast<std::size_t>(c)], InAny(c, ranges))
          << "SymbolSet, " << Code(c);
    }
  }
}

TEST(SymbolMatches, SingleCharacterNameMatchesOnlyItsOwnByte) {
  for (int name = 0; name < 256; ++name) {
    SCOPED_TRACE("name holds " + Code(name));
    // Where char is signed, a name above 127 holds a negative value (200 becomes -56), so this
    // also covers names whose char differs in value from the unsigned byte.
    const std::string text(1, static_cast<char>(name));
    const std::bitset<256> members = SymbolSet(text);
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(SymbolMatches(static_cast<unsigned char>(c), text), c == name)
          << Code(c);
      EXPECT_EQ(members[static_cast<std::size_t>(c)], c == name)
          << "SymbolSet, " << Code(c);
    }
  }
}

TEST(AlphabetTemplate, DisplayOrderIsDepthFirstWithLevels) {
  const TAlphabetTemplate tree;
  // 7 nodes with children and 210 leaves: 26 + 26 + 10 + 15 + 133.
  ASSERT_EQ(tree.Nodes().size(), 217u);
  EXPECT_EQ(&tree.Root(), &tree.Nodes().front());

  // Walking the children from the root must visit Nodes() in order.
  std::vector<const TTemplateNode*> walk;
  std::vector<const TTemplateNode*> pending{&tree.Root()};
  while (!pending.empty()) {
    const TTemplateNode* node = pending.back();
    pending.pop_back();
    walk.push_back(node);
    // Children go on the stack in reverse so that the first is popped next: Letter, then
    // Uppercase, before Digit.
    pending.insert(pending.end(), node->Children.rbegin(),
                   node->Children.rend());
  }
  // Fatal on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(walk.size(), tree.Nodes().size());
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const TTemplateNode& node = tree.Nodes()[i];
    SCOPED_TRACE("node " + std::to_string(i) + " \"" + node.Name + "\"");
    // Compares addresses, so Children must point at the elements of Nodes() themselves, not at
    // equal copies.
    EXPECT_EQ(walk[i], &node);
    if (node.Parent == nullptr) {
      EXPECT_EQ(i, 0u);
      EXPECT_EQ(node.Level, 0);
    } else {
      EXPECT_EQ(node.Level, node.Parent->Level + 1);
    }
  }
}

TEST(AlphabetTemplate, ClassesAndTheirChildrenInOrder) {
  const TAlphabetTemplate tree;
  auto leaves = [](int low, int high) {
    std::vector<std::string> names;
    for (int c = low; c <= high; ++c)
      names.emplace_back(1, static_cast<char>(c));
    return names;
  };
  struct Case {
    std::string name;
    int level;
    std::vector<std::string> children;
  };
  const std::vector<Case> cases = {
      {"ASCII Character", 0, {"Letter", "Digit", "Other", "Extended"}},
      {"Letter", 1, {"Uppercase", "Lowercase"}},
      {"Uppercase", 2, leaves(65, 90)},
      {"Lowercase", 2, leaves(97, 122)},
      {"Digit", 1, leaves(48, 57)},
      {"Other", 1, leaves(33, 47)},
      {"Extended", 1, leaves(123, 255)},
  };
  // Gathered in Nodes() order, so the cases above must stay depth-first.
  std::vector<std::string> innerNodes;
  for (const TTemplateNode& node : tree.Nodes()) {
    if (!node.Children.empty()) innerNodes.push_back(node.Name);
  }
  std::vector<std::string> expectedInner;
  for (const Case& c : cases) expectedInner.push_back(c.name);
  EXPECT_EQ(innerNodes, expectedInner);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TTemplateNode* node = tree.Find(c.name);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Level, c.level);
    std::vector<std::string> children;
    for (const TTemplateNode* child : node->Children) {
      children.push_back(child->Name);
      EXPECT_EQ(child->Parent, node);
    }
    EXPECT_EQ(children, c.children);
  }
}

// The tree and the matching rule must agree: a class covers exactly the
// leaves below it.
TEST(AlphabetTemplate, EachClassMatchesExactlyItsLeaves) {
  const TAlphabetTemplate tree;
  for (const TTemplateNode& node : tree.Nodes()) {
    // The root is left out because it matches all 256 bytes, while 46 of them have no leaf in the
    // tree.
    if (node.Children.empty() || node.Parent == nullptr) continue;
    SCOPED_TRACE(node.Name);
    std::vector<bool> below(256, false);
    std::vector<const TTemplateNode*> pending{&node};
    while (!pending.empty()) {
      const TTemplateNode* n = pending.back();
      pending.pop_back();
      if (n->Children.empty()) {
        ASSERT_EQ(n->Name.size(), 1u);
        // The cast keeps the index in 0 to 255; a signed char of 255 would index with -1.
        below[static_cast<unsigned char>(n->Name[0])] = true;
      }
      pending.insert(pending.end(), n->Children.begin(), n->Children.end());
    }
    for (int c = 0; c < 256; ++c) {
      EXPECT_EQ(SymbolMatches(static_cast<unsigned char>(c), node.Name),
                below[static_cast<std::size_t>(c)])
          << Code(c);
    }
  }
}

TEST(AlphabetTemplate, AncestorsNearestFirst) {
  const TAlphabetTemplate tree;
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"a", {"Lowercase", "Letter", "ASCII Character"}},
      {"Z", {"Uppercase", "Letter", "ASCII Character"}},
      {"5", {"Digit", "ASCII Character"}},
      {"/", {"Other", "ASCII Character"}},
      {"\xff", {"Extended", "ASCII Character"}},
      {"Uppercase", {"Letter", "ASCII Character"}},
      {"Extended", {"ASCII Character"}},
      {"ASCII Character", {}},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    const TTemplateNode* node = tree.Find(name);
    ASSERT_NE(node, nullptr);
    std::vector<std::string> ancestors;
    for (const TTemplateNode* a : Ancestors(*node))
      ancestors.push_back(a->Name);
    EXPECT_EQ(ancestors, expected);
    // A level is the number of ancestors: "a" has three and sits at level 3.
    EXPECT_EQ(node->Level, static_cast<int>(expected.size()));
  }
}

TEST(AlphabetTemplate, FindKnowsOnlyTreeNames) {
  const TAlphabetTemplate tree;
  // Several of these border a class: ":" (58) follows "9", "@" (64) precedes "A", "[" (91) follows
  // "Z" and "`" (96) precedes "a".
  const std::vector<std::string> absent = {
      "letter", "", " ", ":", "@", "[", "_", "`", std::string(1, '\0'),
      "Digits"};
  for (const std::string& name : absent) {
    SCOPED_TRACE("\"" + name + "\"");
    EXPECT_EQ(tree.Find(name), nullptr);
  }
  EXPECT_NE(tree.Find("\x80"), nullptr);
  EXPECT_NE(tree.Find("{"), nullptr);
}

TEST(AlphabetTemplate, CharacterNodeOfEveryByte) {
  const TAlphabetTemplate tree;
  for (int c = 0; c <= 255; ++c) {
    SCOPED_TRACE(Code(c));
    const std::string name(1, static_cast<char>(c));
    const TTemplateNode node =
        tree.CharacterNode(static_cast<unsigned char>(c));
    EXPECT_EQ(node.Name, name);
    EXPECT_TRUE(node.Children.empty());
    if (const TTemplateNode* leaf = tree.Find(name)) {
      EXPECT_EQ(node.Parent, leaf->Parent);
      EXPECT_EQ(node.Level, leaf->Level);
    } else {
      // Only the root covers it, as SymbolMatches says.
      EXPECT_EQ(node.Parent, &tree.Root());
      EXPECT_EQ(node.Level, 1);
      // Guards against a lost leaf: were "q" (113) missing from the tree, it would land in this
      // branch and fail here.
      EXPECT_TRUE(InAny(c, {{0, 32}, {58, 64}, {91, 96}}));
    }
  }
  // The tree is shown as it was: the root keeps its four children.
  EXPECT_EQ(tree.Nodes().size(), std::size_t{217});
  EXPECT_EQ(tree.Root().Children.size(), std::size_t{4});
}

}  // namespace
}  // namespace morvane
