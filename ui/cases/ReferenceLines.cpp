/*
 * Turns one comparison of an automaton with its reference into texts and rows ready to be shown.
 * The languages are compared first, and that verdict decides the rest: equal languages get the
 * full score at once, automata too large to compare get a single line, and only a difference leads
 * on to example strings, a score and a hint. Score and hint each have their work limited by the
 * sizes of the automata. The comparison's three pointers are followed directly, so all of them
 * must be set.
 */
#include "ui/cases/ReferenceLines.h"

#include <algorithm>
#include <string>

#include "analysis/Feedback.h"
#include "analysis/LanguageComparison.h"
#include "ui/text/CodePage.h"

namespace {

void AddScore(const TReferenceComparison& comparison, TReferenceLines& lines) {
  const morvane::TCompiledAutomaton& file = *comparison.File;
  const morvane::TCompiledAutomaton& reference = *comparison.Reference;
  const auto referenceStates = static_cast<std::size_t>(reference.StateCount());
  const auto fileStates = static_cast<std::size_t>(file.StateCount());
  const auto columns = static_cast<std::size_t>(
      std::max(reference.ColumnCount(), file.ColumnCount()) + 1);
  // Estimated before any counting starts. With a column count of 10, two automata of 300 states
  // give 2 x 300 x 600 x 11 = 3,960,000 steps and are scored; two of 400 give 7,040,000 and are
  // not.
  if (2 * referenceStates * (referenceStates + fileStates) * columns >
      kScoreSteps) {
    lines.Score = QStringLiteral("Score: too large to count");
    lines.ScoreTip = QStringLiteral(
        "morvane-run --against REFERENCE.dfa --score FILE.dfa "
        "counts it.");
    return;
  }
  const morvane::TLanguageScore score = morvane::Score(file, reference);
  lines.Score = score.TooLarge
                    ? QStringLiteral("Score: too large to count")
                    : QStringLiteral("Score: %1 of 100").arg(score.Value);
}

void AddHint(const TReferenceComparison& comparison, TReferenceLines& lines) {
  const morvane::TDfaDocument& doc = *comparison.Document;
  const std::size_t cells =
      static_cast<std::size_t>(doc.StateCount()) * (doc.Alphabet().size() + 1);
  // The larger the document, the fewer the tries: 1,000 cells allow 1,000,000 / 1,001 = 999, while
  // 49 cells or fewer reach the cap of 20,000. The 1 added to the cells rules out a division by
  // zero, and the outer maximum leaves one try where the quotient is 0.
  const morvane::TOneChangeHint hint = morvane::OneChangeHint(
      doc, *comparison.Reference,
      std::max<std::size_t>(
          1, std::min(kHintChangesTried, kHintCellsTried / (cells + 1))));
  switch (hint.Verdict) {
    case morvane::THintVerdict::Found:
      lines.HintRow = hint.State;
      lines.HintCol = hint.Column;
      lines.Hint =
          QStringLiteral("Hint: change State %1, \"%2\" from \"%3\" to \"%4\".")
              .arg(hint.State)
              .arg(ShownText(doc.Cell(0, hint.Column)), ShownText(hint.Was),
                   ShownText(hint.Text));
      break;
    case morvane::THintVerdict::None:
      lines.Hint =
          QStringLiteral("No change of a single cell makes it equivalent.");
      break;
    case morvane::THintVerdict::GaveUp:
      lines.Hint = QStringLiteral(
          "No change of a single cell was found in the time given to the "
          "search.");
      break;
    case morvane::THintVerdict::Equivalent:
      break;
  }
}

}  // namespace

TReferenceLines ReferenceLines(const TReferenceComparison& comparison) {
  const morvane::TCompiledAutomaton& file = *comparison.File;
  const morvane::TCompiledAutomaton& reference = *comparison.Reference;
  const morvane::TLanguageComparison compared =
      morvane::CompareLanguages(file, reference);
  TReferenceLines lines;
  switch (compared.Verdict) {
    case morvane::TComparisonVerdict::Equivalent:
      lines.Comparison =
          QStringLiteral("Equivalent to ") + comparison.ReferenceName;
      lines.Score = QStringLiteral("Score: 100 of 100");
      break;
    case morvane::TComparisonVerdict::Differs: {
      const bool fileAccepts = file.Verdict(compared.Witness).Accepted();
      lines.Comparison =
          QStringLiteral("Differs: %1 %2 \"%3\", %4 %5")
              .arg(comparison.FileName,
                   fileAccepts ? QStringLiteral("accepts")
                               : QStringLiteral("rejects"),
                   VisibleText(compared.Witness), comparison.ReferenceName,
                   fileAccepts ? QStringLiteral("rejects")
                               : QStringLiteral("accepts"));
      const morvane::TCounterexamples examples =
          morvane::Counterexamples(file, reference, kCounterexamplesEachWay);
      // What only the file accepts the reference rejects, so these rows expect false and those of
      // the other list true.
      for (const std::string& input : examples.FileOnly)
        lines.Cases.push_back({input, false});
      for (const std::string& input : examples.ReferenceOnly)
        lines.Cases.push_back({input, true});
      // The two are known to differ, so a row is shown even when no examples came back; on the
      // witness the reference's verdict is the opposite of the file's.
      if (lines.Cases.empty())
        lines.Cases.push_back({compared.Witness, !fileAccepts});
      AddScore(comparison, lines);
      AddHint(comparison, lines);
      break;
    }
    case morvane::TComparisonVerdict::TooLarge:
      lines.Comparison =
          QStringLiteral("%1 and %2 are too large to compare.")
              .arg(comparison.FileName, comparison.ReferenceName);
      break;
  }
  return lines;
}
