// The state sections of a piece of a .dfa text laid out as the writer lays
// it out, read apart from the document, so that the pieces of a large file
// can be read side by side and their rows then appended in order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/CellTexts.h"

namespace morvane {

struct TStateSections {
  // False when the piece is not in the writer's layout: it does not start
  // with a state's head, a head does not name the state after the one
  // before, a state has no keys, a key is out of order. The whole text is
  // then left to the general reader.
  bool InLayout = false;
  int FirstState = 0;  // the number of the piece's first state
  // How many cells each state gives, from column 1 on: the values of its
  // keys 1, 2, ... up to the state columns.
  std::vector<std::uint32_t> CellCounts;
  // Those cells as the snapshot found them (TDfaDocument::AppendState
  // takes them so), state after state.
  std::vector<TCellTextId> Cells;
  // A cell whose text the snapshot did not know, left empty in Cells, to be
  // given its text once the state is in the document.
  struct TNewText {
    std::uint32_t State;   // counted from 0 in the piece
    std::uint32_t Column;  // counted from 1
    std::string_view Text;
  };
  std::vector<TNewText> NewTexts;
};

// Reads `text`, whole lines of state sections from a head on (the last
// line perhaps without its end), for a table of `columns` state columns:
// keys past them are dropped. Texts are looked up in `known`; the rest go
// to NewTexts, whose views point into `text`.
// `sections` is filled anew; its room is used again.
void ReadStateSections(std::string_view text, std::size_t columns,
                       const TCellTexts::TSnapshot& known,
                       TStateSections& sections);

}  // namespace morvane
