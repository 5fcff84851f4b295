// The fewest entries for a byte automaton: on random partitions of the 256
// bytes every byte gets its own cells back (or no entry, when every state
// stops on it), and on partitions that a few template nodes make, a search
// through every shorter list of nodes finds none that would do.
#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/ByteClasses.h"
#include "analysis/SimplestAlphabet.h"
#include "core/AlphabetTemplate.h"
#include "core/CompiledAutomaton.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

constexpr int kAutomata = 2000;
constexpr int kSearched = 300;

// A byte automaton of `states` states whose bytes fall in the classes
// `classOf` names, with random cells (0 among them) and ends.
TByteAutomaton RandomAutomaton(const std::vector<std::uint32_t>& classOf,
                               std::uint32_t classes, std::size_t states,
                               std::mt19937& rng) {
  TByteAutomaton automaton;
  for (std::size_t b = 0; b < 256; ++b) automaton.ClassOf[b] = classOf[b];
  automaton.ClassCount = classes;
  automaton.Next.assign((states + 1) * classes, 0);
  automaton.Accepting.assign(states + 1, false);
  for (std::size_t s = 1; s <= states; ++s) {
    for (std::size_t c = 0; c < classes; ++c) {
      automaton.Next[s * classes + c] =
          static_cast<std::uint32_t>(rng() % (states + 1));
    }
    automaton.Accepting[s] = rng() % 2 == 0;
  }
  return automaton;
}

// Every byte's column in `doc` holds the cells of its class, or, for a byte
// no entry covers, the class stops every state.
void ExpectSameCells(const TByteAutomaton& automaton, const TDfaDocument& doc) {
  ASSERT_EQ(static_cast<std::size_t>(doc.StateCount()), automaton.StateCount());
  const TCompiledAutomaton compiled(doc);
  const std::size_t k = automaton.ClassCount;
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    const int column = compiled.ColumnOf(byte);
    for (std::size_t s = 1; s <= automaton.StateCount(); ++s) {
      const int next = NextState(compiled, static_cast<int>(s), column);
      ASSERT_EQ(static_cast<std::uint32_t>(next),
                automaton.Next[s * k + automaton.ClassOf[byte]])
          << "byte " << b << " in state " << s;
    }
  }
  for (std::size_t s = 1; s <= automaton.StateCount(); ++s) {
    EXPECT_EQ(compiled.EndOf(static_cast<int>(s)).Accepts,
              automaton.Accepting[s]);
  }
}

TEST(SimplestAlphabetTest, KeepsEveryByteOfAnyPartition) {
  std::mt19937 rng(test::kRandomSeed);
  int oneCharacterNames = 0;
  for (int i = 0; i < kAutomata; ++i) {
    // Classes of runs of bytes, so that some runs line up with classes of
    // the template and some cut across them.
    const auto classes = static_cast<std::uint32_t>(1 + rng() % 6);
    std::vector<std::uint32_t> classOf(256);
    auto current = static_cast<std::uint32_t>(rng() % classes);
    for (std::size_t b = 0; b < 256; ++b) {
      if (rng() % 24 == 0)
        current = static_cast<std::uint32_t>(rng() % classes);
      classOf[b] = current;
    }
    // Renumbered so that every class holds a byte.
    std::vector<int> renamed(classes, -1);
    std::uint32_t used = 0;
    for (std::uint32_t& c : classOf) {
      if (renamed[c] < 0) renamed[c] = static_cast<int>(used++);
      c = static_cast<std::uint32_t>(renamed[c]);
    }
    const TByteAutomaton automaton =
        RandomAutomaton(classOf, used, 1 + rng() % 3, rng);
    const TDfaDocument doc = DocumentOf(automaton);
    SCOPED_TRACE("automaton " + std::to_string(i) + " gives\n" +
                 test::Escaped(doc.Dump()));
    ExpectSameCells(automaton, doc);
    const TAlphabetTemplate tree;
    for (const std::string& name : doc.Alphabet()) {
      if (tree.Find(name) == nullptr) {
        ++oneCharacterNames;
        EXPECT_EQ(name.size(), 1u) << test::Escaped(name);
      }
    }
  }
  EXPECT_GT(oneCharacterNames, kAutomata / 10);
}

