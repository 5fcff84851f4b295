// The store of a table's distinct texts: one id per text, whichever way the
// text came in (the run of state names, the table by number, the hash).
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/CellTexts.h"
#include "core/DfaDocument.h"

namespace morvane {
namespace {

TEST(CellTextsTest, TheTextsEveryTableHoldsHaveTheirFixedIds) {
  TCellTexts texts;
  EXPECT_EQ(texts.Intern(""), TCellTexts::kEmptyId);
  EXPECT_EQ(texts.Intern("Error"), TCellTexts::kErrorId);
  EXPECT_EQ(texts.Intern("Accept"), TCellTexts::kAcceptId);
  EXPECT_EQ(texts.Intern("EOS"), TCellTexts::kEndOfStringId);
  EXPECT_EQ(texts.Count(), 4u);
}

// A random mix of state names in any order, near-names and other texts,
// with and without a reader's expected count: each distinct text has one
// id, its text is what came in, ids are dense, and the references Text
// gave earlier still read the same.
TEST(CellTextsTest, EveryTextHasOneIdHoweverItCameIn) {
  const std::vector<std::string> nearNames = {
      "State 07", "State +7", "state 7",       "State 7 ",
      " State 7", "State ",   "State 8388609", "State 99999999",
      "State 7x", "Stat 7",   "Error "};
  std::mt19937 rng(20261226);
  for (int round = 0; round < 40; ++round) {
    TCellTexts texts;
    if (round % 2 == 1) texts.ExpectStates(rng() % 300);
    std::map<std::string, TCellTextId> ids;
    std::vector<std::pair<const std::string*, std::string>> seen;
    for (int i = 0; i < 2000; ++i) {
      std::string text;
      int k = 0;  // the state a canonical name names
      switch (rng() % 4) {
        case 0:  // the next state, as adding states one by one names them
          k = static_cast<int>(ids.size() % 50) + 1;
          break;
        case 1:
          k = static_cast<int>(rng() % 400) + 1;
          break;
        case 2:
          text = nearNames[rng() % nearNames.size()];
          break;
        default:
          text = "text " + std::to_string(rng() % 300);
      }
      if (k != 0) text = StateName(k);
      const TCellTextId id =
          k != 0 && i % 3 == 0 ? texts.StateNameId(k) : texts.Intern(text);
      const auto [known, added] = ids.emplace(text, id);
      ASSERT_EQ(known->second, id) << text;
      ASSERT_EQ(texts.Text(id), text);
      if (added) seen.emplace_back(&texts.Text(id), text);
    }
    // Names a reader expects may be stored before they are asked for, but
    // no text is stored twice.
    std::set<std::string> stored;
    for (std::size_t id = 0; id < texts.Count(); ++id) {
      stored.insert(texts.Text(static_cast<TCellTextId>(id)));
    }
    EXPECT_EQ(stored.size(), texts.Count());
    for (const auto& [reference, text] : seen) EXPECT_EQ(*reference, text);
  }
}

TEST(CellTextsTest, TheRunStopsBeforeANameStoredOnItsOwn) {
  TCellTexts texts;
  const TCellTextId three = texts.Intern("State 3");  // no run reaches it
  const TCellTextId one = texts.Intern("State 1");
  EXPECT_EQ(texts.Intern("State 2"), one + 1);
  texts.ExpectStates(10);
  const TCellTextId five = texts.Intern("State 5");
  EXPECT_EQ(texts.Intern("State 3"), three);
  EXPECT_EQ(texts.Text(five), "State 5");
  EXPECT_EQ(texts.Intern("State 4"), texts.Intern("State 4"));
  EXPECT_NE(texts.Intern("State 4"), three);
}

TEST(CellTextsTest, StatesAddedOneByOneNameTheirRowsInOneRun) {
  TDfaDocument doc;
  doc.AppendAlphabetItem("a");
  doc.AddStates(3);
  doc.AddState();
  const TCellTextId first = doc.CellId(1, 0);
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(doc.CellId(r, 0), first + static_cast<TCellTextId>(r - 1));
    EXPECT_EQ(doc.Cell(r, 0), StateName(r));
  }
}

// A snapshot finds the fixed texts and the run as it stood, with the ids
// the store gives them however it grew since; a later state name comes
// back as a reference that the store resolves to the name's id; it knows
// no other text.
TEST(CellTextsTest, ASnapshotFindsWhatTheStoreHeldWhenItWasTaken) {
  TCellTexts texts;
  texts.ExpectStates(10);
  (void)texts.Intern("State 3");  // the run: State 1 to State 3
  const TCellTexts::TSnapshot snapshot = texts.Snapshot();
  (void)texts.Intern("other");
  for (std::string_view text : {"", "Error", "Accept", "EOS", "State 1",
                                "State 3", "State 4", "State 12"}) {
    const TCellTextId found = snapshot.Find(text);
    ASSERT_NE(found, TCellTexts::TSnapshot::kUnknown) << text;
    EXPECT_EQ(texts.Resolve(found), texts.Intern(text)) << text;
    EXPECT_EQ(texts.Text(texts.Resolve(found)), text);
  }
  for (std::string_view text :
       {"other", "error", "State 01", "State 0", "State 99999999"}) {
    EXPECT_EQ(snapshot.Find(text), TCellTexts::TSnapshot::kUnknown) << text;
  }
}

}  // namespace
}  // namespace morvane
