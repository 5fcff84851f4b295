#include "AcceptedStrings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteClasses.h"
#include "TransitionGraph.h"

namespace morvane {
namespace {

// The prefixes met so far, in the order met: prefix i ends in state
// StateOf[i] on byte ByteOf[i] after prefix ParentOf[i]; prefix 0 is the
// empty string.
struct TPrefixes {
  std::vector<std::uint32_t> StateOf;
  std::vector<std::uint32_t> ParentOf;
  std::vector<unsigned char> ByteOf;

  void Add(int state, std::size_t parent, unsigned char byte) {
    StateOf.push_back(static_cast<std::uint32_t>(state));
    ParentOf.push_back(static_cast<std::uint32_t>(parent));
    ByteOf.push_back(byte);
  }

  // Prefix i as a string, read back along the links into `text`.
  void Spell(std::size_t i, std::string& text) const {
    text.clear();
    for (; i != 0; i = ParentOf[i]) text += static_cast<char>(ByteOf[i]);
    std::reverse(text.begin(), text.end());
  }
};

}  // namespace

TListingEnd ListAcceptedStrings(
    const TCompiledAutomaton& automaton, unsigned long long count,
    const std::function<bool(std::string_view)>& each, std::size_t maxEntries) {
  if (count == 0) return TListingEnd::Complete;
  const int states = automaton.StateCount();
  if (states == 0) return TListingEnd::Exhausted;
  const TTransitionGraph graph(automaton);
  const std::vector<bool> live = graph.CanAccept();
  if (!live[1]) return TListingEnd::Exhausted;

  // Each byte's place among the columns some byte takes (none for bytes no
  // header covers), so a prefix looks each column's cell up once.
  const std::vector<int>& columns = graph.UsedColumns();
  std::array<int, 256> placeOf{};
  for (int b = 0; b < 256; ++b) {
    const int column = automaton.ColumnOf(static_cast<unsigned char>(b));
    placeOf[static_cast<std::size_t>(b)] =
        column == 0 ? -1
                    : static_cast<int>(std::lower_bound(columns.begin(),
                                                        columns.end(), column) -
                                       columns.begin());
  }

  std::vector<unsigned long long> kept(static_cast<std::size_t>(states) + 1, 0);
  TPrefixes prefixes;
  prefixes.Add(1, 0, 0);
  kept[1] = 1;
  std::string text;
  unsigned long long handed = 0;
  if (EndAccepts(automaton, 1)) {
    if (!each(text)) return TListingEnd::Stopped;
    if (++handed == count) return TListingEnd::Complete;
  }
  std::vector<int> next(columns.size());
  for (std::size_t i = 0; i < prefixes.StateOf.size(); ++i) {
    const int state = static_cast<int>(prefixes.StateOf[i]);
    for (std::size_t p = 0; p < columns.size(); ++p) {
      next[p] = NextState(automaton, state, columns[p]);
    }
    for (int b = 0; b < 256; ++b) {
      const int place = placeOf[static_cast<std::size_t>(b)];
      if (place < 0) continue;
      const int t = next[static_cast<std::size_t>(place)];
      const auto at = static_cast<std::size_t>(t);
      if (t == kStopped || !live[at] || kept[at] == count) continue;
      ++kept[at];
      prefixes.Add(t, i, static_cast<unsigned char>(b));
      if (prefixes.StateOf.size() > maxEntries) return TListingEnd::TooLarge;
      if (!EndAccepts(automaton, t)) continue;
      prefixes.Spell(prefixes.StateOf.size() - 1, text);
      if (!each(text)) return TListingEnd::Stopped;
      if (++handed == count) return TListingEnd::Complete;
    }
  }
  return TListingEnd::Exhausted;
}

}  // namespace morvane
