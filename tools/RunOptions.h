// The command line of morvane-run.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morvane {

enum class TRunMode {
  Trace,         // every trace line of each run
  Verdict,       // only the closing line of each run
  Table,         // the state table, then exit
  Dot,           // the automaton as a Graphviz digraph, then exit
  Expect,        // grade each file against the verdicts of a CASES file
  Against,       // compare each file's language with a reference automaton's
  Check,         // list the table's findings
  Accepted,      // the first accepted strings
  Minimize,      // the minimal automaton as .dfa text
  FromRegex,     // a regular expression's automaton as .dfa text
  AgainstRegex,  // compare each file's language with an expression's
  Import,        // another tool's automaton as .dfa text
  Export,        // an automaton in another tool's format
  Help,          // the usage text, then exit
  Version,       // the program's name and version, then exit
};

struct TRunOptions {
  TRunMode Mode = TRunMode::Trace;
  // The automaton file; for --expect, --against and --against-regex the
  // first of Files; "" for --from-regex.
  std::string File;
  // The test strings, bytes as given; none means "read standard input".
  std::vector<std::string> Strings;
  // The files --expect grades and --against and --against-regex compare,
  // in the order given.
  std::vector<std::string> Files;
  std::string Cases;             // --expect CASES
  std::string Reference;         // --against REFERENCE.dfa
  unsigned long long Count = 0;  // --accepted N
  std::string JUnit;             // --junit REPORT.xml; "" for none
  bool KeepAlphabet = false;     // --keep-alphabet, with --minimize
  std::string Regex;             // --from-regex RE, --against-regex RE

  // --- What a grader adds to a comparison ---------------------------------
  // --feedback K: up to K strings wrong each way, and a one-change hint.
  std::optional<unsigned long long> Feedback;
  bool Score = false;  // --score: a score from 0 to 100 per file
  // --max-states N: a file with more reachable states fails.
  std::optional<unsigned long long> MaxStates;
  std::string Gradescope;  // --gradescope results.json; "" for none
  std::string Csv;         // --csv SUMMARY.csv; "" for none

  // Reading the test strings from a file, and --expect's cases, on every
  // core.
  std::string Input;  // --input FILE; "" for standard input
  unsigned Jobs = 0;  // --jobs N; 0 for the number of cores

  std::string Format;           // --import FORMAT, --export FORMAT
  bool MinimizeImport = false;  // --minimize with --import
};

// The most threads --jobs takes.
inline constexpr unsigned kMaxJobs = 1024;

// The threads --jobs asks for; without it, the number of cores.
[[nodiscard]] unsigned JobCount(const TRunOptions& options);

// The parsed command line, or the usage error to show.
class [[nodiscard]] TArgumentResult {
 public:
  static TArgumentResult Success(TRunOptions options) {
    return TArgumentResult(std::move(options), "");
  }
  static TArgumentResult UsageError(std::string text) {
    return TArgumentResult({}, std::move(text));
  }
  [[nodiscard]] bool ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const TRunOptions& options() const { return options_; }

 private:
  TArgumentResult(TRunOptions options, std::string error)
      : options_(std::move(options)), error_(std::move(error)) {}
  TRunOptions options_;
  std::string error_;
};

// Parses the arguments after the program name. Options come before the
// file; every argument after the file is a test string, even one that
// starts with '-' or is empty. For the commands that grade files
// (--expect, --against, --against-regex) options may also follow the
// files, as with GNU tools. An option's value is the next argument,
// whatever it holds. "--" ends the options, for a file whose name starts
// with '-'. --help and --version win over anything after them.
[[nodiscard]] TArgumentResult ParseRunArguments(
    const std::vector<std::string>& args);

// The text --help prints.
[[nodiscard]] const char* UsageText();

}  // namespace morvane
