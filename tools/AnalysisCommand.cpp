// Each command loads its files, asks the analysis layer, and writes one
// line per result. Strings in lines are escaped as --table escapes cells, so
// every result stays one line whatever bytes it holds, and a string can be
// pasted back into a CASES file.
#include "tools/AnalysisCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/AcceptedStrings.h"
#include "analysis/LanguageComparison.h"
#include "analysis/Minimize.h"
#include "analysis/RegexDocument.h"
#include "analysis/SimplestAlphabet.h"
#include "analysis/TableChecks.h"
#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "storage/AlphabetKeys.h"
#include "storage/AtomicSave.h"
#include "storage/DfaFile.h"
#include "storage/EscapedText.h"
#include "tools/AutomatonFile.h"
#include "tools/CaseGrades.h"
#include "tools/CasesFile.h"
#include "tools/ExitStatus.h"
#include "tools/GraderOptions.h"
#include "tools/GradingFeedback.h"
#include "tools/GradingSummary.h"
#include "tools/JUnitReport.h"

namespace morvane {
namespace {

std::string CannotBeGraded(const std::string& file, const std::string& why) {
  return file + ": cannot be graded: " + why;
}

// The report of a grading, kept only when one was asked for: it holds a
// line per case, which a large class would otherwise pay for in memory.
std::optional<TJUnitReport> ReportFor(const TRunOptions& options,
                                      const std::string& name) {
  if (options.JUnit.empty()) return std::nullopt;
  return TJUnitReport(name);
}

// --- Grading reports ---------------------------------------------------------

// Whether the files' summaries are gathered, for --gradescope or --csv.
bool Summarizes(const TRunOptions& options) {
  return !options.Gradescope.empty() || !options.Csv.empty();
}

// What grading one file writes: its lines to standard output, its cases to
// the JUnit report and its summary, each only where one was asked for.
class TFileGrading {
 public:
  TFileGrading(TLineWriter& out, TJUnitReport* report, TFileSummary* summary)
      : out_(out), report_(report), summary_(summary) {}

  void Line(const std::string& line) {
    out_.Line(line);
    if (summary_) summary_->Lines.push_back(line);
  }
  void Passed(const std::string& name) {
    if (report_) report_->AddPassed(name);
    if (summary_) summary_->Checks.push_back({name, true, ""});
  }
  void Failed(const std::string& name, const std::string& message) {
    if (report_) report_->AddFailure(name, message);
    if (summary_) summary_->Checks.push_back({name, false, message});
  }
  void Error(const std::string& name, const std::string& message) {
    if (report_) report_->AddError(name, message);
    if (summary_) summary_->Checks.push_back({name, false, message});
  }
  // The report and the summary, each null when none is asked for.
  [[nodiscard]] TJUnitReport* Report() const { return report_; }
  [[nodiscard]] TFileSummary* Summary() const { return summary_; }
  // The error that ends the whole grading after this file's lines so far,
  // or "".
  void SetTrouble(std::string error) { trouble_ = std::move(error); }
  [[nodiscard]] const std::string& Trouble() const { return trouble_; }

