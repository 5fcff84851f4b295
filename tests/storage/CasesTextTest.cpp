// The CASES text read whole (the Test Cases window's paste and open), and
// the escapes of one-line strings both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/CasesText.h"
#include "storage/EscapedText.h"

namespace morvane {
namespace {

TEST(CasesTextTest, ReadsCasesCommentsAndLineEnds) {
  const TCasesResult read = ParseCases(
      "# identifiers\naccept\ta1\r\n\n  \t\n-\t\\x00\\t\\\\\n+\tlast", "t");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read.cases().size(), 3u);
  EXPECT_EQ(read.cases()[0].Line, 2u);
  EXPECT_TRUE(read.cases()[0].ExpectAccepted);
  EXPECT_EQ(read.cases()[0].Input, "a1");  // the CR before LF is dropped
  EXPECT_EQ(read.cases()[1].Line, 5u);
  EXPECT_FALSE(read.cases()[1].ExpectAccepted);
  EXPECT_EQ(read.cases()[1].Input, std::string("\0\t\\", 3));
  EXPECT_EQ(read.cases()[2].Input, "last");  // no line break at the end
}

// The line ends and byte-order marks of .dfa files, and comments after
// blanks: every text below holds the same two cases, "a1" accepted on line
// 2 and "€" (byte 0x80) rejected on line 4.
TEST(CasesTextTest, ReadsLineEndsAndMarksAsDfaFilesDo) {
  using namespace std::string_literals;
  const struct {
    const char* name;
    std::string text;
  } texts[] = {
      {"LF", "# c\naccept\ta1\n \t# c\nreject\t\x80\n"},
      {"lone CR", "# c\raccept\ta1\r \t# c\rreject\t\x80"},
      {"mixed", "# c\r\naccept\ta1\r \t# c\nreject\t\x80\r\n"},
      {"UTF-8 mark",
       "\xEF\xBB\xBF# c\naccept\ta1\r\n\t# c\rreject\t\xE2\x82\xAC"},
      {"UTF-16 LE mark",
       "\xFF\xFE#\0\n\0a\0c\0c\0e\0p\0t\0\t\0a\0001\0\r\0\n\0#\0\r\0"
       "r\0e\0j\0e\0c\0t\0\t\0\xAC\x20"s},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.name);
    const TCasesResult read = ParseCases(t.text, "t");
    ASSERT_TRUE(read.ok()) << read.error();
    ASSERT_EQ(read.cases().size(), 2u);
    EXPECT_EQ(read.cases()[0].Line, 2u);
    EXPECT_EQ(read.cases()[0].Input, "a1");
    EXPECT_EQ(read.cases()[1].Line, 4u);
    EXPECT_EQ(read.cases()[1].Input, "\x80");
  }
}

TEST(CasesTextTest, ErrorsNameTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"accept\ta\nmaybe\tb\n",
       "t:2: a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a tab, then "
       "the string"},
      {"+\t\\x4\n", "t:1: \\x takes two hex digits"},
      {"+\ta\\\n", "t:1: a backslash ends the string (write \\\\)"},
      {"-\t\\q\n",
       "t:1: unknown escape \\q (the escapes are \\t \\\\ \\r \\n \\xHH)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TCasesResult read = ParseCases(c.text, "t");
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.error);
  }
}

// What Escaped writes, Unescape reads back, for every byte.
TEST(CasesTextTest, EscapesRoundTripEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string line = Escaped(all);
  EXPECT_EQ(line.find_first_of("\t\r\n"), std::string::npos);
  std::string back;
  EXPECT_EQ(Unescape(line, back), "");
  EXPECT_EQ(back, all);
}

// A window opens a file with bad lines: every good line before and after
// each bad one, a refused head of an overlong line included, is kept.
TEST(CasesTextTest, ReadingPastErrorsKeepsEveryGoodLine) {
  const std::string longBad = "maybe" + std::string(100000, 'x');
  const TCasesReading read = ParseCasesPastErrors(
      "+\ta\n" + longBad + "\n-\tb\n+\t\\q\n# note\n+\tc", "t");
  ASSERT_EQ(read.Cases.size(), 3u);
  EXPECT_EQ(read.Cases[0].Input, "a");
  EXPECT_EQ(read.Cases[1].Input, "b");
  EXPECT_EQ(read.Cases[1].Line, 3u);
  EXPECT_EQ(read.Cases[2].Input, "c");
  EXPECT_EQ(read.Cases[2].Line, 6u);
  ASSERT_EQ(read.Errors.size(), 2u);
  EXPECT_EQ(read.Errors[0],
            "t:2: a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a tab, "
            "then the string");
  EXPECT_EQ(read.Errors[1],
            "t:4: unknown escape \\q (the escapes are \\t \\\\ \\r \\n "
            "\\xHH)");
  // Lines that end at a lone CR are read past their errors too.
  const TCasesReading cr = ParseCasesPastErrors("+\ta\rbad\r-\tb", "t");
  ASSERT_EQ(cr.Cases.size(), 2u);
  EXPECT_EQ(cr.Cases[1].Line, 3u);
  ASSERT_EQ(cr.Errors.size(), 1u);
  EXPECT_EQ(cr.Errors[0].substr(0, 4), "t:2:");
  // The strict parse of the same text stops at the first.
  EXPECT_EQ(ParseCases("+\ta\n" + longBad + "\n-\tb\n", "t").error(),
            read.Errors[0]);
}

TEST(CasesTextTest, WrittenCaseLinesReadBack) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string text;
  AppendCaseLine(text, true, all);
  AppendCaseLine(text, false, "");
  AppendCaseLine(text, false, "# not a comment");
  const TCasesResult read = ParseCases(text, "t");
  ASSERT_TRUE(read.ok()) << read.error();
  ASSERT_EQ(read.cases().size(), 3u);
  EXPECT_TRUE(read.cases()[0].ExpectAccepted);
  EXPECT_EQ(read.cases()[0].Input, all);
  EXPECT_FALSE(read.cases()[1].ExpectAccepted);
  EXPECT_EQ(read.cases()[1].Input, "");
  EXPECT_EQ(read.cases()[2].Input, "# not a comment");
}

}  // namespace
}  // namespace morvane
