// What a grader tells a student whose automaton differs from the
// reference: several strings it gets wrong, a single cell whose change
// would put it right, and a score for how much of the language is wrong.
//
// Strings are built from the least byte of each class of alike bytes, as
// the comparison's witness is, so each is the least in byte order among
// the strings that run alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/LanguageComparison.h"
#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"

namespace morvane {

struct TCounterexamples {
  // Strings `file` accepts and `reference` rejects, and the other way,
  // each list shortest first, then in byte order.
  std::vector<std::string> FileOnly;
  std::vector<std::string> ReferenceOnly;
  // The comparison would need more than the allowed pairs of states; the
  // lists are then empty.
  bool TooLarge = false;
};

// Up to `k` strings each way on which `file` and `reference` differ. A list
// is shorter than `k` only when fewer such strings exist, or when they are
// longer than the search holds lengths for (some 2^25 pairs of states
// times lengths, far past any table a course hands out).
[[nodiscard]] TCounterexamples Counterexamples(
    const TCompiledAutomaton& file, const TCompiledAutomaton& reference,
    std::size_t k, std::size_t maxPairs = kMaxComparedPairs);

// The most equivalence tests a hint search makes by default.
inline constexpr std::size_t kHintChangesTried = 1'000'000;

enum class THintVerdict {
  Found,       // changing Cell to Text makes the file equivalent
  None,        // no single change does
  GaveUp,      // the bound was reached, or a comparison grew too large
  Equivalent,  // the file is equivalent already
};

struct TOneChangeHint {
  THintVerdict Verdict = THintVerdict::None;
  // For Found: the cell (State, Column; the "EOS" column for an end cell),
  // the text it holds now and the text that puts the file right.
  int State = 0;
  int Column = 0;
  std::string Was;
  std::string Text;
  // How many changes were tested for equivalence.
  std::size_t ChangesTried = 0;
};

// The first single-cell change of `file`, in table order (state by state,
// columns left to right, the "EOS" column last; within a cell "Error"
// first, then "State 1" up; "Accept" or "Error" for an end cell), after
// which it accepts the language of `reference`. A change is only tested
// when it alters the run on every string found so far on which the file
// is wrong; at most `bound` changes are tested.
[[nodiscard]] TOneChangeHint OneChangeHint(
    const TDfaDocument& file, const TCompiledAutomaton& reference,
    std::size_t bound = kHintChangesTried);

struct TLanguageScore {
  // 0 to 100: 100 exactly when the languages are equal.
  int Value = 100;
  // The reference's minimal states, and L, the longest length counted.
  std::size_t ReferenceStates = 0;
  std::size_t Length = 0;
  // d_0 to d_L, and their mean.
  std::vector<double> Densities;
  double MeanDensity = 0;
  bool TooLarge = false;
};

// The density of the strings in exactly one of the two languages: for each
// length n from 0 to L (twice the reference's minimal states, at least 8),
// d_n = |strings of length n in exactly one language| / max(1, min(|the
// reference's strings of length n|, |all strings of length n| - |the
// reference's strings of length n|)), counted over all 256 bytes; the
// score is round(100 x (1 - min(1, mean of d_n))), and at most 99 when
// the languages differ at all.
[[nodiscard]] TLanguageScore Score(const TCompiledAutomaton& file,
                                   const TCompiledAutomaton& reference,
                                   std::size_t maxPairs = kMaxComparedPairs);

}  // namespace morvane