 private:
  TLineWriter& out_;
  TJUnitReport* report_;
  TFileSummary* summary_;
  std::string trouble_;
};

// Writes each report asked for, whole, through the atomic save; the
// failure of the first that cannot be written, or "".
std::string WriteReports(const TRunOptions& options,
                         std::optional<TJUnitReport>& report,
                         const std::vector<TFileSummary>& summaries) {
  const auto failed = [](const std::string& path, const TWriteResult& saved) {
    return path + ": cannot write the report: " + saved.error().Reason;
  };
  if (report) {
    if (const TWriteResult saved =
            SaveAtomically(options.JUnit, report->Content());
        !saved) {
      return failed(options.JUnit, saved);
    }
  }
  const std::pair<const std::string*,
                  std::string (*)(const std::vector<TFileSummary>&)>
      summaryReports[] = {{&options.Gradescope, &GradescopeJson},
                          {&options.Csv, &SummaryCsv}};
  for (const auto& [path, text] : summaryReports) {
    if (path->empty()) continue;
    if (const TWriteResult saved = SaveAtomically(*path, text(summaries));
        !saved) {
      return failed(*path, saved);
    }
  }
  return "";
}

// Removes the reports of an earlier run, so a run that ends in trouble
// leaves none that could be taken for its own.
void RemoveReports(const TRunOptions& options) {
  for (const std::string* path :
       {&options.JUnit, &options.Gradescope, &options.Csv}) {
    std::error_code ignored;
    if (!path->empty()) std::filesystem::remove(*path, ignored);
  }
}

// The size check of --max-states, after the file's other lines.
bool WithinSize(const TRunOptions& options, const std::string& file, int states,
                std::optional<std::size_t> referenceStates,
                TFileGrading& grading) {
  if (!options.MaxStates ||
      static_cast<unsigned long long>(states) <= *options.MaxStates) {
    if (options.MaxStates) grading.Passed("size");
    return true;
  }
  std::string line = std::to_string(states) + " states, more than " +
                     std::to_string(*options.MaxStates) + " allowed";
  if (referenceStates) {
    line += "; the reference needs " + std::to_string(*referenceStates);
  }
  grading.Line(file + ": " + line);
  grading.Failed("size", line);
  return false;
}

// Grades each file of the command line in turn: `grade` writes a file's
// lines and cases through its TFileGrading and tells whether the file
// passed, or sets the trouble that ends the grading there, the lines
// before it kept. A file that cannot be graded gets its line and an error
// case named `errorCase`, and the grading goes on. `referenceStates` is the
// reference's minimal states, for the size line of a comparison's score.
// `cases`, the cases of --expect or null, are checked before the line of a
// file that cannot be graded, so a CASES file with a bad line is told before
// any other line, whether or not a file was graded on it.
template <typename TGrade>
TCommandOutcome GradeEach(const TRunOptions& options,
                          const std::string& reportName,
                          const std::string& errorCase, TLineWriter& out,
                          std::optional<std::size_t> referenceStates,
                          TGradingCases* cases, const TGrade& grade) {
  std::optional<TJUnitReport> report = ReportFor(options, reportName);
  std::vector<TFileSummary> summaries;
  bool allPassed = true;
  for (const std::string& file : options.Files) {
    if (out.Failed()) break;
    if (report) report->BeginSuite(file);
    if (Summarizes(options)) {
      summaries.emplace_back();
      summaries.back().File = file;
    }
    TFileGrading grading(out, report ? &*report : nullptr,
                         Summarizes(options) ? &summaries.back() : nullptr);
    const TDfaReadResult loaded = LoadAutomatonWithStates(file);
    if (loaded) {
      const TCompiledAutomaton automaton(*loaded);
      const int states = ReachableStates(*loaded);
      bool passed = grade(file, *loaded, automaton, grading);
      if (!grading.Trouble().empty()) return {kExitTrouble, grading.Trouble()};
      passed =
          WithinSize(options, file, states, referenceStates, grading) && passed;
      if (TFileSummary* summary = grading.Summary()) {
        summary->Verdict = passed ? "passed" : "failed";
        summary->States = states;
      }
      allPassed = passed && allPassed;
      continue;
    }
    if (cases != nullptr) {
      if (const std::string error = cases->Check(); !error.empty()) {
        return {kExitTrouble, error};
      }
    }
    allPassed = false;
    grading.Line(CannotBeGraded(file, loaded.error().Text));
    grading.Error(errorCase, "cannot be graded: " + loaded.error().Text);
    if (TFileSummary* summary = grading.Summary()) summary->Verdict = "error";
  }
  TCommandOutcome graded{allPassed ? kExitSuccess : kExitFailure, ""};
  // Output that cannot be written ends the run with status 2 (the caller
  // says why), which leaves no report.
  out.Flush();
  if (out.Failed()) {
    RemoveReports(options);
    return graded;
  }
  if (const std::string failed = WriteReports(options, report, summaries);
      !failed.empty()) {
    return {kExitTrouble, failed};
  }
  return graded;
}

// --- --expect -------------------------------------------------------------

// Grades one file on `cases`: its "P/N passed" line and a line per failed
// case; whether all passed.
bool GradeCases(TGradingCases& cases, const std::string& file,
                const TCompiledAutomaton& automaton, TFileGrading& grading) {
  TCaseTally tally(grading.Report(), grading.Summary());
  if (std::string trouble = cases.Grade(automaton, tally); !trouble.empty()) {
    grading.SetTrouble(std::move(trouble));
    return false;
  }
  const std::size_t total = tally.Cases();
  const std::size_t passed = total - tally.Failed();
  grading.Line(file + ": " + std::to_string(passed) + "/" +
               std::to_string(total) + " passed");
  if (!tally.FailureLines([&grading](std::string_view line) {
        grading.Line(std::string(line));
      })) {
    grading.SetTrouble("cannot read back the failed cases: " +
                       std::string(std::strerror(errno)));
    return false;
  }
  if (TFileSummary* summary = grading.Summary()) {
    summary->Cases = total;
    summary->CasesPassed = passed;
  }
  return passed == total;
}

TCommandOutcome Expect(const TRunOptions& options, TLineWriter& out) {
  TGradingCases cases(options.Cases, JobCount(options));
  if (!cases.Error().empty()) return {kExitTrouble, cases.Error()};
  const auto grade = [&cases](const std::string& file, const TDfaDocument&,
                              const TCompiledAutomaton& automaton,
                              TFileGrading& grading) {
    return GradeCases(cases, file, automaton, grading);
  };
  return GradeEach(options, "morvane-run --expect " + options.Cases, "grading",
                   out, std::nullopt, &cases, grade);
}

// --- --against ------------------------------------------------------------

// "accepts", or "rejects" with the closing line that says how.
std::string VerdictOn(const TCompiledAutomaton& automaton,
                      std::string_view input) {
  const TRunOutcome outcome = automaton.Verdict(input);
  if (outcome.Accepted()) return "accepts";
  return "rejects (" + QuotedEscaped(outcome.ClosingLine()) + ")";
}

// The minimal automaton of `automaton`. Both sides of a comparison are
// minimized first, so automata whose minimal forms are small compare in
// time near-linear in their size; the witness depends on the languages
// alone, so it is the same string, one on which the files disagree.
TCompiledAutomaton Minimal(const TCompiledAutomaton& automaton) {
  return TCompiledAutomaton(
      DocumentOf(MinimizeByteAutomaton(ByteAutomatonOf(automaton))));
}

// `expression` with its raw line breaks written as the escapes \n and \r,
// which mean the same bytes, so a result naming it stays one line.
std::string OneLine(std::string_view expression) {
  std::string line;
  for (const char c : expression) {
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line.push_back(c);
    }
  }
  return line;
}

// The reference of --against (a file) or --against-regex (an expression,
// named /RE/), or the error that ends the command.
struct TReference {
  std::string Name;
  std::optional<TCompiledAutomaton> Automaton;
  std::string Error;
};

TReference LoadReference(const TRunOptions& options) {
  if (options.Mode == TRunMode::AgainstRegex) {
    const TRegexDocument regex = RegexDocument(options.Regex);
    if (!regex.Document) return {"", std::nullopt, RegexErrorLine(regex.Error)};
    return {"/" + OneLine(options.Regex) + "/",
            TCompiledAutomaton(*regex.Document), ""};
  }
  auto reference = LoadRunnableAutomaton(options.Reference);
  if (!reference) {
    return {"", std::nullopt,
            FileErrorLine(options.Reference, reference.error())};
  }
  return {options.Reference, std::move(*reference), ""};
}

TCommandOutcome Against(const TRunOptions& options, TLineWriter& out) {
  // With --expect too, each file is graded on the cases first.
  std::optional<TGradingCases> cases;
  if (!options.Cases.empty()) {
    cases.emplace(options.Cases, JobCount(options));
    if (!cases->Error().empty()) return {kExitTrouble, cases->Error()};
  }
  const TReference reference = LoadReference(options);
  if (!reference.Automaton) {
    // A bad CASES file is told first.
    const std::string error = cases ? cases->Check() : "";
    return {kExitTrouble, error.empty() ? reference.Error : error};
  }
  const std::string& referenceFile = reference.Name;
  const TCompiledAutomaton minimalReference = Minimal(*reference.Automaton);
  const std::string caseName = "against " + referenceFile;
  const auto grade = [&](const std::string& file, const TDfaDocument& doc,
                         const TCompiledAutomaton& automaton,
                         TFileGrading& grading) {
    const bool casesPassed =
        !cases || GradeCases(*cases, file, automaton, grading);
    if (!grading.Trouble().empty()) return false;
    const TCompiledAutomaton minimal = Minimal(automaton);
    const TLanguageComparison comparison =
        CompareLanguages(minimalReference, minimal);
    bool passed = false;
    switch (comparison.Verdict) {
      case TComparisonVerdict::Equivalent:
        grading.Line(file + ": equivalent");
        grading.Passed(caseName);
        passed = true;
        break;
      case TComparisonVerdict::Differs: {
        const std::string& witness = comparison.Witness;
        const std::string line =
            "differs on " + QuotedEscaped(witness) + ": " + referenceFile +
            " " + VerdictOn(*reference.Automaton, witness) + ", " + file + " " +
            VerdictOn(automaton, witness);
        grading.Line(file + ": " + line);
        if (options.Feedback) {
          for (const std::string& feedback :
               FeedbackLines(doc, automaton, *reference.Automaton,
                             referenceFile, *options.Feedback)) {
            grading.Line(feedback);
          }
        }
        grading.Failed(caseName, line);
        if (TFileSummary* summary = grading.Summary()) {
          summary->Witness = witness;
        }
        break;
      }
      case TComparisonVerdict::TooLarge: {
        const std::string why =
            "comparing it with " + referenceFile + " needs more than " +
            std::to_string(kMaxComparedPairs) + " pairs of states";
        grading.Line(CannotBeGraded(file, why));
        grading.Error(caseName, "cannot be graded: " + why);
        return false;
      }
    }
    if (options.Score) {
      const std::optional<int> score = ScoreOf(minimal, minimalReference);
      if (score) grading.Line(file + ": score " + std::to_string(*score));
      if (TFileSummary* summary = grading.Summary()) summary->Score = score;
    }
    return passed && casesPassed;
  };
  const std::string command =
      (cases ? "morvane-run --expect " + options.Cases + " " : "morvane-run ") +
      (options.Mode == TRunMode::AgainstRegex ? "--against-regex "
                                              : "--against ");
  std::optional<std::size_t> referenceStates;
  if (options.Score) referenceStates = MinimalStates(minimalReference);
  return GradeEach(options, command + referenceFile, caseName, out,
                   referenceStates, cases ? &*cases : nullptr, grade);
}

// --- --check and --accepted -----------------------------------------------

// The automaton of a file for a command about that one file, or the error
// that ends the command.
struct TSingleFile {
  std::optional<TDfaDocument> Document;
  TCommandOutcome Trouble;
};

TSingleFile LoadSingle(const std::string& path) {
  TDfaReadResult loaded = LoadAutomatonWithStates(path);
  if (!loaded) {
    return {std::nullopt, {kExitTrouble, FileErrorLine(path, loaded.error())}};
  }
  return {std::move(*loaded), {}};
}

std::string FindingLine(const TDfaDocument& doc, const TFinding& finding) {
  std::string line(FindingName(finding.Kind));
  const std::string state = StateName(finding.State);
  const auto column = [&doc](int c) {
    return c == doc.EosColumn() ? std::string(kEndOfString)
                                : QuotedEscaped(doc.Cell(0, c));
  };
  switch (finding.Kind) {
    case TFindingKind::UndefinedState:
      return line + ": " + state + " on " + column(finding.Column) + ": " +
             QuotedEscaped(doc.Cell(finding.State, finding.Column)) +
             " names no state";
    case TFindingKind::EmptyCell:
      return line + ": " + state + " on " + column(finding.Column);
    case TFindingKind::LooseState: {
      const std::string& text = doc.Cell(finding.State, finding.Column);
      return line + ": " + state + " on " + column(finding.Column) + ": " +
             QuotedEscaped(text) + " is read as " +
             QuotedEscaped(StateName(ParseStateNumber(text)));
    }
    case TFindingKind::LooseEos:
      return line + ": " + state + " on " + column(finding.Column) + ": " +
             QuotedEscaped(doc.Cell(finding.State, finding.Column)) +
             " is read as " + QuotedEscaped(kAccept);
    case TFindingKind::Unreachable:
    case TFindingKind::Dead:
      return line + ": " + state;
    case TFindingKind::UnusedEntry: {
      const std::string& name = doc.Cell(0, finding.Column);
      return line + ": " + QuotedEscaped(name) + " (column " +
             std::to_string(finding.Column) + "): " +
             (SymbolSet(name).none() ? "it covers no byte"
                                     : "its bytes all belong to earlier "
                                       "entries");
    }
    case TFindingKind::NoAcceptingState:
      break;
    case TFindingKind::EquivalentStates:
      for (const int s : finding.States) line += " " + std::to_string(s);
      break;
  }
  return line;
}

// A key of the file's Alphabet section that names nothing: the document
// read from the file no longer shows it, so it is found in the file.
std::string BlankEntryLine(std::size_t key) {
  return "blank-entry: Alphabet key " + std::to_string(key) +
         " names nothing, so each column after it takes a state key before "
         "its own";
}

TCommandOutcome Check(const TRunOptions& options, TLineWriter& out) {
  // Read before the document, so the file's keys and the document are not
  // held at once.
  const TReadResult<std::vector<std::size_t>> blankKeys =
      ReadBlankAlphabetKeys(options.File);
  if (!blankKeys) {
    return {kExitTrouble, options.File + ": " + blankKeys.error().Text};
  }
  const TSingleFile single = LoadSingle(options.File);
  if (!single.Document) return single.Trouble;
  for (const std::size_t key : *blankKeys) out.Line(BlankEntryLine(key));
  const std::vector<TFinding> findings = CheckTable(*single.Document);
  for (const TFinding& finding : findings) {
    out.Line(FindingLine(*single.Document, finding));
  }
  const bool found = !blankKeys->empty() || !findings.empty();
  return {found ? kExitFailure : kExitSuccess, ""};
}

TCommandOutcome Accepted(const TRunOptions& options, TLineWriter& out) {
  const TSingleFile single = LoadSingle(options.File);
  if (!single.Document) return single.Trouble;
  const TCompiledAutomaton automaton(*single.Document);
  const TListingEnd end = ListAcceptedStrings(automaton, options.Count,
                                              [&out](std::string_view text) {
                                                out.Line(Escaped(text));
                                                return !out.Failed();
                                              });
  switch (end) {
    case TListingEnd::Complete:
    case TListingEnd::Stopped:
      return {kExitSuccess, ""};
    case TListingEnd::Exhausted:
      return {kExitFailure, ""};
    case TListingEnd::TooLarge:
      break;
  }
  return {kExitTrouble, options.File +
                            ": the search for further accepted strings would "
                            "hold more than " +
                            std::to_string(kMaxSearchEntries) + " prefixes"};
}

// --- --minimize ------------------------------------------------------------

std::string Counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string SizeOf(const TDfaDocument& doc) {
  return Counted(static_cast<std::size_t>(doc.StateCount()), "state",
                 "states") +
         ", " + Counted(doc.Alphabet().size(), "entry", "entries");
}

// The text a save writes, line by line: each of its lines ends in CR LF,
// of which the writer adds the LF.
void WriteDfaText(const TDfaDocument& doc, TLineWriter& out) {
  const std::string text = FormatDfa(doc);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    out.Line(std::string_view(text).substr(at, end - at));
    at = end + 1;
  }
}