// --- The minimum, by search ----------------------------------------------

// Whether the entries `nodes`, in this order, give every byte a column of
// its own label (`labelOf`, with `stop` for a byte that may have none):
// each entry's bytes, those no earlier entry covers, share one label.
bool Realizes(const std::vector<const std::bitset<256>*>& nodes,
              const std::vector<int>& labelOf, int stop) {
  std::vector<int> labelOfEntry(nodes.size(), -1);
  for (std::size_t b = 0; b < 256; ++b) {
    std::size_t e = 0;
    while (e < nodes.size() && !(*nodes[e])[b]) ++e;
    const int label = labelOf[b];
    if (e == nodes.size()) {
      if (label != stop) return false;
      continue;
    }
    if (labelOfEntry[e] < 0) labelOfEntry[e] = label;
    if (labelOfEntry[e] != label) return false;
  }
  return true;
}

// Whether some list of fewer than `limit` template nodes gives every byte
// its label, trying every ordered list.
bool ShorterListExists(const std::vector<int>& labelOf, int stop,
                       std::size_t limit) {
  const TAlphabetTemplate tree;
  std::vector<std::bitset<256>> all;
  for (const TTemplateNode& node : tree.Nodes()) {
    all.push_back(SymbolSet(node.Name));
  }
  std::vector<const std::bitset<256>*> list;
  const std::function<bool()> extend = [&]() {
    if (Realizes(list, labelOf, stop)) return true;
    if (list.size() + 1 >= limit) return false;
    for (const std::bitset<256>& node : all) {
      list.push_back(&node);
      const bool found = extend();
      list.pop_back();
      if (found) return true;
    }
    return false;
  };
  return extend();
}

TEST(SimplestAlphabetTest, NoShorterAlphabetExists) {
  std::mt19937 rng(test::kRandomSeed);
  const TAlphabetTemplate tree;
  const auto& nodes = tree.Nodes();
  int searched = 0;
  for (int i = 0; searched < kSearched; ++i) {
    // A list of one to three random nodes with random labels (label 0 the
    // stop) makes the partition, so three entries always do.
    std::vector<const TTemplateNode*> made;
    std::vector<int> madeLabel;
    // Half of them classes, which are few among the nodes.
    std::vector<const TTemplateNode*> classes;
    for (const TTemplateNode& node : nodes) {
      if (!node.Children.empty()) classes.push_back(&node);
    }
    for (int e = 1 + static_cast<int>(rng() % 3); e > 0; --e) {
      made.push_back(rng() % 2 == 0 ? classes[rng() % classes.size()]
                                    : &nodes[rng() % nodes.size()]);
      madeLabel.push_back(static_cast<int>(rng() % 3));
    }
    std::vector<int> labelOf(256, 0);
    for (int b = 0; b < 256; ++b) {
      for (std::size_t e = 0; e < made.size(); ++e) {
        if (SymbolMatches(static_cast<unsigned char>(b), made[e]->Name)) {
          labelOf[static_cast<std::size_t>(b)] = madeLabel[e];
          break;
        }
      }
    }
    // Label 0 stops every state; labels 1 and 2 differ from it and from
    // each other.
    TByteAutomaton automaton;
    for (std::size_t b = 0; b < 256; ++b) {
      automaton.ClassOf[b] = static_cast<std::uint32_t>(labelOf[b]);
    }
    automaton.ClassCount = 3;
    automaton.Next = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    automaton.Accepting = {false, true, false};
    const TDfaDocument doc = DocumentOf(automaton);
    SCOPED_TRACE("made of " + std::to_string(made.size()) +
                 " entries, gives\n" + test::Escaped(doc.Dump()));
    ExpectSameCells(automaton, doc);
    ASSERT_LE(doc.Alphabet().size(), made.size());
    for (const std::string& name : doc.Alphabet()) {
      EXPECT_NE(tree.Find(name), nullptr) << test::Escaped(name);
    }
    if (doc.Alphabet().empty()) continue;
    ++searched;
    EXPECT_FALSE(ShorterListExists(labelOf, 0, doc.Alphabet().size()));
  }
}

