/*
 * Writes an automaton as a TikZ picture. The states become nodes first, since the edges refer to
 * them by name; the arcs are then gathered by their pair of ends, so that each pair is drawn as
 * one edge with a joint label. Label shortens that list of bytes and TikzByte makes each one
 * printable in LaTeX.
 */
#include "exchange/TikzFormat.h"

#include <cstdio>
#include <map>
#include <utility>

namespace morvane {
namespace {

// A byte in a label: printable characters as themselves, LaTeX's
// specials escaped, others as their code.
std::string TikzByte(unsigned char byte) {
  switch (byte) {
    case '#':
    case '$':
    case '%':
    case '&':
    case '_':
    case '{':
    case '}':
      return std::string("\\") + static_cast<char>(byte);
    case '\\':
      return "\\textbackslash{}";
    case '~':
      return "\\textasciitilde{}";
    case '^':
      return "\\textasciicircum{}";
    case ' ':
      return "\\textvisiblespace{}";
    case '-':
      // In braces a hyphen cannot join its neighbours into a dash, which Label uses for ranges.
      return "{-}";
    default:
      break;
  }
  if (byte > 32 && byte < 127) return std::string(1, static_cast<char>(byte));
  char code[24];
  // Controls, 127 and the bytes above come here: byte 10 becomes "\texttt{0x0A}".
  std::snprintf(code, sizeof code, "\\texttt{0x%02X}", byte);
  return code;
}

// Runs are found only among neighbours in the list, so the bytes should come in ascending order:
// a, b, c, d, x, y gives "a--d,x,y".
std::string Label(const std::vector<unsigned char>& bytes) {
  std::string label;
  for (std::size_t i = 0; i < bytes.size();) {
    std::size_t j = i;
    // Moves `j` to the last byte of the run that starts at `i`. The limits keep runs within the
    // printable characters, so codes written in hexadecimal are listed singly.
    while (j + 1 < bytes.size() && bytes[j + 1] == bytes[j] + 1 &&
           bytes[j + 1] > 32 && bytes[j + 1] < 127 && bytes[i] > 32) {
      ++j;
    }
    if (!label.empty()) label += ",";
    // Shortens from three bytes up. For a run of two only the first is written here, and the
    // second starts the next round.
    if (j >= i + 2) {
      label += TikzByte(bytes[i]) + "--" + TikzByte(bytes[j]);
      i = j + 1;
    } else {
      label += TikzByte(bytes[i]);
      ++i;
    }
  }
  return label;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::string WriteTikz(const TExportedAutomaton& automaton,
                      const std::vector<TStatePlace>& places) {
  std::string text =
      "% Needs \\usepackage{tikz} and "
      "\\usetikzlibrary{automata,positioning,arrows.meta}\n"
      "\\begin{tikzpicture}[>={Stealth[round]}, shorten >=1pt, auto,\n"
      "    every state/.style={minimum size=8mm}]\n";
  for (std::size_t s = 0; s < automaton.Final.size(); ++s) {
    const TStatePlace place = s < places.size() ? places[s] : TStatePlace{};
    std::string style = "state";
    if (s == 0) style += ", initial";
    if (automaton.Final[s]) style += ", accepting";
    text += "  \\node[" + style + "] (q" + std::to_string(s) + ") at (" +
            Number(place.X) + "," + Number(place.Y) + ") {$q_{" +
            std::to_string(s) + "}$};\n";
  }
  // The map joins parallel arcs and fixes the order of the edges by their ends. Within a pair the
  // bytes keep the order of the arcs, which is what Label sees.
  std::map<std::pair<std::size_t, std::size_t>, std::vector<unsigned char>>
      edges;
  for (const TExportedAutomaton::TArc& arc : automaton.Arcs) {
    edges[{arc.From, arc.To}].push_back(arc.Byte);
  }
  // The path is opened and closed under the same condition, so an automaton without arcs leaves no
  // empty path.
  if (!edges.empty()) text += "  \\path[->]\n";
  for (const auto& [ends, bytes] : edges) {
    const auto [from, to] = ends;
    std::string how;
    // Tested first, because a loop is its own opposite and would otherwise be found by the lookup
    // below.
    if (from == to) {
      how = "[loop above]";
    } else if (edges.count({to, from}) != 0) {
      how = "[bend left]";  // the way back bends the other side
    }
    // For a loop the target is written as "()", with which TikZ stays at the node the edge starts
    // from.
    text += "    (q" + std::to_string(from) + ") edge" + how + " node {" +
            Label(bytes) + "} (" +
            (from == to ? "" : "q" + std::to_string(to)) + ")\n";
  }
  if (!edges.empty()) text += "  ;\n";
  text += "\\end{tikzpicture}\n";
  return text;
}

}  // namespace morvane