TCommandOutcome MinimizeFile(const TRunOptions& options, TLineWriter& out) {
  const TSingleFile single = LoadSingle(options.File);
  if (!single.Document) return single.Trouble;
  const TDfaDocument& doc = *single.Document;
  const TDfaDocument minimal =
      options.KeepAlphabet ? MinimizeStates(doc) : Minimize(doc);
  WriteDfaText(minimal, out);
  return {kExitSuccess, "",
          options.File + ": " + SizeOf(doc) + " -> " + SizeOf(minimal)};
}

// --- --from-regex -----------------------------------------------------------

TCommandOutcome FromRegex(const TRunOptions& options, TLineWriter& out) {
  const TRegexDocument regex = RegexDocument(options.Regex);
  if (!regex.Document) return {kExitTrouble, RegexErrorLine(regex.Error)};
  if (!regex.Unwritable.empty()) {
    return {kExitTrouble, std::string(regex.Unwritable)};
  }
  WriteDfaText(*regex.Document, out);
  return {kExitSuccess, ""};
}

TCommandOutcome RunCommand(const TRunOptions& options, TLineWriter& out) {
  switch (options.Mode) {
    case TRunMode::Expect:
      return Expect(options, out);
    case TRunMode::Against:
    case TRunMode::AgainstRegex:
      return Against(options, out);
    case TRunMode::FromRegex:
      return FromRegex(options, out);
    case TRunMode::Check:
      return Check(options, out);
    case TRunMode::Accepted:
      return Accepted(options, out);
    case TRunMode::Minimize:
      return MinimizeFile(options, out);
    default:
      return {kExitTrouble, "not an analysis command"};
  }
}

}  // namespace

bool IsAnalysisMode(TRunMode mode) {
  return mode == TRunMode::Expect || mode == TRunMode::Against ||
         mode == TRunMode::Check || mode == TRunMode::Accepted ||
         mode == TRunMode::Minimize || mode == TRunMode::FromRegex ||
         mode == TRunMode::AgainstRegex;
}

TCommandOutcome RunAnalysisCommand(const TRunOptions& options,
                                   TLineWriter& out) {
  TCommandOutcome outcome = RunCommand(options, out);
  if (outcome.Status == kExitTrouble && IsGradingMode(options.Mode)) {
    RemoveReports(options);
  }
  return outcome;
}

}  // namespace morvane
