// The reading rules of the initialization-file layer, one case per rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/IniFile.h"

namespace morvane {
namespace {

using namespace std::string_literals;

// Every section that counts with its keys, one line each: "[name]k=v|k=v".
std::string DumpSections(const TIniFile& ini) {
  std::string dump;
  // Sections are dumped in the order Sections() gives them, and a section without keys still gets
  // its line: "[B]\n".
  for (const TIniSection& section : ini.Sections()) {
    dump += "[" + std::string(section.Name()) + "]";
    for (std::size_t i = 0; i < section.KeyCount(); ++i) {
      if (i > 0) dump += '|';
      // Keys are listed by position, so a key named twice shows up twice here, while a lookup
      // finds only the first.
      dump += std::string(section.Key(i)) + "=" + std::string(section.Value(i));
    }
    dump += '\n';
  }
  return dump;
}

// The values of keys 0, 1 and 2 of section "a" as a lookup finds them.
std::string FirstKeysOfA(const TIniFile& ini) {
  // The rule cases write the section as "[A]", so asking for "a" also checks that lookups ignore
  // case.
  const TIniSection* section = ini.FindSection("a");
  if (section == nullptr) return "no section";
  std::string joined;
  // A number without a key yields an empty value, so a section with only 0=x gives "x;;;". That
  // looks the same as a key with an empty value; DumpSections is what tells the two apart.
  for (std::string_view value : section->NumberedValues(0, 3)) {
    joined += std::string(value) + ";";
  }
  return joined;
}

// One row of the rule table: `sections` is what DumpSections must give for `text`, and `lookup`
// what FirstKeysOfA must give.
struct TRuleCase {
  const char* rule;
  std::string text;
  std::string sections;
  std::string lookup;
};

TEST(IniFileTest, ReadingRules) {
  // 3,145,728 bytes, so the case for long values also rules out a limit on line length below 3
  // MiB.
  const std::string longValue(3 << 20, 'v');
  // Texts with a NUL byte need the s suffix: without it the literal would be converted as a C
  // string and end at the NUL, so "1=c\0d" would be cut to "1=c" before the parser saw it.
  const std::vector<TRuleCase> cases = {
      {"CR LF line ends", "[A]\r\n0=x\r\n1=y\r\n", "[A]0=x|1=y\n", "x;y;;"},
      {"LF line ends", "[A]\n0=x\n1=y\n", "[A]0=x|1=y\n", "x;y;;"},
      {"lone CR line ends", "[A]\r0=x\r1=y", "[A]0=x|1=y\n", "x;y;;"},
      {"mixed line ends and blank lines anywhere",
       "\r\n\n[A]\r\r\n\n0=x\n\r1=y\r\n\r\n[B]\n\n", "[A]0=x|1=y\n[B]\n",
       "x;y;;"},
      {"blanks are space, tab, VT, FF, CR and Ctrl-Z",
       " \t[\v A \f]\x1a \r\n\t 0 \t=\x1a x  y \v\f\n", "[A]0=x  y\n",
       "x  y;;;"},
      {"0x85 and 0xA0 are not blanks", "[A]\n0=\x85x\xa0\n", "[A]0=\x85x\xa0\n",
       "\x85x\xa0;;;"},
      {"matching quotes of two or more bytes are stripped",
       "[A]\n0=\"x\"\n1='y'\n2=\" q \"\n", "[A]0=x|1=y|2= q \n", "x;y; q ;"},
      {"lone and unmatched quotes are kept, \"\" gives empty",
       "[A]\n0=\"\n1='\n2=\"x'\n3=''\n", "[A]0=\"|1='|2=\"x'|3=\n",
       "\";';\"x';"},
      {"quotes are stripped once, after trimming", "[A]\n0= '\"x\"' \n",
       "[A]0=\"x\"\n", "\"x\";;;"},
      {"';' first starts a comment, '#' is ordinary",
       "[A]\n;0=x\n  ;1=y\n#0=z\n0=v ; kept\n", "[A]#0=z|0=v ; kept\n",
       "v ; kept;;;"},
      {"section name runs to the last ']' and is trimmed",
       "  [ A ] trailing\n0=x\n[B]c] d\n0=y\n", "[A]0=x\n[B]c]0=y\n", "x;;;"},
      {"'[' without ']' is no head", "[A]\n0=x\n[B\n1=y\n", "[A]0=x|1=y\n",
       "x;y;;"},
      {"lines without '=' or key, and keys before a head, carry nothing",
       "0=early\n[A]\njust text\n=no key\n 2 = x\n", "[A]2=x\n", ";;x;"},
      {"a value keeps '=', NUL and every byte, however long",
       "[A]\n0=a=b\n1=c\0d\n2="s + longValue + "\n",
       "[A]0=a=b|1=c\0d|2="s + longValue + "\n",
       "a=b;c\0d;"s + longValue + ";"},
      {"numbered keys compare as text: 01 and +1 are not key 1",
       "[A]\n01=x\n+1=y\n 1 =z\n", "[A]01=x|+1=y|1=z\n", ";z;;"},
      {"a key named twice: both listed, the first found", "[A]\n0=x\n0=y\n",
       "[A]0=x|0=y\n", "x;;;"},
      {"a section named twice in any case: only the first counts",
       "[A]\n0=x\n[a]\n0=y\n1=z\n[ A ]\n2=w\n[B]\n0=b\n", "[A]0=x\n[B]0=b\n",
       "x;;;"},
      {"no section at all", "0=x\n\0\xff"s, "", "no section"},
  };
  for (const TRuleCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const TIniFile ini = TIniFile::Parse(c.text);
    EXPECT_EQ(DumpSections(ini), c.sections);
    EXPECT_EQ(FirstKeysOfA(ini), c.lookup);
  }
}

// The parse looks at the text in blocks of bytes; where a line end, a CR LF
// pair or an '=' falls against a block's edge must not matter. Shifting the
// same lines by a comment of every length moves each byte across the edges.
TEST(IniFileTest, LinesReadTheSameWhereverBlockEdgesFall) {
  // The breaks are mixed on purpose: CR LF, lone CR, lone LF and an empty line, next to values
  // with '=' and with quotes. "=no key" has no key and so is absent from `expected`.
  const std::string lines =
      "[A]\r\n0=first value\r\n1=x=y\r2=z\n\r\n3='quoted'\r\n"
      "4=a long value that runs across more than one block of the text\r\n"
      "[B]\r5=\r\n=no key\r\n6 = six";
  const std::string expected =
      "[A]0=first value|1=x=y|2=z|3=quoted|"
      "4=a long value that runs across more than one block of the text\n"
      "[B]5=|6=six\n";
  // The comment line takes shift + 3 bytes, so `lines` starts at offsets 3 to 142. These 140
  // successive offsets put each byte at every position of a block of up to 140 bytes; a larger
  // block would need a larger bound.
  for (std::size_t shift = 0; shift < 140; ++shift) {
    SCOPED_TRACE("comment of " + std::to_string(shift) + " bytes before");
    const std::string text = ";" + std::string(shift, '-') + "\r\n" + lines;
    EXPECT_EQ(DumpSections(TIniFile::Parse(text)), expected);
    // Without its last byte the text ends in "6 = si". The expectation therefore loses "x\n" and
    // gets its line end back, and the end of the text also falls at another place in a block.
    EXPECT_EQ(DumpSections(TIniFile::Parse(text.substr(0, text.size() - 1))),
              expected.substr(0, expected.size() - 2) + "\n");
  }
}

TEST(IniFileTest, WriterQuotesOnlyValuesTheReaderWouldChange) {
  TIniWriter writer;
  writer.Section("S");
  // Quoting is due where the reader would trim an outer blank (" x", "x\t", 0x1A) or strip a
  // matching pair ('ab'). A value of two quotes is written as four, since the reader takes off one
  // pair. A lone or unmatched quote, 0x85 and the empty value come back as they are and stay bare.
  const std::vector<std::string> values = {
      "State 1", "",     "\"",   "'",    " x",  "x\t", "'ab'",
      "\"\"",    "\"x'", "\x1a", "\x85", "a=b", ";c"};
  for (std::size_t i = 0; i < values.size(); ++i) {
    writer.Key(std::to_string(i), values[i]);
  }
  const std::string text = std::move(writer).Take();
  EXPECT_EQ(text,
            "[S]\r\n0=State 1\r\n1=\r\n2=\"\r\n3='\r\n4=\" x\"\r\n"
            "5=\"x\t\"\r\n6=\"'ab'\"\r\n7=\"\"\"\"\r\n8=\"x'\r\n9=\"\x1a\"\r\n"
            "10=\x85\r\n11=a=b\r\n12=;c\r\n");

  const TIniFile ini = TIniFile::Parse(text);
  const TIniSection* section = ini.FindSection("s");
  ASSERT_NE(section, nullptr);
  const std::vector<std::string_view> read =
      section->NumberedValues(0, values.size());
  // Each value was written under its index as key, so the two lists must agree position by
  // position.
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.end()), values);
}

}  // namespace
}  // namespace morvane
