// The state table as tab-separated text: one line per row whatever bytes
// the cells hold, and cells that split back into what they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/AutomatonBuilder.h"
#include "tests/tools/WrittenText.h"
#include "tools/StateTableText.h"

namespace morvane {
namespace {

using namespace std::string_literals;
using test::Automaton;
using test::WrittenText;

// Text is the whole expected output, line ends included.
struct TTableCase {
  const char* Name;
  TDfaDocument Doc;
  std::string Text;
};

// The header starts with a tab because its corner cell is empty, and EOS closes it. With two
// symbols each state line has a label and three cells; an empty last cell leaves its tab standing
// before the line end.
TEST(StateTableTextTest, WritesHeaderThenOneLinePerState) {
  // A cell holding a backslash and a t comes out with the backslash doubled, which keeps it apart
  // from a real tab. The NUL case needs s literals, since a plain literal would end the string at
  // the NUL.
  const std::vector<TTableCase> cases = {
      {"plain",
       Automaton({"Letter", "Digit"},
                 {{"State 2", "Error", ""}, {"State 2", "State 2", "Accept"}}),
       "\tLetter\tDigit\tEOS\n"
       "State 1\tState 2\tError\t\n"
       "State 2\tState 2\tState 2\tAccept\n"},
      {"tab, backslash, CR and LF escaped in names and cells",
       Automaton({"\t", "\\", "\r\n"}, {{"a\tb", "c\\d", "\re\n", "\\t"}}),
       "\t\\t\t\\\\\t\\r\\n\tEOS\n"
       "State 1\ta\\tb\tc\\\\d\t\\re\\n\t\\\\t\n"},
      {"other bytes as they are",
       Automaton({"\xE9", "\x01", "\0"s, "\xFF"}, {{"\x7F", "\"", "'", " "}}),
       "\t\xE9\t\x01\t\0\t\xFF\tEOS\n"
       "State 1\t\x7F\t\"\t'\t \t\n"s},
      {"no states: the header alone", Automaton({"Digit", "a"}, {}),
       "\tDigit\ta\tEOS\n"},
      {"no entries", Automaton({}, {{"Accept"}, {"Error"}}),
       "\tEOS\nState 1\tAccept\nState 2\tError\n"},
  };
  for (const TTableCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(
        WrittenText([&](TLineWriter& out) { WriteStateTable(c.Doc, out); }),
        c.Text);
  }
}

}  // namespace
}  // namespace morvane
