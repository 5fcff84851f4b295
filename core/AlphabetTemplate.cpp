// The template is a vector of nodes in display order, reserved once so that
// the Parent and Children pointers between them stay valid. The six classes
// are fixed; their single-character leaves are generated from code ranges.
#include "core/AlphabetTemplate.h"

#include <array>
#include <utility>

namespace morvane {
namespace {

constexpr std::size_t kNodeCount = 217;

// The code ranges a class name covers, at most two; none for any other
// text. The one rule behind SymbolMatches and SymbolSet.
struct TCodeRanges {
  int Count = 0;
  std::array<std::pair<int, int>, 2> Ranges{};
};

TCodeRanges ClassRanges(std::string_view name) {
  if (name == kAsciiCharacter) return {1, {{{0, 255}}}};
  if (name == kLetter) return {2, {{{97, 122}, {65, 90}}}};
  if (name == kUppercase) return {1, {{{65, 90}}}};
  if (name == kLowercase) return {1, {{{97, 122}}}};
  if (name == kDigit) return {1, {{{48, 57}}}};
  if (name == kOther) return {1, {{{33, 47}}}};
  if (name == kExtended) return {1, {{{123, 255}}}};
  return {};
}

}  // namespace

bool SymbolMatches(unsigned char c, std::string_view name) {
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) == c) {
    return true;
  }
  const TCodeRanges classRanges = ClassRanges(name);
  for (int r = 0; r < classRanges.Count; ++r) {
    const auto [low, high] = classRanges.Ranges[static_cast<std::size_t>(r)];
    if (c >= low && c <= high) return true;
  }
  return false;
}

// Built from the ranges rather than by asking SymbolMatches 256 times, so a
// name that covers nothing costs a few comparisons: compiling an automaton
// calls this for every header of a table that may hold millions.
std::bitset<256> SymbolSet(std::string_view name) {
  std::bitset<256> members;
  if (name.size() == 1) members.set(static_cast<unsigned char>(name[0]));
  const TCodeRanges classRanges = ClassRanges(name);
  for (int r = 0; r < classRanges.Count; ++r) {
    const auto [low, high] = classRanges.Ranges[static_cast<std::size_t>(r)];
    for (int c = low; c <= high; ++c) members.set(static_cast<std::size_t>(c));
  }
  return members;
}

TAlphabetTemplate::TAlphabetTemplate() {
  nodes_.reserve(kNodeCount);
  auto addLeaves = [this](TTemplateNode& parent, int low, int high) {
    for (int c = low; c <= high; ++c) {
      AddNode(std::string(1, static_cast<char>(c)), &parent);
    }
  };
  TTemplateNode& root = AddNode(std::string(kAsciiCharacter), nullptr);
  TTemplateNode& letter = AddNode(std::string(kLetter), &root);
  addLeaves(AddNode(std::string(kUppercase), &letter), 65, 90);
  addLeaves(AddNode(std::string(kLowercase), &letter), 97, 122);
  addLeaves(AddNode(std::string(kDigit), &root), 48, 57);
  addLeaves(AddNode(std::string(kOther), &root), 33, 47);
  addLeaves(AddNode(std::string(kExtended), &root), 123, 255);
}

TTemplateNode& TAlphabetTemplate::AddNode(std::string name,
                                          TTemplateNode* parent) {
  TTemplateNode& node = nodes_.emplace_back();
  node.Name = std::move(name);
  node.Parent = parent;
  if (parent != nullptr) {
    node.Level = parent->Level + 1;
    parent->Children.push_back(&node);
  }
  return node;
}

const TTemplateNode* TAlphabetTemplate::Find(std::string_view name) const {
  for (const TTemplateNode& node : nodes_) {
    if (node.Name == name) return &node;
  }
  return nullptr;
}

TTemplateNode TAlphabetTemplate::CharacterNode(unsigned char c) const {
  const std::string name(1, static_cast<char>(c));
  if (const TTemplateNode* leaf = Find(name)) return *leaf;
  return TTemplateNode{name, 1, &Root(), {}};
}

std::vector<const TTemplateNode*> Ancestors(const TTemplateNode& node) {
  std::vector<const TTemplateNode*> ancestors;
  for (const TTemplateNode* p = node.Parent; p != nullptr; p = p->Parent) {
    ancestors.push_back(p);
  }
  return ancestors;
}

}  // namespace morvane
