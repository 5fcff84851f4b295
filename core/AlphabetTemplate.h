// The fixed tree of alphabet components and the character-class matching
// rule behind every alphabet entry.
//
// Every alphabet entry of an automaton names one node of this tree: the root
// "ASCII Character" (every byte), a class ("Letter", "Uppercase",
// "Lowercase", "Digit", "Other", "Extended") or a single character, whose
// name is the one-byte text holding that character. Characters are bytes,
// always compared as unsigned codes 0-255.
#pragma once

#include <bitset>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr std::string_view kAsciiCharacter = "ASCII Character";
inline constexpr std::string_view kLetter = "Letter";
inline constexpr std::string_view kUppercase = "Uppercase";
inline constexpr std::string_view kLowercase = "Lowercase";
inline constexpr std::string_view kDigit = "Digit";
inline constexpr std::string_view kOther = "Other";
inline constexpr std::string_view kExtended = "Extended";

// True when byte `c` belongs to the alphabet entry called `name`. The first
// applicable rule decides: the one-character text of c itself; the root
// (all 256 bytes); then the classes by inclusive code range: Letter 65-90
// and 97-122, Uppercase 65-90, Lowercase 97-122, Digit 48-57, Other 33-47,
// Extended 123-255. Names compare exactly and case-sensitively; any other
// text matches nothing. Codes 0-32, 58-64 and 91-96 belong to the root only.
[[nodiscard]] bool SymbolMatches(unsigned char c, std::string_view name);

// The 256-entry membership table of `name`: bit b is SymbolMatches(b, name).
[[nodiscard]] std::bitset<256> SymbolSet(std::string_view name);

// One node of the tree. Nodes live inside their TAlphabetTemplate and are
// handed out by reference; they never change after construction.
struct TTemplateNode {
  std::string Name;
  int Level = 0;  // 0 for the root, up to 3 for the letters
  const TTemplateNode* Parent = nullptr;
  std::vector<const TTemplateNode*> Children;  // in display order
};

// The tree of 217 nodes, in display (depth-first) order:
//   ASCII Character
//     Letter
//       Uppercase: "A".."Z"    Lowercase: "a".."z"
//     Digit: "0".."9"
//     Other: codes 33-47
//     Extended: codes 123-255
class TAlphabetTemplate {
 public:
  TAlphabetTemplate();
  // Nodes point at each other; a copy would point into the original.
  TAlphabetTemplate(const TAlphabetTemplate&) = delete;
  TAlphabetTemplate& operator=(const TAlphabetTemplate&) = delete;

  [[nodiscard]] const TTemplateNode& Root() const { return nodes_.front(); }

  // Every node in display order: each node before its children, children in
  // order.
  [[nodiscard]] const std::vector<TTemplateNode>& Nodes() const {
    return nodes_;
  }

  // The node called `name`, or nullptr when the tree has none.
  [[nodiscard]] const TTemplateNode* Find(std::string_view name) const;

  // The node that byte `c` stands for as an alphabet entry of its own,
  // named by its one-byte text: a copy of its leaf, or, for a byte the tree
  // shows no leaf for (codes 0-32, 58-64, 91-96), a node of level 1 whose
  // parent is the root, the only class that covers it. Such a node is no
  // child of the root and not among Nodes(): the tree stays as it is shown.
  // Adding either with TDfaDocument::AddComponent keeps the superset rule.
  [[nodiscard]] TTemplateNode CharacterNode(unsigned char c) const;

 private:
  TTemplateNode& AddNode(std::string name, TTemplateNode* parent);

  std::vector<TTemplateNode> nodes_;  // reserved once, so addresses are stable
};

// The ancestors of `node`, nearest first: its parent, then its parent's
// parent, up to the root. The root has none.
[[nodiscard]] std::vector<const TTemplateNode*> Ancestors(
    const TTemplateNode& node);

}  // namespace morvane
