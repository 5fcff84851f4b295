/*
 * Converts between AT&T text and the automata of import and export. ReadAtt goes through the text
 * once, collecting arcs and states under the file's own numbers, and renumbers them afterwards,
 * when all states are known. The first malformed line ends the reading with an error that names
 * it. WriteAtt goes the other way, and Label writes bytes so that LabelText reads them back.
 */
#include "exchange/AttFormat.h"

#include <cstdio>
#include <map>
#include <vector>

namespace morvane {
namespace {

// The most states a file may number: as many as a table may hold rows.
constexpr unsigned long long kMaxStateNumber = 1ULL << 24;

// With tabs, empty fields are kept so that later ones hold their positions; with spaces, a run
// counts as one separator.
std::vector<std::string_view> Fields(std::string_view line) {
  const char separator = line.find('\t') != std::string_view::npos ? '\t' : ' ';
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at <= line.size()) {
    const std::size_t end = std::min(line.find(separator, at), line.size());
    const std::string_view field = line.substr(at, end - at);
    if (!field.empty() || separator == '\t') fields.push_back(field);
    at = end + 1;
  }
  return fields;
}

// The limit is checked after each digit, so number stays below 2^28 and cannot overflow however
// long the field is. 16777216 itself passes.
bool StateNumber(std::string_view field, unsigned long long& number) {
  if (field.empty()) return false;
  number = 0;
  for (const char c : field) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + static_cast<unsigned>(c - '0');
    if (number > kMaxStateNumber) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The label's text with its names and escapes resolved.
std::string LabelText(std::string_view label) {
  if (label == "@0@" || label == "@_EPSILON_SYMBOL_@" || label == "<eps>") {
    return "";
  }
  if (label == "@_SPACE_@") return " ";
  if (label.size() == 2 && label[0] == '\\') {
    switch (label[1]) {
      case 't':
        return "\t";
      case 'n':
        return "\n";
      case 'r':
        return "\r";
      case '\\':
        return "\\";
      default:
        break;
    }
  }
  // \x41 gives 4 * 16 + 1 = 65, the letter A.
  if (label.size() == 4 && label[0] == '\\' && label[1] == 'x' &&
      HexDigit(label[2]) >= 0 && HexDigit(label[3]) >= 0) {
    return std::string(
        1, static_cast<char>(HexDigit(label[2]) * 16 + HexDigit(label[3])));
  }
  return std::string(label);
}

std::string Label(unsigned char byte) {
  if (byte == ' ') return "@_SPACE_@";
  if (byte == '\\') return "\\\\";
  if (byte > 32 && byte < 127) return std::string(1, static_cast<char>(byte));
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\x%02X", byte);
  return escape;
}

}  // namespace

TAttRead ReadAtt(std::string_view text) {
  struct TLineArc {
    unsigned long long From, To;
    std::string Label;
    std::size_t Line;
  };
  std::vector<TLineArc> arcs;
  std::map<unsigned long long, bool> finalOf;  // every state met
  std::optional<unsigned long long> initial;
  std::size_t lineNumber = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    // Text with CRLF line ends leaves a CR here, which would otherwise end up in the last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    const std::vector<std::string_view> fields = Fields(line);
    unsigned long long from = 0;
    unsigned long long to = 0;
    if (!StateNumber(fields[0], from)) {
      return {std::nullopt, where + "'" + std::string(fields[0]) +
                                "' is not a state number (0 to 16777216)"};
    }
    if (!initial) initial = from;  // the first line's state
    // One field is a final state; a second is taken as its weight and not examined. The assignment
    // overrides a false left by an earlier arc, while emplace below leaves a true alone, so final
    // lines and arcs may come in either order.
    if (fields.size() <= 2) {
      finalOf[from] = true;
      continue;
    }
    if (!StateNumber(fields[1], to)) {
      return {std::nullopt, where + "'" + std::string(fields[1]) +
                                "' is not a state number (0 to 16777216)"};
    }
    if (fields.size() > 5) {
      return {std::nullopt, where + "an arc has more than five fields"};
    }
    const std::string in = LabelText(fields[2]);
    // A fourth field is the output of a transducer's arc, which must be the
    // input, or an acceptor's weight; a fifth is the weight.
    unsigned long long weight = 0;
    // With input a, a fourth field 0.5 passes as a weight, since the part before the point is a
    // number, while b is refused as a different output. The weight's value is not used.
    const bool weighted =
        fields.size() == 4 && in != LabelText(fields[3]) &&
        StateNumber(fields[3].substr(0, fields[3].find('.')), weight);
    if (fields.size() >= 4 && !weighted && in != LabelText(fields[3])) {
      return {std::nullopt, where + "an arc maps '" + std::string(fields[2]) +
                                "' to '" + std::string(fields[3]) +
                                "', which no automaton does"};
    }
    finalOf.emplace(from, false);
    finalOf.emplace(to, false);
    arcs.push_back({from, to, in, lineNumber});
  }
  TImportedAutomaton automaton;
  if (finalOf.empty()) return {std::move(automaton), ""};
  std::map<unsigned long long, std::size_t> indexOf;
  const auto add = [&](unsigned long long number, bool final) {
    indexOf[number] = automaton.States.size();
    automaton.States.push_back({std::to_string(number), final});
  };
  // If the first line names 5 and others 0 and 9, then 5 gets index 0, 0 gets 1 and 9 gets 2; the
  // map's order makes the rest ascend.
  add(*initial, finalOf[*initial]);
  for (const auto& [number, final] : finalOf) {
    if (number != *initial) add(number, final);
  }
  automaton.Initial = 0;
  for (TLineArc& arc : arcs) {
    // Both ends were entered in finalOf along with the arc, so each has an index by now.
    automaton.Arcs.push_back(
        {indexOf[arc.From], indexOf[arc.To], std::move(arc.Label), arc.Line});
  }
  return {std::move(automaton), ""};
}

std::string WriteAtt(const TExportedAutomaton& automaton) {
  std::string text;
  // The first line names the initial state: an arc of its own or its final
  // line. A state 0 with neither accepts nothing, and so does the empty
  // file, whatever the other states do.
  const bool arcsFromStart =
      !automaton.Arcs.empty() && automaton.Arcs.front().From == 0;
  // Looking at the first arc is enough, as arcs are ordered by source state.
  if (automaton.Final.empty() || (!arcsFromStart && !automaton.Final[0])) {
    return text;
  }
  // State 0 is final here but no arc would name it first, so its final line opens the text, and
  // the last loop starts from 1 so as not to write it twice.
  if (!arcsFromStart) text += "0\n";
  for (const TExportedAutomaton::TArc& arc : automaton.Arcs) {
    const std::string label = Label(arc.Byte);
    text += std::to_string(arc.From) + '\t' + std::to_string(arc.To) + '\t' +
            label + '\t' + label + '\n';
  }
  for (std::size_t s = arcsFromStart ? 0 : 1; s < automaton.Final.size(); ++s) {
    if (automaton.Final[s]) text += std::to_string(s) + '\n';
  }
  return text;
}

}  // namespace morvane
