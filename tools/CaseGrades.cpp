/*
 * Runs cases through an automaton and gathers counts, the text of failures and, when the tally has
 * a report or summary, their entries. Grade fills a batch from NewGrades without touching the
 * tally; Add then moves the batch in and empties it for reuse, so batches must be added in the
 * cases' order. FailureLines reads the spooled failures back line by line.
 */
#include "tools/CaseGrades.h"

#include <iterator>
#include <utility>

#include "core/RunTrace.h"
#include "storage/EscapedText.h"

namespace morvane {
namespace {

std::string CaseName(const TCase& c) {
  return "line " + std::to_string(c.Line) + ": " +
         (c.ExpectAccepted ? "accept " : "reject ") + QuotedEscaped(c.Input);
}

std::string FailureLine(const TCase& c, const TRunOutcome& outcome) {
  const std::size_t read = outcome.Position;
  return "line " + std::to_string(c.Line) + ": expected " +
         (c.ExpectAccepted ? "accept" : "reject") + ", got " +
         QuotedEscaped(outcome.ClosingLine()) + " after " +
         std::to_string(read) + (read == 1 ? " character" : " characters");
}

}  // namespace

void TCaseGrades::Grade(const TCase& c, const TCompiledAutomaton& automaton) {
  const TRunOutcome outcome = automaton.Verdict(c.Input);
  ++cases_;
  const bool passed = outcome.Accepted() == c.ExpectAccepted;
  // Without a report or summary a passed case needs only its count, so no name is built.
  if (passed && !report_ && !summarized_) return;
  const std::string name = report_ || summarized_ ? CaseName(c) : "";
  if (passed) {
    if (report_) report_->AddPassed(name);
    if (summarized_) checks_.push_back({name, true, ""});
  } else {
    ++failed_;
    const std::string failure = FailureLine(c, outcome);
    failures_ += "  " + failure + "\n";
    if (report_) report_->AddFailure(name, failure);
    if (summarized_) checks_.push_back({name, false, failure});
  }
  if (summarized_) {
    // Either branch above has just pushed a check, so back() is this case's own.
    checkBytes_ +=
        sizeof(TSummaryCase) + name.size() + checks_.back().Output.size();
  }
}

void TCaseGrades::Clear() {
  if (report_) report_->Clear();
  cases_ = failed_ = checkBytes_ = 0;
  failures_.clear();
  checks_.clear();
}

TCaseGrades TCaseTally::NewGrades() {
  std::optional<TJUnitCases> report;
  if (report_) report.emplace(report_->CurrentSuite());
  return TCaseGrades(std::move(report), summary_ != nullptr);
}

void TCaseTally::Add(TCaseGrades& grades) {
  cases_ += grades.cases_;
  failed_ += grades.failed_;
  if (!grades.failures_.empty()) {
    if (!failures_) failures_.emplace();
    failures_->Append(grades.failures_);
  }
  if (report_ && grades.report_) report_->Add(*grades.report_);
  if (summary_) {
    summary_->Checks.insert(summary_->Checks.end(),
                            std::make_move_iterator(grades.checks_.begin()),
                            std::make_move_iterator(grades.checks_.end()));
  }
  // Resets the counts and the moved-from checks, so the next Add of this batch brings only what
  // was graded since.
  grades.Clear();
}

bool TCaseTally::FailureLines(
    const std::function<void(std::string_view)>& line) {
  // No spool means that no case failed: success, with nothing to hand out.
  if (!failures_) return true;
  std::string carried;  // a line the last piece of the spool began
  return failures_->CopyRange(
      0, failures_->Size(), [&](std::string_view piece) {
        // A piece may end inside a line: "ab\ncd" then "ef\n" hands on "ab", carries "cd", then
        // hands on "cdef". Grade ends each failure with LF, so nothing stays carried after the
        // last piece.
        for (std::size_t lf = piece.find('\n'); lf != std::string_view::npos;
             lf = piece.find('\n')) {
          if (carried.empty()) {
            line(piece.substr(0, lf));
          } else {
            carried.append(piece.substr(0, lf));
            line(carried);
            carried.clear();
          }
          piece.remove_prefix(lf + 1);
        }
        carried.append(piece);
        return true;
      });
}

}  // namespace morvane
