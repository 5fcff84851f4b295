// The byte classes and the step rule against a plain reading of the
// documents on many random sets of small automata: two bytes are alike
// when the header scan sends them to the same column in every document of
// the set, and a step follows the cell's text as a run reads it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ByteClasses.h"
#include "core/CompiledAutomaton.h"
#include "tests/analysis/PlainReading.h"
#include "tests/support/FailureText.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

constexpr int kSets = 3000;

struct TPlainClass {
  int Least = 0;
  std::vector<int> Columns;
  int Size = 0;  // how many bytes it holds
};

// The classes by increasing least byte: every byte joins the class of the
// first byte before it with the same columns, or starts one.
std::vector<TPlainClass> PlainClasses(
    const std::vector<test::TPlainReading>& readings) {
  std::vector<TPlainClass> classes;
  for (int b = 0; b < 256; ++b) {
    std::vector<int> columns;
    for (const test::TPlainReading& reading : readings) {
      columns.push_back(reading.ColumnOf(b));
    }
    bool joined = false;
    for (TPlainClass& known : classes) {
      if (known.Columns == columns) {
        ++known.Size;
        joined = true;
        break;
      }
    }
    if (!joined) classes.push_back({b, columns, 1});
  }
  return classes;
}

std::string Shown(int least, const std::vector<int>& columns) {
  std::string text = std::to_string(least) + ":";
  for (const int c : columns) text += " " + std::to_string(c);
  return text;
}

std::vector<std::string> Shown(const std::vector<TByteClass>& classes) {
  std::vector<std::string> lines;
  for (const TByteClass& c : classes)
    lines.push_back(Shown(c.Least, c.Columns));
  return lines;
}

std::vector<std::string> Shown(const std::vector<TPlainClass>& classes) {
  std::vector<std::string> lines;
  for (const TPlainClass& c : classes) {
    lines.push_back(Shown(c.Least, c.Columns));
  }
  return lines;
}

std::vector<TByteClass> ClassesOf(
    const std::vector<std::unique_ptr<TCompiledAutomaton>>& automata) {
  switch (automata.size()) {
    case 1:
      return ByteClasses({automata[0].get()});
    case 2:
      return ByteClasses({automata[0].get(), automata[1].get()});
    default:
      return ByteClasses(
          {automata[0].get(), automata[1].get(), automata[2].get()});
  }
}

// NextState and EndAccepts for every state and column of `automaton`,
// the stopped run and the column of no header included.
void ExpectStepsFollowTexts(const TCompiledAutomaton& automaton,
                            const test::TPlainReading& reading) {
  EXPECT_FALSE(EndAccepts(automaton, kStopped));
  for (int s = 1; s <= reading.States(); ++s) {
    EXPECT_EQ(EndAccepts(automaton, s), reading.Accepts(s)) << "state " << s;
    for (int c = 0; c <= reading.Columns(); ++c) {
      EXPECT_EQ(NextState(automaton, s, c), reading.NextOnColumn(s, c))
          << "state " << s << ", column " << c;
    }
  }
}

TEST(ByteClassesTest, AgreeWithPlainReadingOnRandomSets) {
  int uncoveredShared = 0;  // sets where the bytes of no header are a class
  int splitByOther = 0;     // sets where another automaton splits a column
  int singles = 0;          // sets with a class of one byte
  int all = 0;              // sets where one class holds every byte
  for (int s = 0; s < kSets; ++s) {
    const unsigned seed = test::kRandomSeed + static_cast<unsigned>(s);
    test::RandomAutomata random(seed);
    std::vector<TDfaDocument> docs(static_cast<std::size_t>(1 + s % 3));
    for (TDfaDocument& doc : docs) doc = random.Document();
    std::vector<std::unique_ptr<TCompiledAutomaton>> automata;
    std::vector<test::TPlainReading> readings;
    for (const TDfaDocument& doc : docs) {
      automata.push_back(std::make_unique<TCompiledAutomaton>(doc));
      readings.emplace_back(doc);
    }

    const std::vector<TByteClass> classes = ClassesOf(automata);
    const std::vector<TPlainClass> expected = PlainClasses(readings);
    EXPECT_EQ(Shown(classes), Shown(expected));
    for (std::size_t i = 0; i < docs.size(); ++i) {
      ExpectStepsFollowTexts(*automata[i], readings[i]);
    }
    if (::testing::Test::HasFailure()) {
      std::string dumps;
      for (const TDfaDocument& doc : docs) {
        dumps += test::Escaped(doc.Dump()) + "--\n";
      }
      ADD_FAILURE() << "seed " << seed << ", the documents of the set:\n"
                    << dumps;
      return;
    }

    std::map<int, int> firstColumns;  // classes per column of the first
    bool uncovered = false;
    bool single = false;
    for (const TPlainClass& c : expected) {
      uncovered = uncovered || (c.Size > 1 && c.Columns[0] == 0);
      single = single || c.Size == 1;
      ++firstColumns[c.Columns[0]];
    }
    bool split = false;
    for (const auto& [column, count] : firstColumns) {
      split = split || (column != 0 && count > 1);
    }
    uncoveredShared += uncovered ? 1 : 0;
    singles += single ? 1 : 0;
    splitByOther += split ? 1 : 0;
    all += expected.size() == 1 ? 1 : 0;
  }
  // The generator must reach each shape of class in good numbers.
  EXPECT_GT(uncoveredShared, kSets / 10);
  EXPECT_GT(splitByOther, kSets / 20);
  EXPECT_GT(singles, kSets / 10);
  EXPECT_GT(all, kSets / 100);
}

TEST(ByteClassesTest, NoAutomataMakeOneClass) {
  const std::vector<TByteClass> classes = ByteClasses({});
  ASSERT_EQ(classes.size(), 1u);
  EXPECT_EQ(classes[0].Least, 0);
  EXPECT_TRUE(classes[0].Columns.empty());
}

}  // namespace
}  // namespace morvane
