// The command line of morvane-run.
#pragma once

#include <string>
#include <vector>

namespace morvane {

enum class TRunMode {
  Trace,    // every trace line of each run
  Verdict,  // only the closing line of each run
  Table,    // the state table, then exit
  Dot,      // the automaton as a Graphviz digraph, then exit
  Help,     // the usage text, then exit
  Version,  // the program's name and version, then exit
};

struct TRunOptions {
  TRunMode Mode = TRunMode::Trace;
  std::string File;
  // The test strings, bytes as given; none means "read standard input".
  std::vector<std::string> Strings;
};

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
// starts with '-' or is empty. "--" ends the options, for a file whose
// name starts with '-'. --help and --version win over anything after them.
[[nodiscard]] TArgumentResult ParseRunArguments(
    const std::vector<std::string>& args);

// The text --help prints.
[[nodiscard]] const char* UsageText();

}  // namespace morvane
