// The template is a vector of nodes in display order, reserved once so that
// the Parent and Children pointers between them stay valid. The six classes
// are fixed; their single-character leaves are generated from code ranges.
#include "AlphabetTemplate.h"

namespace morvane {
namespace {

constexpr std::size_t kNodeCount = 217;

bool InRange(unsigned char c, int low, int high) {
  return c >= low && c <= high;
}

}  // namespace

bool SymbolMatches(unsigned char c, std::string_view name) {
  if (name.size() == 1 && static_cast<unsigned char>(name[0]) == c) {
    return true;
  }
  if (name == kAsciiCharacter) return true;
  if (name == kLetter) return InRange(c, 97, 122) || InRange(c, 65, 90);
  if (name == kUppercase) return InRange(c, 65, 90);
  if (name == kLowercase) return InRange(c, 97, 122);
  if (name == kDigit) return InRange(c, 48, 57);
  if (name == kOther) return InRange(c, 33, 47);
  if (name == kExtended) return c >= 123;
  return false;
}

std::bitset<256> SymbolSet(std::string_view name) {
  std::bitset<256> members;
  for (int c = 0; c < 256; ++c) {
    members[c] = SymbolMatches(static_cast<unsigned char>(c), name);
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

std::vector<const TTemplateNode*> Ancestors(const TTemplateNode& node) {
  std::vector<const TTemplateNode*> ancestors;
  for (const TTemplateNode* p = node.Parent; p != nullptr; p = p->Parent) {
    ancestors.push_back(p);
  }
  return ancestors;
}

}  // namespace morvane
