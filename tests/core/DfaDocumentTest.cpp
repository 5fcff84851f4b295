/*
 * Runs the editing calls of an automaton document and compares the result, mostly as the whole
 * text of Dump, with an exact expectation. That text is the alphabet joined with '|' on one line,
 * then the table row by row: headers ending in "EOS", then a line per state. The fixture's helpers
 * build a document, fill its cells with distinct texts and check a wiped table. A typical test
 * adds entries, then states, then fills the cells, and that order matters because a successful
 * alphabet change empties them again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane {
namespace {

// No names give "", and {"Digit", "a"} gives "Digit|a", the same form as the first line of a dump.
std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += '|';
    joined += names[i];
  }
  return joined;
}

// The refusal is compared word for word, so a change to the message in the document has to be made
// here too.
std::string Superset(const std::string& name) {
  return "The superset \"" + name + "\" is already part of your alphabet.";
}

// GoogleTest builds a new fixture for each test, so doc_ starts empty there. Tests that loop over
// cases share one fixture and must reset doc_ themselves.
class DfaDocumentTest : public ::testing::Test {
 protected:
  // An unknown name records a failure but still returns a valid node, the root, so the test runs
  // on and later failures in it may only follow from this one.
  const TTemplateNode& Node(const std::string& name) const {
    const TTemplateNode* node = tree_.Find(name);
    if (node == nullptr) {
      ADD_FAILURE() << "no template node \"" << name << "\"";
      return tree_.Root();
    }
    return *node;
  }

  // Names go through AddComponent and its superset rule, so "a" followed by "Letter" leaves just
  // "Letter". A failed ASSERT leaves this helper only; the calling test continues with the names
  // added so far.
  void Add(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      const TEditResult result = doc_.AddComponent(Node(name));
      ASSERT_TRUE(result.ok()) << result.error();
    }
  }

  void AddStates(int count) {
    for (int i = 0; i < count; ++i) doc_.AddState();
  }

  // Gives every state and "EOS" cell a text of its own, so a cell that is
  // wiped, moved or kept shows up in the dump.
  void FillCells() {
    // Row 0 holds the headers and column 0 the state names, so both loops start at 1. Without
    // states RowCount is 1 and nothing is written.
    for (int r = 1; r < doc_.RowCount(); ++r) {
      for (int c = 1; c < doc_.ColCount(); ++c) {
        ASSERT_TRUE(doc_.SetTransition(
            r, c, "r" + std::to_string(r) + "c" + std::to_string(c)));
      }
    }
  }

  // The dump without its alphabet line.
  std::string TableDump() const {
    const std::string dump = doc_.Dump();
    // If the dump had no line break, find would give npos, and npos + 1 wraps to 0, so the whole
    // text would come back.
    return dump.substr(dump.find('\n') + 1);
  }

  // The table a successful alphabet change leaves: current headers, state
  // names, every other cell empty.
  void ExpectWipedTable() const {
    // One column for the state names, n for the entries and one for "EOS" make n + 2. The check
    // needs at least one state, because a table without states has a single column.
    const int n = static_cast<int>(doc_.Alphabet().size());
    ASSERT_EQ(doc_.RowCount(), doc_.StateCount() + 1);
    ASSERT_EQ(doc_.ColCount(), n + 2);
    for (int c = 1; c <= n; ++c) {
      EXPECT_EQ(doc_.Cell(0, c),
                doc_.Alphabet()[static_cast<std::size_t>(c - 1)])
          << "header " << c;
    }
    EXPECT_EQ(doc_.Cell(0, n + 1), "EOS");
    for (int r = 1; r <= doc_.StateCount(); ++r) {
      EXPECT_EQ(doc_.Cell(r, 0), StateName(r));
      for (int c = 1; c <= n + 1; ++c) {
        EXPECT_EQ(doc_.Cell(r, c), "") << "cell " << r << "," << c;
      }
    }
  }

  TAlphabetTemplate tree_;
  TDfaDocument doc_;
};

// The starting alphabets are built with AppendAlphabetItem, which lets in duplicates, unknown
// names and overlapping classes. AddComponent must then either drop the entries the new node
// covers and append it at the end, or refuse and change nothing.
TEST_F(DfaDocumentTest, AddComponentRemovesSubtreeOrRefusesForSuperset) {
  struct Case {
    std::vector<std::string> before;  // as a file could bring them in
    std::string add;
    std::string after;    // the alphabet on success
    std::string refusal;  // or the exact refusal
  };
  // For "Letter" added to a, Z, Digit, the first two lie below it and go, Digit stays, and the
  // result is "Digit|Letter". Adding an entry already present moves it to the end. Names are
  // matched exactly, so "letter" survives. With two supersets present the refusal names the nearer
  // one, whatever their order: "a" is refused for "Lowercase", not for "ASCII Character".
  const std::vector<Case> cases = {
      {{"a", "Z", "Digit"}, "Letter", "Digit|Letter", ""},
      {{"A", "b"}, "Uppercase", "b|Uppercase", ""},
      {{"Digit", "a", "!", "\xe9"}, "ASCII Character", "ASCII Character", ""},
      {{}, "ASCII Character", "ASCII Character", ""},
      {{"_", "Digit", std::string(1, '\0'), " "},
       "ASCII Character",
       "ASCII Character",
       ""},
      {{"a", "Digit"}, "a", "Digit|a", ""},
      {{"Digit", "Letter", "Other"}, "Letter", "Digit|Other|Letter", ""},
      {{"a", "a", "Digit", "a"}, "Lowercase", "Digit|Lowercase", ""},
      {{"junk", "a", "letter"}, "Letter", "junk|letter|Letter", ""},
      {{"Letter"}, "a", "", Superset("Letter")},
      {{"Letter"}, "Uppercase", "", Superset("Letter")},
      {{"Lowercase"}, "a", "", Superset("Lowercase")},
      {{"ASCII Character", "Lowercase"}, "a", "", Superset("Lowercase")},
      {{"Lowercase", "ASCII Character"}, "a", "", Superset("Lowercase")},
      {{"Letter", "ASCII Character"}, "z", "", Superset("Letter")},
      {{"ASCII Character"}, "Digit", "", Superset("ASCII Character")},
      {{"ASCII Character"}, "\xff", "", Superset("ASCII Character")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + Joined(c.before) + "] + " + c.add);
    doc_ = TDfaDocument();
    for (const std::string& name : c.before) doc_.AppendAlphabetItem(name);
    AddStates(2);
    // The cells need text before the change; otherwise an alphabet change that forgot to wipe them
    // would still pass ExpectWipedTable.
    FillCells();
    const std::string before = doc_.Dump();

    const TEditResult result = doc_.AddComponent(Node(c.add));

    // An empty refusal marks a case that must succeed.
    if (!c.refusal.empty()) {
      EXPECT_FALSE(result.ok());
      EXPECT_EQ(result.error(), c.refusal);
      EXPECT_EQ(doc_.Dump(), before);
    } else {
      EXPECT_TRUE(result.ok()) << result.error();
      EXPECT_EQ(result.error(), "");
      EXPECT_EQ(Joined(doc_.Alphabet()), c.after);
      ExpectWipedTable();
    }
  }
}

TEST_F(DfaDocumentTest, AddingAnyByteKeepsTheSupersetRule) {
  struct Case {
    std::vector<std::string> before;
    unsigned char add;
    std::string after;    // the alphabet on success
    std::string refusal;  // or the exact refusal
  };
  // The '\0' is appended as a char because a literal such as "Digit|\0" would end at the zero byte
  // when turned into a string.
  const std::vector<Case> cases = {
      {{"Letter", "Digit"}, '_', "Letter|Digit|_", ""},
      {{"_", "Digit"}, '_', "Digit|_", ""},  // moves to the end
      {{"Digit"}, '\0', std::string("Digit|") + '\0', ""},
      {{"ASCII Character"}, ' ', "", Superset("ASCII Character")},
      {{"ASCII Character"}, '\t', "", Superset("ASCII Character")},
      // A byte with a leaf is that leaf, with its classes.
      {{"b", "Digit"}, 'a', "b|Digit|a", ""},
      {{"Lowercase"}, 'a', "", Superset("Lowercase")},
      {{"Other"}, '/', "", Superset("Other")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("[" + Joined(c.before) + "] + byte " + std::to_string(c.add));
    doc_ = TDfaDocument();
    for (const std::string& name : c.before) doc_.AppendAlphabetItem(name);
    AddStates(2);
    FillCells();
    const std::string before = doc_.Dump();

    const TEditResult result = doc_.AddComponent(tree_.CharacterNode(c.add));

    // A successful edit has an empty error text, so this one comparison covers both outcomes.
    EXPECT_EQ(result.error(), c.refusal);
    if (c.refusal.empty()) {
      EXPECT_EQ(Joined(doc_.Alphabet()), c.after);
      ExpectWipedTable();
    } else {
      EXPECT_EQ(doc_.Dump(), before);
    }
  }
}

TEST_F(DfaDocumentTest, RemovalsWipeCellsButNoOpsKeepThem) {
  Add({"Letter", "Digit", "Other"});
  AddStates(2);
  FillCells();
  // Indexes count from 0, so this removes "Digit", the second of three entries.
  doc_.RemoveItem(1);
  EXPECT_EQ(doc_.Dump(),
            "Letter|Other\n|Letter|Other|EOS\nState 1|||\nState 2|||\n");

  // The removal emptied the cells, so they are filled again to make an unwanted wipe visible. Two
  // entries remain, which makes 2 the first index out of range.
  FillCells();
  const std::string filled = doc_.Dump();
  doc_.RemoveItem(2);
  EXPECT_EQ(doc_.Dump(), filled) << "index out of range";

  doc_.ClearAlphabet();
  EXPECT_EQ(doc_.Dump(), "\n|EOS\nState 1|\nState 2|\n");

  FillCells();
  const std::string eosOnly = doc_.Dump();
  doc_.ClearAlphabet();
  EXPECT_EQ(doc_.Dump(), eosOnly) << "clearing an empty alphabet";
}

// Unlike RemoveItem, this call changes the alphabet list alone: the table keeps its old headers
// and cells. Entries equal to the node or below it go, so "Digit" also takes "5", while the
// unknown name "x!" survives even the removal of "ASCII Character".
TEST_F(DfaDocumentTest, RemoveComponentItemsLeavesOtherEntriesAndTable) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Lowercase", "Digit|5|Letter|x!"},
      {"Letter", "Digit|5|x!"},
      {"Digit", "a|b|Letter|x!"},
      {"b", "a|Digit|5|Letter|x!"},
      {"Extended", "a|Digit|5|b|Letter|x!"},
      {"ASCII Character", "x!"},
  };
  for (const auto& [node, after] : cases) {
    SCOPED_TRACE(node);
    doc_ = TDfaDocument();
    for (const char* name : {"a", "Digit", "5", "b", "Letter", "x!"}) {
      doc_.AppendAlphabetItem(name);
    }
    AddStates(1);
    FillCells();
    const std::string table = TableDump();

    doc_.RemoveComponentItems(Node(node));

    EXPECT_EQ(Joined(doc_.Alphabet()), after);
    EXPECT_EQ(TableDump(), table);
  }
}

TEST_F(DfaDocumentTest, TableWaitsForFirstStateThenGrowsRowByRow) {
  Add({"Digit", "Letter"});
  EXPECT_EQ(doc_.Dump(), "Digit|Letter\n\n");
  EXPECT_EQ(doc_.RowCount(), 1);
  EXPECT_EQ(doc_.ColCount(), 1);
  doc_.RemoveItem(0);
  doc_.AppendAlphabetItem("Other");
  // Even a full rebuild makes no headers while there are no states: the table stays one empty
  // cell, shown as an empty second line.
  doc_.RebuildStateTable(true);
  EXPECT_EQ(doc_.Dump(), "Letter|Other\n\n");

  doc_.AddState();
  EXPECT_EQ(doc_.Dump(), "Letter|Other\n|Letter|Other|EOS\nState 1|||\n");
  FillCells();
  doc_.AddState();
  EXPECT_EQ(doc_.Dump(),
            "Letter|Other\n|Letter|Other|EOS\n"
            "State 1|r1c1|r1c2|r1c3\nState 2|||\n");
  EXPECT_EQ(doc_.StateCount(), 2);
}

TEST_F(DfaDocumentTest, RebuildStateTableClearsAllRowsOrOnlyTheLast) {
  Add({"Digit"});
  AddStates(2);
  FillCells();
  // With false only the last row is emptied, so State 1 keeps its texts; with true every state row
  // is.
  doc_.RebuildStateTable(false);
  EXPECT_EQ(doc_.Dump(), "Digit\n|Digit|EOS\nState 1|r1c1|r1c2\nState 2||\n");
  FillCells();
  doc_.RebuildStateTable(true);
  EXPECT_EQ(doc_.Dump(), "Digit\n|Digit|EOS\nState 1||\nState 2||\n");

  // An entry appended the way a file brings it in gets its column only when
  // the table is rebuilt.
  doc_.AppendAlphabetItem("Other");
  // Still the names, "Digit" and "EOS": appending did not touch the table.
  EXPECT_EQ(doc_.ColCount(), 3);
  doc_.RebuildStateTable(true);
  EXPECT_EQ(doc_.Dump(),
            "Digit|Other\n|Digit|Other|EOS\nState 1|||\nState 2|||\n");
}

TEST_F(DfaDocumentTest, EmptyAlphabetWithStatesHasNamesAndEos) {
  AddStates(1);
  EXPECT_EQ(doc_.Dump(), "\n|EOS\nState 1|\n");
  EXPECT_EQ(doc_.EosColumn(), 1);
}

// Rows are renumbered but the texts in their cells are not. After State 2 of three is removed,
// State 1 still points to "State 3", which no longer exists, and the old third row, now State 2,
// points to itself.
TEST_F(DfaDocumentTest, RemoveStateMovesRowsUpAndKeepsStaleTexts) {
  Add({"Letter"});
  AddStates(3);
  ASSERT_TRUE(doc_.SetTransition(1, 1, "State 3"));
  ASSERT_TRUE(doc_.SetTransition(1, 2, "Accept"));
  ASSERT_TRUE(doc_.SetTransition(2, 1, "State 1"));
  ASSERT_TRUE(doc_.SetTransition(2, 2, "Error"));
  ASSERT_TRUE(doc_.SetTransition(3, 1, "State 2"));
  const std::string three = doc_.Dump();

  // The extreme values would expose a range check that overflows, for instance by computing k + 1
  // or k - 1.
  for (int k : {0, -1, 4, INT_MAX, INT_MIN}) {
    doc_.RemoveState(k);
    EXPECT_EQ(doc_.Dump(), three) << "k = " << k;
  }

  doc_.RemoveState(2);
  EXPECT_EQ(doc_.StateCount(), 2);
  EXPECT_EQ(doc_.Dump(),
            "Letter\n|Letter|EOS\nState 1|State 3|Accept\nState 2|State 2|\n");

  doc_.RemoveState(2);
  EXPECT_EQ(doc_.Dump(), "Letter\n|Letter|EOS\nState 1|State 3|Accept\n");

  doc_.RemoveState(1);
  EXPECT_EQ(doc_.StateCount(), 0);
  EXPECT_EQ(doc_.Dump(), "Letter\n\n");

  // The texts of removed states never come back.
  doc_.AddState();
  EXPECT_EQ(doc_.Dump(), "Letter\n|Letter|EOS\nState 1||\n");
}

TEST_F(DfaDocumentTest, RemoveFirstStateRenumbersTheRest) {
  Add({"Digit"});
  AddStates(3);
  FillCells();
  // The cell texts carry their original row number, so r2c1 under "State 1" shows that the second
  // row moved up whole.
  doc_.RemoveState(1);
  EXPECT_EQ(doc_.Dump(),
            "Digit\n|Digit|EOS\nState 1|r2c1|r2c2\nState 2|r3c1|r3c2\n");
}

TEST_F(DfaDocumentTest, SetTransitionOnlyInsideStateRowsAndColumns) {
  EXPECT_FALSE(doc_.SetTransition(0, 0, "x")) << "without states";
  EXPECT_FALSE(doc_.SetTransition(1, 1, "x")) << "without states";
  EXPECT_EQ(doc_.Dump(), "\n\n");

  Add({"Letter", "Digit"});
  AddStates(2);
  struct Case {
    int row, col;
    bool set;
  };
  // With two entries and two states the writable cells are rows 1 to 2 and columns 1 to 3, the
  // last being "EOS". Row 3 and column 4 are the first ones outside.
  const std::vector<Case> cases = {
      {1, 1, true},   {2, 3, true},   {2, 2, true},        {0, 1, false},
      {1, 0, false},  {0, 0, false},  {3, 1, false},       {1, 4, false},
      {-1, 1, false}, {1, -1, false}, {INT_MAX, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    const std::string before = doc_.Dump();
    EXPECT_EQ(doc_.SetTransition(c.row, c.col, "State 2").ok(), c.set);
    if (c.set) {
      EXPECT_EQ(doc_.Cell(c.row, c.col), "State 2");
    } else {
      EXPECT_EQ(doc_.Dump(), before);
    }
  }
}

TEST_F(DfaDocumentTest, CellOutsideTableIsEmpty) {
  Add({"Digit"});
  AddStates(1);
  // The table has rows 0 to 1 and columns 0 to 2, so {2, 0} and {0, 3} lie just past its edges.
  for (auto [row, col] : {std::pair{-1, 0},
                          {0, -1},
                          {2, 0},
                          {0, 3},
                          {INT_MIN, INT_MIN},
                          {INT_MAX, INT_MAX}}) {
    EXPECT_EQ(doc_.Cell(row, col), "") << row << "," << col;
  }
}

TEST_F(DfaDocumentTest, TransitionChoicesDefaultFirst) {
  struct Case {
    int entries, states, col;
    std::vector<std::string> choices;
  };
  // Columns of alphabet entries offer "Error" and every state, the end column "Error" and
  // "Accept". The end column follows from the alphabet, not the table: with two entries and no
  // states, column 3 still offers "Accept".
  const std::vector<Case> cases = {
      {2, 3, 1, {"Error", "State 1", "State 2", "State 3"}},
      {2, 3, 2, {"Error", "State 1", "State 2", "State 3"}},
      {2, 3, 3, {"Error", "Accept"}},
      {0, 1, 1, {"Error", "Accept"}},
      {1, 12, 2, {"Error", "Accept"}},
      {2, 0, 1, {"Error"}},
      {2, 0, 3, {"Error", "Accept"}},
  };
  const std::vector<std::string> names = {"Letter", "Digit"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries, " +
                 std::to_string(c.states) + " states, column " +
                 std::to_string(c.col));
    doc_ = TDfaDocument();
    // Passes the first c.entries names as an iterator range, so entries must not exceed the two
    // names listed.
    Add({names.begin(), names.begin() + c.entries});
    AddStates(c.states);
    EXPECT_EQ(doc_.TransitionChoices(c.col), c.choices);
  }
}

TEST_F(DfaDocumentTest, FindAlphabetItemFirstExactMatch) {
  for (const char* name : {"a", "Letter", "a", "\xe9"}) {
    doc_.AppendAlphabetItem(name);
  }
  // "a" stands at 0 and 2 and the first is reported. Case and trailing spaces count, and -1 means
  // not found.
  const std::vector<std::pair<std::string, int>> cases = {
      {"a", 0},  {"Letter", 1}, {"\xe9", 3},     {"letter", -1},
      {"A", -1}, {"", -1},      {"Letter ", -1},
  };
  for (const auto& [name, index] : cases) {
    EXPECT_EQ(doc_.FindAlphabetItem(name), index) << "\"" << name << "\"";
  }
}

TEST_F(DfaDocumentTest, InsertStatePutsBackWhatRemoveStateTook) {
  struct Case {
    int states;
    int k;
  };
  // First, middle, last and only state. In the last case the removal takes the headers away too,
  // and the insert must bring them back.
  for (const Case c : {Case{3, 1}, Case{3, 2}, Case{3, 3}, Case{1, 1}}) {
    SCOPED_TRACE("state " + std::to_string(c.k) + " of " +
                 std::to_string(c.states));
    doc_ = TDfaDocument();
    Add({"Letter", "Digit"});
    AddStates(c.states);
    FillCells();
    const std::string before = doc_.Dump();
    std::vector<std::string> row = doc_.StateCells(c.k);
    // Two entries plus "EOS"; the state's name is not part of the saved row.
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[0], "r" + std::to_string(c.k) + "c1");
    doc_.RemoveState(c.k);
    const std::string removed = doc_.Dump();

    EXPECT_FALSE(doc_.InsertState(0, row));
    // After the removal c.states - 1 rows are left, so positions 1 to c.states are valid and this
    // is the first one beyond.
    EXPECT_FALSE(doc_.InsertState(c.states + 1, row));
    EXPECT_FALSE(doc_.InsertState(c.k, {"too", "short"}));
    EXPECT_EQ(doc_.Dump(), removed) << "a refused insert changes nothing";

    // Moves the row away, so the refused inserts that also use it have to come before.
    EXPECT_TRUE(doc_.InsertState(c.k, std::move(row)));
    EXPECT_EQ(doc_.Dump(), before);
  }
  // The last case leaves one state, so 0 and 2 are the numbers on either side of it.
  EXPECT_TRUE(doc_.StateCells(0).empty());
  EXPECT_TRUE(doc_.StateCells(2).empty());
}

TEST_F(DfaDocumentTest, AlphabetChangeUndoneFromTheCellsItCleared) {
  struct Case {
    const char* name;
    int states;
    bool filled;
    // A plain function pointer, so the lambdas below cannot capture the fixture and get the
    // document and the tree as arguments.
    void (*change)(TDfaDocument&, const TAlphabetTemplate&);
  };
  const Case cases[] = {
      {"add with filled cells", 3, true,
       [](TDfaDocument& d, const TAlphabetTemplate& t) {
         ASSERT_TRUE(d.AddComponent(*t.Find("Letter")).ok());
       }},
      {"remove with filled cells", 2, true,
       [](TDfaDocument& d, const TAlphabetTemplate&) { d.RemoveItem(0); }},
      {"clear with filled cells", 1, true,
       [](TDfaDocument& d, const TAlphabetTemplate&) { d.ClearAlphabet(); }},
      {"add with empty cells", 3, false,
       [](TDfaDocument& d, const TAlphabetTemplate& t) {
         ASSERT_TRUE(d.AddComponent(*t.Find("Z")).ok());
       }},
      {"remove without states", 0, false,
       [](TDfaDocument& d, const TAlphabetTemplate&) { d.RemoveItem(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_ = TDfaDocument();
    Add({"a", "Digit"});
    AddStates(c.states);
    if (c.filled) FillCells();
    const std::string before = doc_.Dump();
    const std::vector<std::string> alphabet = doc_.Alphabet();
    // Must be read before the change, which empties the cells. Three filled states with two
    // entries give 3 * 3 = 9 texts; a table without any text gives an empty list.
    std::vector<std::string> cleared = doc_.TransitionCells();
    EXPECT_EQ(cleared.size(),
              c.filled ? static_cast<unsigned>(c.states) * 3u : 0u)
        << "cells without text are not kept";

    c.change(doc_, tree_);
    const std::string after = doc_.Dump();
    const std::vector<std::string> changed = doc_.Alphabet();
    // None of the changed tables has exactly two transition cells, so this list never fits.
    EXPECT_FALSE(doc_.RestoreTransitionCells({"wrong", "size"}));
    EXPECT_EQ(doc_.Dump(), after) << "a refused restore changes nothing";

    // The alphabet goes back first, because the saved cells fit only the column count they were
    // read from: removing an entry with two states leaves 4 cells, while 6 were saved.
    doc_.ReplaceAlphabet(alphabet);
    EXPECT_TRUE(doc_.RestoreTransitionCells(std::move(cleared)));
    EXPECT_EQ(doc_.Dump(), before) << "undone";
    // Redoing needs no saved cells, since the original change left them all empty too.
    doc_.ReplaceAlphabet(changed);
    EXPECT_EQ(doc_.Dump(), after) << "redone";
  }
}

}  // namespace
}  // namespace morvane
