#include "RunOptions.h"

#include <cstddef>

namespace morvane {
namespace {

const char* ModeOption(TRunMode mode) {
  switch (mode) {
    case TRunMode::Verdict:
      return "--verdict";
    case TRunMode::Table:
      return "--table";
    case TRunMode::Dot:
      return "--dot";
    case TRunMode::Trace:
    case TRunMode::Help:
    case TRunMode::Version:
      break;
  }
  return "";
}

}  // namespace

TArgumentResult ParseRunArguments(const std::vector<std::string>& args) {
  TRunOptions options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') break;  // the file; "-" is a name

    TRunMode mode;
    if (arg == "--help" || arg == "-h") {
      return TArgumentResult::Success({TRunMode::Help, "", {}});
    } else if (arg == "--version") {
      return TArgumentResult::Success({TRunMode::Version, "", {}});
    } else if (arg == "--verdict" || arg == "-q") {
      mode = TRunMode::Verdict;
    } else if (arg == "--table") {
      mode = TRunMode::Table;
    } else if (arg == "--dot") {
      mode = TRunMode::Dot;
    } else {
      return TArgumentResult::UsageError("unknown option \"" + arg + "\"");
    }
    // A repeated option is harmless; two different ones ask for two
    // different outputs.
    if (options.Mode != TRunMode::Trace && options.Mode != mode) {
      return TArgumentResult::UsageError(std::string(ModeOption(options.Mode)) +
                                         " and " + ModeOption(mode) +
                                         " cannot be combined");
    }
    options.Mode = mode;
  }

  if (i == args.size()) {
    return TArgumentResult::UsageError("no automaton file given");
  }
  options.File = args[i];
  options.Strings.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                         args.end());
  const bool printsDocument =
      options.Mode == TRunMode::Table || options.Mode == TRunMode::Dot;
  if (printsDocument && !options.Strings.empty()) {
    return TArgumentResult::UsageError(std::string(ModeOption(options.Mode)) +
                                       " takes no test strings");
  }
  return TArgumentResult::Success(std::move(options));
}

const char* UsageText() {
  return R"(Usage: morvane-run [--verdict] FILE.dfa [STRING...]
       morvane-run --table FILE.dfa
       morvane-run --dot FILE.dfa

Runs each STRING through the automaton in FILE.dfa from state 1 and prints
its trace as the test page shows it, one line per step, with an empty line
between two runs. Without STRINGs the strings are read from standard input,
one per line (a CR before the LF is dropped).

Options come before FILE.dfa; every argument after it is a test string.
  -q, --verdict  print only the closing line of each run, one line per run
      --table    print the state table (cells separated by tabs) and exit
      --dot      print the automaton as a Graphviz digraph and exit
  -h, --help     print this text and exit
      --version  print the version and exit
      --         end of the options, for a FILE.dfa that starts with '-'

Exit status: 0 when every run ends with "String ACCEPTED!", 1 when any run
ends otherwise, 2 on a usage error, a file that cannot be read or holds no
automaton, or an automaton without states.)";
}

}  // namespace morvane