// --- Chosen answers, ties included -----------------------------------------

TEST(SimplestAlphabetTest, Examples) {
  // Classes by byte ranges: each range [low, high] gets a label (1 or 2),
  // all other bytes label 0, which stops every state.
  struct TRange {
    int Low;
    int High;
    std::uint32_t Label;
  };
  struct TCase {
    const char* Name;
    std::vector<TRange> Ranges;
    std::vector<std::string> Alphabet;
  };
  const std::vector<TCase> cases = {
      {"bytes every state stops on need no entry", {}, {}},
      {"one column for every byte", {{0, 255, 1}}, {"ASCII Character"}},
      {"26 letters alike are one class", {{'a', 'z', 1}}, {"Lowercase"}},
      {"upper and lower case alike are one letter",
       {{'A', 'Z', 1}, {'a', 'z', 1}},
       {"Letter"}},
      {"the classes inside a class rather than the class after one",
       {{'A', 'Z', 1}, {'a', 'z', 2}},
       {"Uppercase", "Lowercase"}},
      {"a letter apart goes before its class",
       {{'a', 'z', 1}, {'q', 'q', 2}},
       {"q", "Lowercase"}},
      {"a stopping class inside a wider one gets an Error column",
       {{0, 255, 1}, {'0', '9', 0}},
       {"Digit", "ASCII Character"}},
      {"half a class each way: the class takes the label of the least byte",
       {{'0', '4', 1}, {'5', '9', 2}},
       {"5", "6", "7", "8", "9", "Digit"}},
      {"a byte with no node of its own gets its one-character name",
       {{' ', ' ', 1}},
       {" "}},
      {"and goes before the root",
       {{0, 255, 1}, {':', ':', 2}},
       {":", "ASCII Character"}},
      {"a line break, which a file cannot name, shares the root's column",
       {{0, 255, 1}, {'\t', '\t', 2}, {'\v', '\f', 2}, {0x0e, ' ', 2}},
       {"\t",   "\v",   "\f",   "\x0e", "\x0f",           "\x10",
        "\x11", "\x12", "\x13", "\x14", "\x15",           "\x16",
        "\x17", "\x18", "\x19", "\x1a", "\x1b",           "\x1c",
        "\x1d", "\x1e", "\x1f", " ",    "ASCII Character"}},
      {"and gets an entry, as any byte would, only when nothing else will do",
       {{0, 255, 2}, {'\n', '\n', 1}, {'\r', '\r', 0}},
       {"\n", "\r", "ASCII Character"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TByteAutomaton automaton;
    for (const TRange& range : c.Ranges) {
      for (int b = range.Low; b <= range.High; ++b) {
        automaton.ClassOf[static_cast<std::size_t>(b)] = range.Label;
      }
    }
    automaton.ClassCount = 3;
    automaton.Next = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    automaton.Accepting = {false, true, false};
    EXPECT_EQ(DocumentOf(automaton).Alphabet(), c.Alphabet);
  }
}

TEST(SimplestAlphabetTest, AutomatonWithoutStates) {
  const TDfaDocument doc = DocumentOf(TByteAutomaton{});
  EXPECT_EQ(doc.StateCount(), 0);
  EXPECT_TRUE(doc.Alphabet().empty());
}

}  // namespace
}  // namespace morvane
