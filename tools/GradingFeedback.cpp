/*
 * Words the results of the analysis functions as indented report lines and reduces others to
 * single numbers. FeedbackLines compares two compiled automata for example strings, then tries
 * single-cell changes on the document itself for the hint. The remaining functions give a score
 * and two sizes: one of the table as drawn, one of the language it accepts.
 */
#include "tools/GradingFeedback.h"

#include <algorithm>

#include "analysis/Feedback.h"
#include "analysis/Minimize.h"
#include "storage/EscapedText.h"

namespace morvane {
namespace {

std::string HintLine(const TDfaDocument& doc, const TOneChangeHint& hint) {
  switch (hint.Verdict) {
    case THintVerdict::Found: {
      // The end-of-string column gets its fixed name; for the others, row 0 of the table holds the
      // name.
      const std::string column = hint.Column == doc.EosColumn()
                                     ? std::string(kEndOfString)
                                     : doc.Cell(0, hint.Column);
      // An empty old cell is shown as "" so that the line does not end in nothing after "instead
      // of".
      return "  one change makes it equivalent: " + StateName(hint.State) +
             ", " + QuotedEscaped(column) + ": " + hint.Text + " instead of " +
             (hint.Was.empty() ? std::string("\"\"") : Escaped(hint.Was));
    }
    case THintVerdict::None:
      return "  no single change makes it equivalent";
    case THintVerdict::GaveUp:
      return "  no one-change hint: gave up after " +
             std::to_string(hint.ChangesTried) + " changes tried";
    // Nothing to change, so the empty result makes FeedbackLines add no hint line.
    case THintVerdict::Equivalent:
      break;
  }
  return "";
}

}  // namespace

std::vector<std::string> FeedbackLines(const TDfaDocument& doc,
                                       const TCompiledAutomaton& file,
                                       const TCompiledAutomaton& reference,
                                       const std::string& referenceName,
                                       unsigned long long k) {
  std::vector<std::string> lines;
  // `k` is capped before the cast: a count such as 18446744073709551615 asks for no more than
  // kMaxComparedPairs strings.
  const TCounterexamples found =
      Counterexamples(file, reference,
                      static_cast<std::size_t>(
                          std::min<unsigned long long>(k, kMaxComparedPairs)));
  // Does not end the function: strings that were found are still listed, and the hint is still
  // tried.
  if (found.TooLarge) {
    lines.push_back("  no further strings: the search needs more than " +
                    std::to_string(kMaxComparedPairs) + " pairs of states");
  }
  for (const std::string& s : found.FileOnly) {
    lines.push_back("  accepts " + QuotedEscaped(s) + ", which " +
                    referenceName + " rejects");
  }
  for (const std::string& s : found.ReferenceOnly) {
    lines.push_back("  rejects " + QuotedEscaped(s) + ", which " +
                    referenceName + " accepts");
  }
  const std::string hint = HintLine(doc, OneChangeHint(doc, reference));
  if (!hint.empty()) lines.push_back(hint);
  return lines;
}

std::optional<int> ScoreOf(const TCompiledAutomaton& file,
                           const TCompiledAutomaton& reference) {
  const TLanguageScore score = Score(file, reference);
  // No value rather than 0, which would read as a file that gets everything wrong.
  if (score.TooLarge) return std::nullopt;
  return score.Value;
}

int ReachableStates(const TDfaDocument& doc) {
  // Counts the states left in a pruned result; `doc` itself is not changed.
  return RemoveUnreachableStates(doc).StateCount();
}

std::size_t MinimalStates(const TCompiledAutomaton& automaton) {
  // Works on the language, so two files that accept the same strings get the same number however
  // many states each one draws.
  return MinimizeByteAutomaton(ByteAutomatonOf(automaton)).StateCount();
}

}  // namespace morvane
