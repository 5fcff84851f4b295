// The regular expression's automaton: its Thompson automaton made
// deterministic (SubsetConstruction.h), or a refusal that names the bound
// the construction would pass.
#include "analysis/RegexAutomaton.h"

#include <string>

#include "analysis/RegexNfa.h"
#include "analysis/SubsetConstruction.h"

namespace morvane {
namespace {

// The fixed texts quote the default figures, so a bound that differs from its default gets a
// message built from its own number. Only the bound that was passed decides which text is used.
std::string TooLargeText(bool subsetsFull, TRegexBounds bounds) {
  if (subsetsFull && bounds.SubsetWords != kMaxSubsetWords) {
    return "the expression's automaton is too large to build (its "
           "construction would keep more than " +
           std::to_string(bounds.SubsetWords) + " words)";
  }
  if (!subsetsFull && bounds.Cells != kMaxRegexCells) {
    return "the expression's automaton is too large (more than " +
           std::to_string(bounds.Cells) + " cells)";
  }
  return std::string(subsetsFull ? kRegexSubsetsTooLarge : kRegexTooLarge);
}

}  // namespace

TRegexAutomaton BuildRegexAutomaton(std::string_view expression,
                                    TRegexBounds bounds) {
  const TRegexParse parse = ParseRegex(expression);
  // The reader's error goes out unchanged, with the position it found.
  if (!parse.Root) return {std::nullopt, parse.Error};
  const TRegexNfa nfa = BuildRegexNfa(*parse.Root);
  TSubsetResult subsets = Determinize(nfa, bounds);
  if (!subsets.Automaton) {
    // Position 0 says the refusal concerns the whole expression, and RegexErrorLine then prints
    // the text without a position.
    return {std::nullopt, {0, TooLargeText(subsets.SubsetsFull, bounds)}};
  }
  return {std::move(subsets.Automaton), {}};
}

}  // namespace morvane
