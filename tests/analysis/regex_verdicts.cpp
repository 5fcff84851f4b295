// The verdicts of regular expressions' automata on strings, for the oracle
// test (regex_oracle_test.py), which holds grep and Python to the same
// strings. Reads lines "E HEX" (an expression) and "S HEX" (a string for
// the last expression), bytes written as hexadecimal, and answers each E
// line with "ok" or "error LINE" and each S line with "1" (accepted) or "0"
// by the expression's document (minimal, over its simplest alphabet), or
// "differs" when the automaton of the subset construction says otherwise,
// with its steps by kept follow masks or by walks.
#include <iostream>
#include <optional>
#include <string>

#include "analysis/RegexAutomaton.h"
#include "analysis/RegexDocument.h"
#include "core/CompiledAutomaton.h"

namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(
        static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

bool Accepts(const morvane::TByteAutomaton& automaton,
             const std::string& input) {
  std::uint32_t state = 1;
  for (const char c : input) {
    state = automaton.Step(state, static_cast<unsigned char>(c));
    if (state == 0) return false;
  }
  return automaton.Accepting[state];
}

}  // namespace

int main() {
  std::optional<morvane::TByteAutomaton> automaton, walked;
  std::optional<morvane::TCompiledAutomaton> document;
  std::string line;
  while (std::getline(std::cin, line)) {
    if (line.size() < 2) continue;
    const std::string bytes = FromHex(line.substr(2));
    if (line[0] == 'E') {
      morvane::TRegexAutomaton built = morvane::BuildRegexAutomaton(bytes);
      automaton = std::move(built.Automaton);
      morvane::TRegexBounds walking;
      walking.KeptFollows = 0;
      walked = morvane::BuildRegexAutomaton(bytes, walking).Automaton;
      const morvane::TRegexDocument regex = morvane::RegexDocument(bytes);
      document.reset();
      if (regex.Document) document.emplace(*regex.Document);
      std::cout << (automaton ? "ok"
                              : "error " + morvane::RegexErrorLine(built.Error))
                << '\n';
    } else if (automaton && document) {
      const bool accepted = document->Verdict(bytes).Accepted();
      const bool exact = Accepts(*automaton, bytes);
      std::cout << (accepted != exact || !walked ||
                            Accepts(*walked, bytes) != exact
                        ? "differs"
                    : accepted ? "1"
                               : "0")
                << '\n';
    } else {
      std::cout << "0\n";
    }
  }
  return 0;
}
