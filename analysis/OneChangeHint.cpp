// A change that makes the file equivalent must change its verdict on every
// string it gets wrong, so only the cells a run of such a string reads can
// be the one, and a change that leaves any known wrong string wrong is
// passed over without an equivalence test. Each test that fails brings a
// new wrong string, which passes over more of the changes after it.
#include <algorithm>
#include <tuple>
#include <utility>

#include "analysis/ByteClasses.h"
#include "analysis/Feedback.h"
#include "analysis/Minimize.h"
#include "analysis/SimplestAlphabet.h"

namespace morvane {
namespace {

// How many wrong strings are kept to pass changes over.
constexpr std::size_t kKeptWrongStrings = 64;

struct TCell {
  int State = 0;
  int Column = 0;
  friend bool operator==(const TCell&, const TCell&) = default;
  // Table order: state by state, then column by column.
  friend bool operator<(const TCell& a, const TCell& b) {
    return std::tie(a.State, a.Column) < std::tie(b.State, b.Column);
  }
};

// One cell changed: a symbol cell's next state (kStopped for "Error"), or
// an end cell's verdict.
struct TChange {
  TCell Cell;
  int Next = kStopped;
  bool Accepts = false;
};

// The cells a run of `input` reads in `automaton` (of `doc`), the end cell
// last when it reads the whole input.
std::vector<TCell> CellsRead(const TCompiledAutomaton& automaton,
                             const TDfaDocument& doc, std::string_view input) {
  std::vector<TCell> cells;
  int state = automaton.StateCount() > 0 ? 1 : kStopped;
  for (const char c : input) {
    if (state == kStopped) return cells;
    const int column = automaton.ColumnOf(static_cast<unsigned char>(c));
    if (column == 0) return cells;
    cells.push_back({state, column});
    state = NextState(automaton, state, column);
  }
  if (state != kStopped) cells.push_back({state, doc.EosColumn()});
  return cells;
}

// Whether `automaton` with `change` made accepts `input`.
bool AcceptsWith(const TCompiledAutomaton& automaton, const TDfaDocument& doc,
                 const TChange& change, std::string_view input) {
  int state = automaton.StateCount() > 0 ? 1 : kStopped;
  for (const char c : input) {
    if (state == kStopped) return false;
    const int column = automaton.ColumnOf(static_cast<unsigned char>(c));
    state = TCell{state, column} == change.Cell
                ? change.Next
                : NextState(automaton, state, column);
  }
  if (state == kStopped) return false;
  return TCell{state, doc.EosColumn()} == change.Cell
             ? change.Accepts
             : EndAccepts(automaton, state);
}

// The changes of `cell` that do something else than it does now, in the
// order of the cell's choices, each with its text.
std::vector<std::pair<TChange, std::string>> ChangesOf(
    const TCompiledAutomaton& automaton, const TDfaDocument& doc,
    const TCell& cell) {
  std::vector<std::pair<TChange, std::string>> changes;
  if (cell.Column == doc.EosColumn()) {
    const bool accepts = EndAccepts(automaton, cell.State);
    changes.push_back(
        {{cell, kStopped, !accepts}, std::string(accepts ? kError : kAccept)});
    return changes;
  }
  const int now = NextState(automaton, cell.State, cell.Column);
  for (int next = kStopped; next <= doc.StateCount(); ++next) {
    if (next == now) continue;
    changes.push_back(
        {{cell, next, false},
         next == kStopped ? std::string(kError) : StateName(next)});
  }
  return changes;
}

TCompiledAutomaton Minimal(const TCompiledAutomaton& automaton) {
  return TCompiledAutomaton(
      DocumentOf(MinimizeByteAutomaton(ByteAutomatonOf(automaton))));
}

}  // namespace

TOneChangeHint OneChangeHint(const TDfaDocument& file,
                             const TCompiledAutomaton& reference,
                             std::size_t bound) {
  TOneChangeHint hint;
  const TCompiledAutomaton automaton(file);
  const TCompiledAutomaton minimalReference = Minimal(reference);
  const TLanguageComparison first =
      CompareLanguages(minimalReference, automaton);
  if (first.Verdict == TComparisonVerdict::Equivalent) {
    hint.Verdict = THintVerdict::Equivalent;
    return hint;
  }
  if (first.Verdict == TComparisonVerdict::TooLarge) {
    hint.Verdict = THintVerdict::GaveUp;
    return hint;
  }
  // Each wrong string with the verdict the file should give it.
  std::vector<std::pair<std::string, bool>> wrong{
      {first.Witness, !automaton.Verdict(first.Witness).Accepted()}};
  std::vector<TCell> cells = CellsRead(automaton, file, first.Witness);
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  for (const TCell& cell : cells) {
    for (const auto& [planned, text] : ChangesOf(automaton, file, cell)) {
      const TChange& change = planned;
      const bool mendsAll =
          std::all_of(wrong.begin(), wrong.end(), [&](const auto& w) {
            return AcceptsWith(automaton, file, change, w.first) == w.second;
          });
      if (!mendsAll) continue;
      if (hint.ChangesTried == bound) {
        hint.Verdict = THintVerdict::GaveUp;
        return hint;
      }
      ++hint.ChangesTried;
      TDfaDocument changed = file;
      (void)changed.SetTransition(cell.State, cell.Column, text);
      const TCompiledAutomaton candidate(changed);
      const TLanguageComparison comparison =
          CompareLanguages(minimalReference, candidate);
      if (comparison.Verdict == TComparisonVerdict::Equivalent) {
        hint.Verdict = THintVerdict::Found;
        hint.State = cell.State;
        hint.Column = cell.Column;
        hint.Was = file.Cell(cell.State, cell.Column);
        hint.Text = text;
        return hint;
      }
      if (comparison.Verdict == TComparisonVerdict::TooLarge) {
        hint.Verdict = THintVerdict::GaveUp;
        return hint;
      }
      if (wrong.size() < kKeptWrongStrings) {
        wrong.emplace_back(comparison.Witness,
                           !candidate.Verdict(comparison.Witness).Accepted());
      }
    }
  }
  hint.Verdict = THintVerdict::None;
  return hint;
}

}  // namespace morvane
