// morvane-run: traces test strings through a .dfa automaton from the
// command line, prints its state table or its graph, or grades and
// analyses automata.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "MorvaneVersion.h"
#include "core/CompiledAutomaton.h"
#include "core/RunTrace.h"
#include "tools/AnalysisCommand.h"
#include "tools/AutomatonFile.h"
#include "tools/BlockRun.h"
#include "tools/DotGraph.h"
#include "tools/ExchangeCommand.h"
#include "tools/ExitStatus.h"
#include "tools/LineReader.h"
#include "tools/LineWriter.h"
#include "tools/RunOptions.h"
#include "tools/RunPrinter.h"
#include "tools/StateTableText.h"

namespace morvane {
namespace {

int Fail(std::string_view message) {
  TLineWriter err(STDERR_FILENO);
  err.Line("morvane-run: " + std::string(message));
  (void)err.Finish();  // nowhere left to report a failure of stderr
  return kExitTrouble;
}

// Hands over every answer written so far, then gives `status`, or the
// error when the output could not be written.
int FinishOutput(TLineWriter& out, int status) {
  if (!out.Finish()) return Fail("cannot write the output: " + out.Error());
  return status;
}

// The answers before a read failure go out first, then the failure.
int FailReading(TLineWriter& out, const std::string& input,
                const std::string& error) {
  const int status = FinishOutput(out, kExitTrouble);
  Fail((input.empty() ? "cannot read the standard input: "
                      : input + ": cannot read: ") +
       error);
  return status;
}

// Test strings from a file, on every core: a regular file is run in
// blocks on --jobs threads; a pipe or a terminal streams.
bool IsRegularFile(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

int RunInputLines(const TCompiledAutomaton& automaton,
                  const TRunOptions& options, int fd, TLineWriter& out) {
  const bool verdictsOnly = options.Mode == TRunMode::Verdict;
  const unsigned jobs = JobCount(options);
  if (jobs > 1 && IsRegularFile(fd)) {
    const TBlockRunResult result =
        RunFileBlocks(fd, automaton, verdictsOnly, jobs, out);
    if (!result.ReadError.empty()) {
      return FailReading(out, options.Input, result.ReadError);
    }
    return FinishOutput(out, result.AllAccepted ? kExitSuccess : kExitFailure);
  }
  TRunPrinter printer(automaton, verdictsOnly, out);
  // Answers are flushed whenever the input has no bytes ready, so a
  // script that writes a string and waits gets its answer at once, and a
  // file of strings is answered in large writes.
  TLineReader in(fd, [&out] { out.Flush(); });
  printer.RunLines(in);
  if (in.Failed()) return FailReading(out, options.Input, in.Error());
  return FinishOutput(out, printer.AllAccepted() ? kExitSuccess : kExitFailure);
}

int RunStrings(const TDfaDocument& doc, const TRunOptions& options,
               TLineWriter& out) {
  const TCompiledAutomaton automaton(doc);
  if (!options.Strings.empty()) {
    TRunPrinter printer(automaton, options.Mode == TRunMode::Verdict, out);
    for (const std::string& input : options.Strings) {
      if (out.Failed()) break;
      printer.Run(input);
    }
    return FinishOutput(out,
                        printer.AllAccepted() ? kExitSuccess : kExitFailure);
  }
  if (options.Input.empty()) {
    return RunInputLines(automaton, options, STDIN_FILENO, out);
  }
  const int fd = open(options.Input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return FailReading(out, options.Input, std::strerror(errno));
  const int status = RunInputLines(automaton, options, fd, out);
  close(fd);
  return status;
}

int Main(const std::vector<std::string>& args) {
  const TArgumentResult parsed = ParseRunArguments(args);
  if (!parsed.ok()) return Fail(parsed.error() + " (see morvane-run --help)");
  const TRunOptions& options = parsed.options();
  TLineWriter out(STDOUT_FILENO);
  if (options.Mode == TRunMode::Help) {
    out.Line(UsageText());
    return FinishOutput(out, kExitSuccess);
  }
  if (options.Mode == TRunMode::Version) {
    out.Line(std::string("morvane-run ") + kMorvaneVersion);
    return FinishOutput(out, kExitSuccess);
  }
  if (IsExchangeMode(options.Mode)) {
    const TCommandOutcome outcome = RunExchangeCommand(options, out);
    const int status = FinishOutput(out, outcome.Status);
    if (!outcome.Error.empty()) Fail(outcome.Error);
    return status;
  }
  if (IsAnalysisMode(options.Mode)) {
    // The results before a failure go out first.
    const TCommandOutcome outcome = RunAnalysisCommand(options, out);
    const int status = FinishOutput(out, outcome.Status);
    if (!outcome.Error.empty()) Fail(outcome.Error);
    if (!outcome.Note.empty() && status == outcome.Status) {
      TLineWriter err(STDERR_FILENO);
      err.Line(outcome.Note);
      (void)err.Finish();  // the output is written; the note only reports
    }
    return status;
  }

  const TDfaReadResult loaded = LoadAutomaton(options.File);
  if (!loaded) return Fail(FileErrorLine(options.File, loaded.error()));
  const TDfaDocument& doc = *loaded;
  switch (options.Mode) {
    case TRunMode::Table:
      WriteStateTable(doc, out);
      return FinishOutput(out, kExitSuccess);
    case TRunMode::Dot:
      WriteDotGraph(doc, out);
      return FinishOutput(out, kExitSuccess);
    case TRunMode::Trace:
    case TRunMode::Verdict:
    case TRunMode::Help:
    case TRunMode::Version:
    case TRunMode::Expect:
    case TRunMode::Against:
    case TRunMode::Check:
    case TRunMode::Accepted:
    case TRunMode::Minimize:
    case TRunMode::FromRegex:
    case TRunMode::AgainstRegex:
    case TRunMode::Import:
    case TRunMode::Export:
      break;
  }
  if (doc.StateCount() == 0) {
    return Fail(options.File + ": " + std::string(kNoStatesRefusal));
  }
  return RunStrings(doc, options, out);
}

}  // namespace
}  // namespace morvane

int main(int argc, char** argv) {
#ifdef SIGXFSZ
  // Past the file-size limit a write then fails with EFBIG, which the
  // report's save says, instead of the signal ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  try {
    return morvane::Main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    return morvane::Fail("out of memory");
  } catch (const std::exception& e) {
    return morvane::Fail(e.what());
  }
}
