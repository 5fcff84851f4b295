// Reading and writing the .dfa layout, without the disk except where a
// fixture file is the point.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/DfaFile.h"
#include "tests/storage/DocumentBuilder.h"
#include "tests/storage/OnDisk.h"
#include "tests/support/OversizedTable.h"

namespace morvane {
namespace {

using namespace std::string_literals;

const std::filesystem::path kFixtures =
    std::filesystem::path(MORVANE_TEST_DATA) / "fixtures";

const char kExampleDump[] =
    "Letter|Digit\n"
    "|Letter|Digit|EOS\n"
    "State 1|State 2|Error|Error\n"
    "State 2|State 2|State 2|Accept\n";

const char kExampleFile[] =
    "[Alphabet]\r\n0=Letter\r\n1=Digit\r\n"
    "[State 1]\r\n1=State 2\r\n2=Error\r\n3=Error\r\n"
    "[State 2]\r\n1=State 2\r\n2=State 2\r\n3=Accept\r\n";

// What a file marked as Unicode text reads as: "é", "€", "“" and "”" have
// Windows-1252 bytes; the two CJK characters and the emoji do not.
const char kMarkedDump[] =
    "Letter|\xE9|\x80|??|?\n"
    "|Letter|\xE9|\x80|??|?|EOS\n"
    "State 1|State 1|\xC9tape|\x93q\x94|||Accept\n";

struct TFixtureCase {
  const char* file;
  std::optional<std::string> dump;  // nothing: the file holds no automaton
};

TEST(DfaFileTest, ReadsFixtures) {
  const std::vector<TFixtureCase> cases = {
      {"example_crlf.dfa", kExampleDump},
      {"example_lf.dfa", kExampleDump},
      {"example_cr.dfa", kExampleDump},
      {"blank_lines_and_blanks.dfa", kExampleDump},
      {"lower_case_names.dfa", kExampleDump},
      // Key 2 missing in state 1, only key 4 in state 2.
      {"missing_keys.dfa",
       "a|b|c\n|a|b|c|EOS\nState 1|State 1||Error|Accept\nState 2||||Error\n"},
      // State 3 lists no key, so state 4 is never read.
      {"state_gap.dfa",
       "a\n|a|EOS\nState 1|State 2|Error\nState 2|State 4|Accept\n"},
      // Entries kept in file order, the first of two keys "1" found; the
      // four keys listed ask for key 3, which is missing.
      {"duplicates.dfa",
       "Letter|a|Letter\n|Letter|a|Letter|EOS\n"
       "State 1|State 1|State 1|Error|Accept\n"},
      // "name" and "01" count, so keys 0 to 3 are read; state keys past
      // the table (4 and 5) are dropped.
      {"other_key_names.dfa", "a|b\n|a|b|EOS\nState 1|State 1|Error|Accept\n"},
      {"empty_alphabet_values.dfa", "b\n|b|EOS\nState 1|State 1|Accept\n"},
      {"high_bytes.dfa",
       "\x85|\xa0|\xff|Extended\n|\x85|\xa0|\xff|Extended|EOS\n"
       "State 1|State 1|\xe9tat|Error|Error|Accept\n"},
      {"quotes.dfa",
       "Letter|'|\"|\"'\n|Letter|'|\"|\"'|EOS\n"
       "State 1|State 1| State 1 ||Error|Accept\n"},
      {"comments.dfa", "#\n|#|EOS\nState 1|State 1 ; stays|Accept\n"},
      {"section_twice.dfa", "a\n|a|EOS\nState 1|State 1|Accept\n"},
      {"nul_bytes.dfa",
       "\0|a\0b\n|\0|a\0b|EOS\nState 1|State\0"
       "1|Error|Accept\n"s},
      {"bom_utf8.dfa", kMarkedDump},
      {"bom_utf16le.dfa", kMarkedDump},
      {"bom_utf16be.dfa", kMarkedDump},
      {"no_alphabet.dfa", std::nullopt},
      {"alphabet_without_keys.dfa", std::nullopt},
      {"empty.dfa", std::nullopt},
      {"binary.dfa", std::nullopt},
      {"bom_only.dfa", std::nullopt},
  };
  for (const TFixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    const TDfaReadResult doc = ReadDfaFile(kFixtures / c.file);
    ASSERT_EQ(doc.has_value(), c.dump.has_value());
    if (doc) {
      EXPECT_EQ(doc->Dump(), *c.dump);
    } else {
      EXPECT_EQ(doc.error().Kind, TDfaReadFailure::NoAutomaton);
      EXPECT_EQ(doc.error().Text,
                "holds no automaton (no key in its Alphabet section)");
    }
  }
}

TEST(DfaFileTest, ReadsNothingFromWhatIsNoRegularFile) {
  for (const std::filesystem::path& path :
       {kFixtures / "does_not_exist.dfa", kFixtures, std::filesystem::path()}) {
    SCOPED_TRACE(path);
    const TDfaReadResult read = ReadDfaFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Kind, TDfaReadFailure::CannotRead);
  }
}

TEST(DfaFileTest, AMarkIsOnlyAMarkAtTheStart) {
  const TDfaReadResult read =
      ParseDfa("[Alphabet]\r\n0=\xEF\xBB\xBF\xE9\r\n1=\xFF\xFE");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Dump(), "\xEF\xBB\xBF\xE9|\xFF\xFE\n\n");
}

