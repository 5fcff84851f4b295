// What the Test Cases window shows of the comparison of its automaton with
// the reference: the comparison's line, the score, the hint, and the rows
// of strings that show a difference. All of it is worked out from
// unchanging inputs the comparison shares, and nothing of a window is
// touched, so it runs off the window's thread while the user edits on;
// the window only puts the lines in place.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"
#include "ui/cases/CasesModel.h"

// Counterexamples shown each way, and what a hint may try: at most
// kHintChangesTried changes, and fewer for a large automaton, since each
// test compares the whole of it (kHintCellsTried cells in all), so that
// the answer after an edit never waits long for the search.
inline constexpr std::size_t kCounterexamplesEachWay = 3;
inline constexpr std::size_t kHintChangesTried = 20000;
inline constexpr std::size_t kHintCellsTried = 1'000'000;
// The score counts the strings of every length up to twice the
// reference's states, over the pairs of states of both: some
// 2 x reference x (both) x columns steps, which for automata of hundreds
// of states takes seconds. Past this many steps it is not counted after
// every edit, and the window says so.
inline constexpr std::size_t kScoreSteps = 5'000'000;

// One comparison's inputs, as they stood when it was asked for.
struct TReferenceComparison {
  std::shared_ptr<const morvane::TCompiledAutomaton> File;
  // The document `File` was compiled from: the hint changes its cells.
  std::shared_ptr<const morvane::TDfaDocument> Document;
  std::shared_ptr<const morvane::TCompiledAutomaton> Reference;
  // How the lines name the two: the automaton window's caption, and the
  // reference's path or expression.
  QString FileName;
  QString ReferenceName;
};

struct TReferenceLines {
  QString Comparison;
  // The score's line and its tip; no line without a score.
  QString Score;
  QString ScoreTip;
  // The hint's line, none when the two are alike or too large to compare,
  // and the hint's cell in table coordinates, or 0, 0 when there is no
  // cell to show.
  QString Hint;
  int HintRow = 0;
  int HintCol = 0;
  // The rows of strings on which the two differ, each expecting the
  // reference's verdict.
  std::vector<TCasesModel::TReferenceCase> Cases;
};

// Compares and scores `comparison`'s automaton against its reference and
// looks for a hint.
[[nodiscard]] TReferenceLines ReferenceLines(
    const TReferenceComparison& comparison);
