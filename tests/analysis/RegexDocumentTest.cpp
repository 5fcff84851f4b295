// The documents of regular expressions: the language kept byte for byte,
// the fewest states, and an alphabet a .dfa file can hold, also where a
// line break and a carriage return would want entries of their own.
#include <gtest/gtest.h>

#include <string>

#include "analysis/Minimize.h"
#include "analysis/RegexAutomaton.h"
#include "analysis/RegexDocument.h"
#include "analysis/TableChecks.h"
#include "core/CompiledAutomaton.h"

namespace morvane {
namespace {

bool Accepts(const TByteAutomaton& automaton, std::string_view input) {
  std::uint32_t state = 1;
  for (const char c : input) {
    state = automaton.Step(state, static_cast<unsigned char>(c));
  }
  return automaton.Accepting[state];
}

// Every string of up to two bytes from `bytes`, and each byte alone.
void ExpectSameLanguage(const TDfaDocument& doc, const TByteAutomaton& exact,
                        std::string_view bytes) {
  const TCompiledAutomaton compiled(doc);
  std::vector<std::string> inputs = {""};
  for (int b = 0; b < 256; ++b) inputs.emplace_back(1, static_cast<char>(b));
  for (const char x : bytes) {
    for (const char y : bytes) inputs.push_back(std::string{x, y});
  }
  for (const std::string& input : inputs) {
    EXPECT_EQ(compiled.Verdict(input).Accepted(), Accepts(exact, input))
        << "on \"" << input << "\"";
  }
}

TEST(RegexDocumentTest, KeepsTheLanguageOverAnAlphabetAFileCanHold) {
  const struct {
    std::string Expression;
    bool Writable;
  } cases[] = {
      {"[A-Za-z_][A-Za-z0-9_]*", true},
      {"[[:space:]]+", true},
      {"[^\\n\\r]*", true},
      {"(.|\\n)*x", true},
      {"[^[:space:]]*[[:punct:]]?[^a-z]+", true},
      {"[\\n\\r]+x|y", true},
      {"\\n\\r|\\r\\n", false},
      {".*", false},
      {"a\\nb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Expression);
    const TRegexDocument regex = RegexDocument(c.Expression);
    ASSERT_TRUE(regex.Document) << RegexErrorLine(regex.Error);
    EXPECT_EQ(regex.Unwritable.empty(), c.Writable);
    const TDfaDocument& doc = *regex.Document;
    if (c.Writable) {
      for (const std::string& name : doc.Alphabet()) {
        EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos);
      }
    }
    // No entry is left that no byte reaches, and no state is to spare.
    for (const TFinding& finding : CheckTable(doc)) {
      EXPECT_NE(finding.Kind, TFindingKind::UnusedEntry);
      EXPECT_NE(finding.Kind, TFindingKind::EquivalentStates);
    }
    ExpectSameLanguage(doc, *BuildRegexAutomaton(c.Expression).Automaton,
                       "\n\r\t a_Z9.!\xff");
  }
}

// A file may bring no larger table than the construction builds, headers
// included, so an automaton within the construction's bound may be too
// large to write: (a|b)*a(a|b){9} has 1,024 states of three classes, of
// which a and b need entries: 3,072 cells built, a table of 1,025 x 4.
TEST(RegexDocumentTest, ATableTooLargeForAFileIsUnwritable) {
  const TRegexDocument regex = RegexDocument("(a|b)*a(a|b){9}", 4099);
  ASSERT_TRUE(regex.Document);
  EXPECT_EQ(regex.Document->StateCount(), 1024);
  EXPECT_EQ(regex.Unwritable, kRegexTooLarge);
  EXPECT_EQ(RegexDocument("(a|b)*a(a|b){9}", 4100).Unwritable, "");
}

// Minimizing the document, alphabet and all, changes nothing.
TEST(RegexDocumentTest, IsAlreadyMinimal) {
  for (const std::string expression :
       {"[A-Za-z_][A-Za-z0-9_]*", "[+-]?[0-9]+(\\.[0-9]+)?",
        "if|else|while|for", "/\\*([^*]|\\*+[^*/])*\\*+/", "(a|b)*a(a|b){4}",
        "", "a^"}) {
    SCOPED_TRACE(expression);
    const TDfaDocument doc = *RegexDocument(expression).Document;
    if (!doc.Alphabet().empty() &&
        doc.Alphabet().front() != "ASCII Character") {
      EXPECT_EQ(Minimize(doc).Dump(), doc.Dump());
    }
    EXPECT_EQ(MinimizeStates(doc).Dump(), doc.Dump());
  }
}

TEST(RegexDocumentTest, NoByteLeadingAnywhereLeavesOneEntry) {
  for (const std::string expression : {"", "a^", "()*"}) {
    SCOPED_TRACE(expression);
    const TDfaDocument doc = *RegexDocument(expression).Document;
    EXPECT_EQ(doc.Alphabet(), std::vector<std::string>{"ASCII Character"});
    EXPECT_EQ(doc.StateCount(), 1);
    EXPECT_EQ(doc.Cell(1, 1), "Error");
  }
  EXPECT_EQ(RegexDocument("").Document->Cell(1, 2), "Accept");
  EXPECT_EQ(RegexDocument("a^").Document->Cell(1, 2), "Error");
}

}  // namespace
}  // namespace morvane