TEST(DfaFileTest, WritesTheExampleByteForByte) {
  EXPECT_EQ(FormatDfa(ExampleDocument()), kExampleFile);
}

TEST(DfaFileTest, WritesEmptyCellsAsEmptyValues) {
  const TDfaDocument doc = Automaton({"a", "b"}, {{"State 1"}});
  EXPECT_EQ(
      FormatDfa(doc),
      "[Alphabet]\r\n0=a\r\n1=b\r\n[State 1]\r\n1=State 1\r\n2=\r\n3=\r\n");
}

TEST(DfaFileTest, DocumentWithoutStatesWritesTheAlphabetAlone) {
  const TDfaDocument doc = Automaton({"a", "Digit"}, {});
  const std::string text = FormatDfa(doc);
  EXPECT_EQ(text, "[Alphabet]\r\n0=a\r\n1=Digit\r\n");
  const TDfaReadResult read = ParseDfa(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Dump(), "a|Digit\n\n");
}

TEST(DfaFileTest, EveryTextReadsBackAsWritten) {
  // Texts a hand-edited file can bring in, which the reading rules would
  // change if they were written as they stand.
  const std::vector<std::string> odd = {
      " x",   "x ", "'ab'", "\"\"", "''",        "\"",           "'",
      "\x1a", "\t", "a=b",  ";c",   "[State 1]", "\x85\xa0\xff", "N\0L"s};
  std::vector<std::vector<std::string>> rows;
  for (const std::string& text : odd) {
    rows.push_back({text, "State 1", "Accept"});
  }
  const std::vector<TDfaDocument> docs = {
      ExampleDocument(),
      Automaton({"a", "b"}, {{}, {"Error"}}),
      Automaton({"\"", "'", "{", "\xff"}, rows),
      Automaton({"Letter", "a", "Letter"}, {{"State 1", "", "x", "y"}}),
  };
  for (const TDfaDocument& doc : docs) {
    SCOPED_TRACE(doc.Dump());
    const TDfaReadResult read = ParseDfa(FormatDfa(doc));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Dump(), doc.Dump());
  }
}

TEST(DfaFileTest, HugeLinesAreReadWhole) {
  const std::string name(4 << 20, 'n');
  const std::string junk(8 << 20, '\0');
  const TDfaReadResult doc =
      ParseDfa(junk + "\n[Alphabet]\n0=" + name + "\n[State 1]\r1=" + name);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->Alphabet().size(), 1u);
  EXPECT_EQ(doc->Alphabet()[0], name);
  EXPECT_EQ(doc->Cell(1, 1), name);
}

TEST(DfaFileTest, RefusesATableBeyondTheLimit) {
  const TDfaReadResult read = ParseDfa(test::OversizedTableText());
  ASSERT_FALSE(read);
  EXPECT_EQ(read.error().Kind, TDfaReadFailure::TooLarge);
  EXPECT_EQ(read.error().Text,
            "the automaton is too large to open (more than 16,777,216 cells)");
}

TEST(DfaFileTest, TextBeyondMemoryIsTooLarge) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  // Its list of keys alone needs more than the room left.
  std::string text = "[Alphabet]\n";
  while (text.size() < (32 << 20)) text += "0=a\n";
  EXPECT_EQ(test::WithLittleMemory(16 << 20,
                                   [&] {
                                     return test::RefusalMismatch(
                                         ParseDfa(text),
                                         TDfaReadFailure::TooLarge,
                                         "the automaton is too large to open "
                                         "(it does not fit in memory)");
                                   }),
            "");
}

}  // namespace
}  // namespace morvane
