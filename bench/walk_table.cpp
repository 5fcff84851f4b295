// Writes the compiled table of a .dfa file as numbers for the C walk
// (c_walk.c), the hand-written reference the batch benchmark races: the
// state count, then per state 256 codes (the next state from 1 up, 0 for
// an error cell, -1 for a byte no header covers, -2 for a cell naming no
// state) followed by 256 numbers (the state a -2 cell names, else 0), then
// per state 1 when its end of input accepts, 2 when its "EOS" cell reads
// "Error", else 0; all 32-bit, in the machine's byte order.
//
//   walk_table FILE.dfa TABLE
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "storage/DfaFile.h"

int main(int argc, char** argv) {
  using namespace morvane;
  if (argc != 3) {
    std::fputs("usage: walk_table FILE.dfa TABLE\n", stderr);
    return 2;
  }
  const TDfaReadResult doc = ReadDfaFile(argv[1]);
  if (!doc || doc->StateCount() == 0) {
    std::fputs("walk_table: no automaton with states\n", stderr);
    return 2;
  }
  const TCompiledAutomaton automaton(*doc);
  std::vector<std::int32_t> words{automaton.StateCount()};
  for (int s = 1; s <= automaton.StateCount(); ++s) {
    std::vector<std::int32_t> numbers(256, 0);
    for (int byte = 0; byte < 256; ++byte) {
      const int column = automaton.ColumnOf(static_cast<unsigned char>(byte));
      if (column == 0) {
        words.push_back(-1);
        continue;
      }
      const TCellTarget target = automaton.Target(s, column);
      switch (target.Action) {
        case TCellAction::GoTo:
          words.push_back(target.Number);
          break;
        case TCellAction::Error:
          words.push_back(0);
          break;
        case TCellAction::UndefinedState:
          words.push_back(-2);
          numbers[static_cast<std::size_t>(byte)] = target.Number;
          break;
      }
    }
    words.insert(words.end(), numbers.begin(), numbers.end());
  }
  for (int s = 1; s <= automaton.StateCount(); ++s) {
    const TEndVerdict end = automaton.EndOf(s);
    words.push_back(end.Accepts ? 1 : end.CellIsError ? 2 : 0);
  }
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr ||
      std::fwrite(words.data(), sizeof words[0], words.size(), out) !=
          words.size() ||
      std::fclose(out) != 0) {
    std::fputs("walk_table: cannot write the table\n", stderr);
    return 2;
  }
  return 0;
}
