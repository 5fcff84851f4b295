// The streaming reader against the general one: every text it finishes
// reads as the general reader reads it, whatever pieces it comes in, and
// the writer's own texts are always finished.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "storage/DfaFile.h"
#include "storage/DfaStreamReader.h"
#include "tests/storage/OnDisk.h"
#include "tests/support/OversizedTable.h"
#include "tests/support/RandomAutomata.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// How the state sections are cut and read: as a small text is, each head
// a piece of its own, and in pieces of a few bytes read on threads.
const TDfaStreamReader::TPace kPaces[] = {{}, {1, 0}, {24, 2}};

std::optional<TDfaDocument> Streamed(std::string_view text,
                                     const std::vector<std::size_t>& cuts,
                                     const TDfaStreamReader::TPace& pace) {
  TDfaStreamReader stream(text.size(), pace);
  std::size_t at = 0;
  for (std::size_t cut : cuts) {
    (void)stream.Feed(text.substr(at, cut - at));
    at = cut;
  }
  (void)stream.Feed(text.substr(at));
  return stream.Finish();
}

// The dump of what the general reader reads, or "refused: " and why.
std::string WholeDump(std::string_view text) {
  const TDfaReadResult doc = ParseDfaWhole(text);
  return doc ? doc->Dump() : "refused: " + doc.error().Text;
}

// Every way of cutting `text` in two, and a few in many pieces, reads as
// the general reader reads it, at every pace; true when the streaming
// reader finished.
bool ReadsAsTheGeneralReader(const std::string& text) {
  const std::optional<TDfaDocument> once = Streamed(text, {}, {});
  std::vector<std::size_t> everyByte;
  for (std::size_t cut = 1; cut < text.size(); ++cut) everyByte.push_back(cut);
  for (const TDfaStreamReader::TPace& pace : kPaces) {
    SCOPED_TRACE(testing::Message()
                 << "pieces of " << pace.PieceBytes << " bytes, "
                 << pace.Workers << " threads");
    // Threads are started for each text read: every seventh cut will do.
    const std::size_t step = pace.Workers == 0 ? 1 : 7;
    for (std::size_t cut = 0; cut <= text.size(); cut += step) {
      const std::optional<TDfaDocument> twice = Streamed(text, {cut}, pace);
      EXPECT_EQ(once.has_value(), twice.has_value()) << "cut at " << cut;
      if (once && twice) {
        EXPECT_EQ(twice->Dump(), once->Dump()) << "cut at " << cut;
      }
    }
    const std::optional<TDfaDocument> bytes = Streamed(text, everyByte, pace);
    EXPECT_EQ(once.has_value(), bytes.has_value());
    if (once && bytes) {
      EXPECT_EQ(bytes->Dump(), once->Dump());
    }
  }
  if (!once) return false;
  EXPECT_EQ(once->Dump(), WholeDump(text));
  return true;
}

const std::string kHead = "[Alphabet]\r\n0=a\r\n1=b\r\n";

TEST(DfaStreamReaderTest, ReadsTheWritersTextsAsTheGeneralReaderDoes) {
  test::RandomAutomata random(test::kRandomSeed);
  for (int i = 0; i < 200; ++i) {
    TDfaDocument doc = random.Document();
    if (doc.Alphabet().empty()) doc.AppendAlphabetItem("x");
    const std::string text = FormatDfa(doc);
    SCOPED_TRACE(text);
    EXPECT_TRUE(ReadsAsTheGeneralReader(text));
  }
}

// Texts the writer would not write that the streaming reader still reads:
// what the rules of every text allow in the writer's order.
TEST(DfaStreamReaderTest, ReadsWhatTheRulesAllowInTheWritersOrder) {
  const std::string texts[] = {
      // LF, lone CR and CR LF line ends, mixed
      "[Alphabet]\n0=a\r1=b\r\n[State 1]\n1=State 1\r2=Error\n3=Accept",
      // blank lines, comments and lines that carry nothing
      "\r\n; note\r\n" + kHead + "\r\n[State 1]\r\n;1=Error\r\nnothing\r\n" +
          "1=State 1\r\n   \r\n2=Error\r\n[no head\r\n3=Accept\r\n",
      // a key line before the first section counts for nothing
      "1=x\r\n" + kHead + "[State 1]\r\n1=Accept\r\n",
      // letter case of section names, blanks around heads, keys and values
      "[ALPHABET]\r\n 0 = a \r\n1=b\r\n  [ state 1 ] tail\r\n1 =\tState 1\r\n"
      "2=\x1A"
      "Error\x1A\r\n3 = Accept\r\n",
      // quoted values lose their quotes; a lone quote stays
      kHead + "[State 1]\r\n1=\"State 1\"\r\n2='Error'\r\n3=\"\r\n",
      // values holding '=' and any byte, NUL included
      kHead + "[State 1]\r\n1=State=1\r\n2=\xFF\x01"s + '\0' + "\r\n3=x\r\n",
      // empty alphabet values add no entry; keys missing at a row's end
      "[Alphabet]\r\n0=\r\n1=a\r\n[State 1]\r\n1=State 1\r\n",
      // keys past the state columns are dropped
      kHead + "[State 1]\r\n1=Error\r\n2=Error\r\n3=Accept\r\n4=State 9\r\n",
      // an alphabet without states
      kHead,
      // the last line without its end, a CR at the very end
      kHead + "[State 1]\r\n1=State 1\r\n2=Error\r\n3=Accept",
      kHead + "[State 1]\r\n1=State 1\r",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(ReadsAsTheGeneralReader(text));
  }
}

