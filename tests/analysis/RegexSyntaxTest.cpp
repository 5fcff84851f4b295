// Every refusal of the regular-expression reader, with its text and the
// position it names, and the constructs it reads that come close to one.
#include <gtest/gtest.h>

#include <string>

#include "analysis/RegexSyntax.h"

namespace morvane {
namespace {

// Position counts the bytes of the expression from 1, after C++ has read its own escapes: in
// "a\\x4" the backslash is byte 2. Text is the bare message, without the prefix that
// RegexErrorLine adds.
struct TRefusalCase {
  std::string Expression;
  std::size_t Position;
  std::string Text;
};

// Each expression must fail with exactly one message at one place, so both the wording and the
// choice of the byte to blame are fixed here. A change to either in the reader has to be matched
// in this table.
TEST(RegexSyntaxTest, RefusesWithTheTextAndPosition) {
  // The raw strings use the delimiter ~ because some messages contain a closing parenthesis
  // followed by a quote, as in ")", which would end a plain raw string early.
  const std::string unclosedClass = std::string(R"~("[:" is not closed)~");
  // The position names the construct at fault, not where reading gave up: "((a)" blames the outer
  // "(" at 1, which stays open. A count above the bound is blamed at its first digit, 5 in
  // "a{2,1001}", but a reversed pair at its brace, 2 in "a{3,2}". Twenty nines exceed 64 bits, yet
  // the message repeats them as written. With 1,001 stars after "a", each star nests one deeper,
  // so the last one, byte 1,002, is refused. In the final case a million copies still fit under
  // 2,097,152 nodes; the {3} at byte 16 would triple them.
  const TRefusalCase cases[] = {
      {"ab|c(d", 5, R"~("(" is not closed)~"},
      {"((a)", 1, R"~("(" is not closed)~"},
      {"a)", 2, R"~(")" has no "(" before it to close)~"},
      {"(a))b", 4, R"~(")" has no "(" before it to close)~"},
      {"[ab", 1, R"~("[" is not closed)~"},
      {"x[]", 2, R"~("[" is not closed)~"},
      {"[^]", 1, R"~("[" is not closed)~"},
      {"ab\\", 3, R"~(the expression ends in "\")~"},
      {"a\\x4", 2, R"~("\x" needs two hexadecimal digits)~"},
      {"\\xg0", 1, R"~("\x" needs two hexadecimal digits)~"},
      {"[\\x]", 2, R"~("\x" needs two hexadecimal digits)~"},
      {"(a)\\1", 4,
       R"~("\1" is a back-reference, which no automaton can follow)~"},
      {"\\9", 1,
       R"~("\9" is a back-reference, which no automaton can follow)~"},
      {"a\\b", 2,
       R"~("\b" is a word or boundary operator, which a whole string does not have)~"},
      {"\\B", 1,
       R"~("\B" is a word or boundary operator, which a whole string does not have)~"},
      {"\\<a", 1,
       R"~("\<" is a word or boundary operator, which a whole string does not have)~"},
      {"a\\>", 2,
       R"~("\>" is a word or boundary operator, which a whole string does not have)~"},
      {"\\w", 1,
       R"~("\w" is a word or boundary operator, which a whole string does not have)~"},
      {"\\W", 1,
       R"~("\W" is a word or boundary operator, which a whole string does not have)~"},
      {"\\s", 1,
       R"~("\s" is a word or boundary operator, which a whole string does not have)~"},
      {"\\S", 1,
       R"~("\S" is a word or boundary operator, which a whole string does not have)~"},
      {"\\`", 1,
       R"~("\`" is a word or boundary operator, which a whole string does not have)~"},
      {"\\'", 1,
       R"~("\'" is a word or boundary operator, which a whole string does not have)~"},
      {"\\d", 1,
       R"~("\d" is not an escape (a backslash goes before a special character, or writes \xHH, \t, \n or \r))~"},
      {"\\0", 1,
       R"~("\0" is not an escape (a backslash goes before a special character, or writes \xHH, \t, \n or \r))~"},
      {"*a", 1,
       R"~("*" has nothing before it to repeat (write \* for the character))~"},
      {"a|+b", 3,
       R"~("+" has nothing before it to repeat (write \+ for the character))~"},
      {"(?a)", 2,
       R"~("?" has nothing before it to repeat (write \? for the character))~"},
      {"{1}", 1,
       R"~("{" has nothing before it to repeat (write \{ for the character))~"},
      {"^*", 2, R"~("*" follows an anchor, which it cannot repeat)~"},
      {"a$+", 3, R"~("+" follows an anchor, which it cannot repeat)~"},
      {"a{", 2,
       R"~("{" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or \{ for the character))~"},
      {"a{1", 2,
       R"~("{" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or \{ for the character))~"},
      {"a{x}", 2,
       R"~("{" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or \{ for the character))~"},
      {"a{}", 2,
       R"~("{" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or \{ for the character))~"},
      {"a{ 1}", 2,
       R"~("{" starts no repetition (write {m}, {m,}, {,n} or {m,n}, or \{ for the character))~"},
      {"a{3,2}", 2,
       R"~(the repetition "{3,2}" asks for more at least than at most)~"},
      {"a{1001}", 3, "the repetition count 1001 is above 1,000"},
      {"a{2,1001}", 5, "the repetition count 1001 is above 1,000"},
      {"a{99999999999999999999}", 3,
       "the repetition count 99999999999999999999 is above 1,000"},
      {"[z-a]", 2, R"~(the range "z-a" runs backwards)~"},
      {"[\\x7f-\\x20]", 2, R"~(the range "\x7f-\x20" runs backwards)~"},
      {"[a-c-e]", 5, R"~("-" after the range "a-c" starts no range)~"},
      {"[[:alpha:]-z]", 2, "a class cannot begin a range"},
      {"[a-[:digit:]]", 4, "a class cannot end a range"},
      {"[[:alpha]", 2, unclosedClass},
      {"[[:Alpha:]]", 2,
       R"~("[:Alpha:]" is not a class (alpha, digit, alnum, upper, lower, space, blank, punct, print, graph, cntrl, xdigit))~"},
      {"[:digit:]", 1,
       R"~("[:digit:]" is a class only inside brackets ("[[:digit:]]"))~"},
      {"[[.a.]]", 2,
       R"~(collating elements and equivalence classes ("[.", "[=") are not supported; write the byte itself)~"},
      {"[[=a=]]", 2,
       R"~(collating elements and equivalence classes ("[.", "[=") are not supported; write the byte itself)~"},
      {std::string(1001, '(') + std::string(1001, ')'), 1001,
       "the expression nests more than 1,000 deep"},
      {"a" + std::string(1001, '*'), 1002,
       "the expression nests more than 1,000 deep"},
      {"(a{1000}){1000}{3}", 16,
       "the repetitions make the expression too large (more than 2,097,152 "
       "nodes written out)"},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.Expression);
    // The reader is called directly, without building an automaton, so these refusals depend on
    // the syntax and on the reader's own limits alone.
    const TRegexParse parse = ParseRegex(c.Expression);
    // An expression read by mistake ends the test at once, since there would be no error to
    // compare. A wrong position or text is only recorded, and the later cases still run.
    ASSERT_FALSE(parse.Root);
    EXPECT_EQ(parse.Error.Position, c.Position);
    EXPECT_EQ(parse.Error.Text, c.Text);
  }
}

TEST(RegexSyntaxTest, ErrorLineNamesThePosition) {
  EXPECT_EQ(RegexErrorLine({5, R"~("(" is not closed)~"}),
            R"~(regular expression, position 5: "(" is not closed)~");
  // Position 0 means the error has no place in the expression, so the line is the text alone,
  // without the "regular expression, position" prefix.
  EXPECT_EQ(RegexErrorLine({0, "too large"}), "too large");
}

// What grep takes as literal characters, brackets' literal places, and the
// largest counts: read, not refused.
TEST(RegexSyntaxTest, ReadsTheLiteralPlacesAndTheBounds) {
  // Several of these differ by little from a refused case. "]" right after "[" or "[^" is an
  // ordinary member, so "[]a]" closes at the second "]". "[%--]" is the range from "%" to "-", and
  // "[--/]" the range from "-" to "/". In "[a\\]" the backslash is a member and does not escape
  // the bracket. "[:a]" has no ":" before its "]", so it is a plain bracket. An anchor may be
  // repeated once it is inside a group, as in "(^)*", while "^*" is refused.
  for (const std::string expression : {"a}",
                                       "]",
                                       "[]a]",
                                       "[^]a]",
                                       "[a-]",
                                       "[-a]",
                                       "[%--]",
                                       "[--/]",
                                       "[a\\]",
                                       "[[]",
                                       "[a[]",
                                       "[[:alpha:][:digit:]_]",
                                       "\\{\\}\\[\\]",
                                       "\\.\\*\\+\\?\\(\\)\\|\\^\\$\\\\",
                                       "\\-\\/",
                                       "a{,}",
                                       "a{,3}",
                                       "a{0}",
                                       "a{1000}",
                                       "a{2,1000}",
                                       "()",
                                       "a|",
                                       "|",
                                       "(^)*",
                                       "($)+",
                                       "a**",
                                       "a+?{2}",
                                       "(a{1000}){1000}",
                                       "[:a]",
                                       "x[:]"}) {
    SCOPED_TRACE(expression);
    const TRegexParse parse = ParseRegex(expression);
    // Only the presence of a tree is checked here, not what it matches; a construct read with the
    // wrong meaning would still pass.
    EXPECT_TRUE(parse.Root) << RegexErrorLine(parse.Error);
  }
}

TEST(RegexSyntaxTest, TakesEveryByteAsItself) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    // These twelve characters are the ones with a meaning outside brackets. "]", "}" and "-" are
    // not among them, as they stand for themselves there. The search covers just the twelve
    // characters of the view and not the literal's terminator, so the zero byte is kept as well.
    if (std::string_view(".[()*+?{|^$\\").find(static_cast<char>(b)) ==
        std::string_view::npos) {
      // Because the backslash is left out, no byte can escape the one after it, and the order of
      // the bytes does not matter.
      all.push_back(static_cast<char>(b));
    }
  }
  const TRegexParse parse = ParseRegex(all);
  ASSERT_TRUE(parse.Root) << RegexErrorLine(parse.Error);
  // The root has one child for each byte: 256 - 12 = 244. A byte dropped, or joined with its
  // neighbour into one node, would change the count. Which byte each child stands for is not
  // checked.
  EXPECT_EQ(parse.Root->Children.size(), all.size());
}

}  // namespace
}  // namespace morvane
