// The automaton as a Graphviz digraph: its nodes, its edges and the DOT
// strings of its labels, written without starting the program.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/AutomatonBuilder.h"
#include "tests/tools/WrittenText.h"
#include "tools/DotGraph.h"

namespace morvane {
namespace {

using namespace std::string_literals;
using test::Automaton;
using test::WrittenText;

std::string Dot(const TDfaDocument& doc) {
  return WrittenText([&](TLineWriter& out) { WriteDotGraph(doc, out); });
}

const std::string kHead =
    "digraph dfa {\n  rankdir=LR;\n  charset=\"latin1\";\n";

// A state is double-circled when its "EOS" cell accepts; an edge joins the
// entries leading to one target in column order, and a cell naming no
// state of the automaton draws none.
TEST(DotGraphTest, NodesAndEdgesFollowTheCells) {
  const TDfaDocument doc =
      Automaton({"a", "b", "c", "d"},
                {{"State 2", "State 2", "State 1", "State 9", "Yes"},
                 {"Error", "", "Accept", "State 0", "Error"},
                 {"State 3", "State 1", "State 3", "", ""}});
  EXPECT_EQ(Dot(doc), kHead +
                          "  start [shape=point, style=invis];\n"
                          "  1 [label=\"1\", shape=doublecircle];\n"
                          "  2 [label=\"2\", shape=circle];\n"
                          "  3 [label=\"3\", shape=circle];\n"
                          "  start -> 1;\n"
                          "  1 -> 2 [label=\"a, b\"];\n"
                          "  1 -> 1 [label=\"c\"];\n"
                          "  3 -> 3 [label=\"a, c\"];\n"
                          "  3 -> 1 [label=\"b\"];\n"
                          "}\n");
  EXPECT_EQ(Dot(Automaton({"a"}, {})), kHead + "}\n");
}

// Quotes and backslashes are escaped; NUL, the other control bytes and DEL
// become the text \xHH (a backslash escaped in DOT); a blank and the bytes
// 128-255 stay as they are.
TEST(DotGraphTest, LabelsAreDotStringsOfEveryByte) {
  const TDfaDocument doc =
      Automaton({"\"", "\\", "a\"b\\c", "\0"s, "\x01", "\x1F", " ", "\x7F",
                 "\x80", "\xFF"},
                {{"State 1", "State 1", "State 1", "State 1", "State 1",
                  "State 1", "State 1", "State 1", "State 1", "State 1"}});
  EXPECT_EQ(Dot(doc), kHead +
                          "  start [shape=point, style=invis];\n"
                          "  1 [label=\"1\", shape=circle];\n"
                          "  start -> 1;\n"
                          "  1 -> 1 [label=\"\\\", \\\\, a\\\"b\\\\c, "
                          "\\\\x00, \\\\x01, \\\\x1F,  , \\\\x7F, \x80, "
                          "\xFF\"];\n"
                          "}\n");
}

}  // namespace
}  // namespace morvane