// Layouts the streaming reader leaves to the general reader, which still
// reads (or refuses) them as before.
TEST(DfaStreamReaderTest, GivesUpOnEveryOtherLayout) {
  const std::string state1 = "[State 1]\r\n1=State 2\r\n2=Accept\r\n";
  const std::string state2 = "[State 2]\r\n1=State 1\r\n2=Error\r\n";
  const std::string texts[] = {
      // states out of order, a state missing, a state named twice
      kHead + state2 + state1,
      kHead + state1 + "[State 3]\r\n1=Error\r\n",
      kHead + state1 + state2 + "[state 1]\r\n1=Accept\r\n",
      // the alphabet after the states, named twice, or missing
      state1 + kHead,
      kHead + "[Alphabet]\r\n0=c\r\n" + state1,
      state1 + state2,
      // another section anywhere
      "[Notes]\r\n0=x\r\n" + kHead + state1,
      kHead + state1 + "[Notes]\r\n0=x\r\n",
      // keys out of order, named otherwise, or with leading zeros
      "[Alphabet]\r\n1=b\r\n0=a\r\n" + state1,
      kHead + "[State 1]\r\n2=Error\r\n1=State 1\r\n",
      kHead + "[State 1]\r\n01=Error\r\n",
      kHead + "[State 1]\r\nfirst=Error\r\n",
      // an Alphabet section without keys; a state without keys ends them
      "[Alphabet]\r\n[State 1]\r\n1=Accept\r\n",
      kHead + "[State 1]\r\n" + state2,
      kHead + state1 + "[State 2]\r\n",
      // byte-order marks, which change the bytes after them
      "\xEF\xBB\xBF\r\n[Alphabet]\r\n0=\xC3\xA9\r\n",
      "\xEF\xBB\xBF" + kHead + state1,
      "\xFF\xFE[\0A\0"s,
      // nothing at all
      "",
      "no sections\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadsAsTheGeneralReader(text));
    EXPECT_EQ(WholeDump(text), [&] {
      const TDfaReadResult doc = ParseDfa(text);
      return doc ? doc->Dump() : "refused: " + doc.error().Text;
    }());
  }
}

TEST(DfaStreamReaderTest, LeavesATableBeyondTheLimitToTheGeneralReader) {
  const std::string text = test::OversizedTableText();
  for (const TDfaStreamReader::TPace& pace : kPaces) {
    EXPECT_FALSE(Streamed(text, {}, pace).has_value());
  }
  const TDfaReadResult doc = ParseDfa(text);
  ASSERT_FALSE(doc);
  EXPECT_EQ(doc.error().Kind, TDfaReadFailure::TooLarge);
}

// A text of several megabytes, which is read on threads in pieces of a
// megabyte: rows with missing and extra keys, texts the pieces cannot look
// up (names of states further on, texts of any kind).
std::string ManyPiecesText() {
  constexpr int kStates = 10000;
  constexpr int kEntries = 60;
  std::minstd_rand random(test::kRandomSeed);
  std::string text = "[Alphabet]\r\n";
  for (int i = 0; i < kEntries; ++i) {
    text += std::to_string(i) + "=e" + std::to_string(i) + "\r\n";
  }
  for (int r = 1; r <= kStates; ++r) {
    text += "[" + StateName(r) + "]\r\n";
    const auto keys = 1 + random() % (kEntries + 3);
    for (std::size_t key = 1; key <= keys; ++key) {
      const auto kind = random() % 20;
      const std::string value =
          kind == 0   ? "text " + std::to_string(random() % 50)
          : kind == 1 ? "Accept"
          : kind == 2 ? StateName(kStates + 1 + static_cast<int>(random() % 9))
                      : StateName(1 + static_cast<int>(random() % kStates));
      text += std::to_string(key) + "=" + value + "\r\n";
    }
  }
  return text;
}

class DfaStreamReaderFileTest : public test::TScratchFolderTest {};

TEST_F(DfaStreamReaderFileTest, AFileOfManyPiecesReadsAsTheGeneralReader) {
  const std::string text = ManyPiecesText();
  ASSERT_GT(text.size(), std::size_t{4} << 20);
  const std::string expected = WholeDump(text);
  const std::filesystem::path file = folder_ / "large.dfa";
  test::WriteBytes(file, text);
  const TDfaReadResult read = ReadDfaFile(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Dump(), expected);
  const TDfaReadResult parsed = ParseDfa(text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Dump(), expected);
}

// Where the system will not start a thread (here: no room for its stack),
// the pieces are read on the caller's.
TEST(DfaStreamReaderTest, WithoutRoomForThreadsATextIsReadOnOne) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  const std::string text = ManyPiecesText();
  const std::string expected = WholeDump(text);
  EXPECT_EQ(test::WithLittleMemory(7 << 20,
                                   [&]() -> std::string {
                                     const TDfaReadResult doc = ParseDfa(text);
                                     if (!doc) return doc.error().Text;
                                     return doc->Dump() == expected
                                                ? ""
                                                : "another document";
                                   }),
            "");
}
}  // namespace
}  // namespace morvane
