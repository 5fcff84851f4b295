/*
 * Turns the command line into a TRunOptions or a usage error, and holds the help text.
 * ParseRunArguments reads the options left to right in one loop, which settles the mode, then
 * checks the other options against that mode, and last sorts the remaining arguments into files
 * and test strings. The checks wait for the loop's end because an option may come before the mode
 * it belongs to. TRunMode::Trace doubles as the mode of a command line that names none. JobCount
 * turns the Jobs field, where 0 means that --jobs was not given, into a number of threads.
 */
#include "tools/RunOptions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

#include "analysis/LanguageComparison.h"
#include "tools/GraderOptions.h"

namespace morvane {
namespace {

// The long spelling of a mode's option, for error messages, even when the user typed -q. The modes
// that share the last cases give "", as no message about a conflict or a misplaced argument names
// them.
const char* ModeOption(TRunMode mode) {
  switch (mode) {
    case TRunMode::Verdict:
      return "--verdict";
    case TRunMode::Table:
      return "--table";
    case TRunMode::Dot:
      return "--dot";
    case TRunMode::Expect:
      return "--expect";
    case TRunMode::Against:
      return "--against";
    case TRunMode::Check:
      return "--check";
    case TRunMode::Accepted:
      return "--accepted";
    case TRunMode::Minimize:
      return "--minimize";
    case TRunMode::FromRegex:
      return "--from-regex";
    case TRunMode::AgainstRegex:
      return "--against-regex";
    case TRunMode::Import:
      return "--import";
    case TRunMode::Export:
      return "--export";
    case TRunMode::Trace:
    case TRunMode::Help:
    case TRunMode::Version:
      break;
  }
  return "";
}

// The modes whose option takes a value, and what that value is.
const char* ValueName(TRunMode mode) {
  // A null result also steers the parser: it takes the next argument as the option's value only
  // when there is a name here, so a new mode with a value must be added to this switch.
  switch (mode) {
    case TRunMode::Expect:
      return "a CASES file";
    case TRunMode::Against:
      return "a REFERENCE.dfa file";
    case TRunMode::Accepted:
      return "a count N";
    case TRunMode::FromRegex:
    case TRunMode::AgainstRegex:
      return "a regular expression";
    case TRunMode::Import:
    case TRunMode::Export:
      return "a FORMAT (jff, json, att, tikz or auto)";
    default:
      return nullptr;
  }
}

// Reading the test strings from a file, on every core: --input FILE and
// --jobs N.
bool ParseJobs(const std::string& text, unsigned& jobs) {
  unsigned long long count = 0;
  // The bounds are tested on the wide type, before the cast: with a 32-bit unsigned, 4294967297
  // would otherwise be cut down to 1 and pass. On failure `jobs` keeps its old value.
  if (!ParseCount(text, count) || count < 1 || count > kMaxJobs) return false;
  jobs = static_cast<unsigned>(count);
  return true;
}

// Why --input or --jobs cannot go with the mode; "" when they can. --jobs
// spreads the lines of a file over the cores: the test strings, or the
// cases of --expect.
std::string InputMisuse(const TRunOptions& options) {
  const bool runs =
      options.Mode == TRunMode::Trace || options.Mode == TRunMode::Verdict;
  if (!options.Input.empty() && !runs) {
    return "--input goes with a trace or --verdict";
  }
  // Cases is tested rather than the mode, because --expect together with --against leaves the mode
  // at Against while the cases are still there to be spread over threads.
  if (options.Jobs != 0 && !runs && options.Cases.empty()) {
    return "--jobs goes with a trace, --verdict or --expect";
  }
  return "";
}

}  // namespace

// Returns at the first problem met, so a command line with several mistakes reports one. Options
// stop at the first file unless a grading mode has been chosen by then, in which case files and
// options may be mixed up to a "--".
TArgumentResult ParseRunArguments(const std::vector<std::string>& args) {
  TRunOptions options;
  // The files met before the options ended, for the commands that grade
  // files, which take options after them too.
  std::vector<std::string> gradedFiles;
  // Outlives the loop: afterwards it is the index of the first argument the loop did not use, or
  // args.size() when it used them all.
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // Steps over the "--" itself, so that what follows is taken as names and strings, whatever
      // it starts with.
      ++i;
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {  // a file; "-" is a name
      // The mode known so far decides. In "--expect c.txt a.dfa --junit r.xml" the file is set
      // aside and --junit is still an option; in "a.dfa --expect c.txt" the loop ends at a.dfa,
      // and the other two arguments become test strings.
      if (!IsGradingMode(options.Mode)) break;
      gradedFiles.push_back(arg);
      continue;
    }

    // Left without a value here: each branch below sets it, goes on to the next argument or
    // returns, so the code after the chain can rely on it.
    TRunMode mode;
    if (arg == "--help" || arg == "-h") {
      // A fresh object, so nothing gathered from earlier options goes along with the help. Later
      // arguments are not looked at, but a mistake before this one has already been returned as an
      // error.
      TRunOptions help;
      help.Mode = TRunMode::Help;
      return TArgumentResult::Success(std::move(help));
    } else if (arg == "--version") {
      TRunOptions version;
      version.Mode = TRunMode::Version;
      return TArgumentResult::Success(std::move(version));
    } else if (arg == "--verdict" || arg == "-q") {
      mode = TRunMode::Verdict;
    } else if (arg == "--table") {
      mode = TRunMode::Table;
    } else if (arg == "--dot") {
      mode = TRunMode::Dot;
    } else if (arg == "--expect") {
      mode = TRunMode::Expect;
    } else if (arg == "--against") {
      mode = TRunMode::Against;
    } else if (arg == "--check") {
      mode = TRunMode::Check;
    } else if (arg == "--accepted") {
      mode = TRunMode::Accepted;
    } else if (arg == "--minimize") {
      mode = TRunMode::Minimize;
    } else if (arg == "--from-regex") {
      mode = TRunMode::FromRegex;
    } else if (arg == "--against-regex") {
      mode = TRunMode::AgainstRegex;
    } else if (arg == "--import") {
      mode = TRunMode::Import;
    } else if (arg == "--export") {
      mode = TRunMode::Export;
    } else if (arg == "--keep-alphabet") {
      options.KeepAlphabet = true;
      continue;
    } else if (std::string refusal;
               TakeGraderOption(args, i, options, refusal)) {
      // The option was one of the grader's own; a text in `refusal` says why it cannot be
      // accepted, and no text means that it is dealt with.
      if (!refusal.empty()) return TArgumentResult::UsageError(refusal);
      continue;
    } else if (arg == "--junit") {
      if (++i < args.size()) options.JUnit = args[i];
      if (options.JUnit.empty()) {
        return TArgumentResult::UsageError("--junit needs a REPORT.xml file");
      }
      continue;
    } else if (arg == "--input") {
      if (++i < args.size()) options.Input = args[i];
      // An empty name is refused too, since the checks after the loop read an empty Input as the
      // option not being given.
      if (options.Input.empty()) {
        return TArgumentResult::UsageError("--input needs a FILE");
      }
      continue;
    } else if (arg == "--jobs") {
      // The end of the arguments is tested first, so args[i] is not read past it. The message
      // makes the same test again: "--jobs 0" ends in: not "0", while a bare --jobs at the end has
      // no value to quote.
      if (++i == args.size() || !ParseJobs(args[i], options.Jobs)) {
        return TArgumentResult::UsageError(
            "--jobs takes a count from 1 to " + std::to_string(kMaxJobs) +
            (i < args.size() ? ", not \"" + args[i] + "\"" : ""));
      }
      continue;
    } else {
      return TArgumentResult::UsageError("unknown option \"" + arg + "\"");
    }
    // --minimize with --import, in either order, asks for the imported
    // automaton's fewest states.
    if (mode == TRunMode::Minimize && options.Mode == TRunMode::Import) {
      // For "--import jff --minimize": the mode stays Import and only the flag records the second
      // option.
      options.MinimizeImport = true;
      continue;
    }
    if (mode == TRunMode::Import && options.Mode == TRunMode::Minimize) {
      // For "--minimize --import jff": going back to Trace lets the import pass the conflict test
      // below and become the mode, and its FORMAT is then read as usual. Both orders so end with
      // mode Import and the flag set.
      options.MinimizeImport = true;
      options.Mode = TRunMode::Trace;
    }
    // A repeated option is harmless; two different ones ask for two
    // different outputs, but for --expect with a comparison, which grades
    // each file both ways.
    if (options.Mode != TRunMode::Trace && options.Mode != mode &&
        !GradesBothWays(options.Mode, mode)) {
      return TArgumentResult::UsageError(std::string(ModeOption(options.Mode)) +
                                         " and " + ModeOption(mode) +
                                         " cannot be combined");
    }
    // When --expect joins a comparison, the comparison stays the mode in either order: "--expect
    // c.txt --against r.dfa" moves from Expect to Against, and the reverse order stays at Against.
    // That cases are wanted as well is then told by Cases alone.
    if (options.Mode == TRunMode::Trace || mode != TRunMode::Expect) {
      options.Mode = mode;
    }
    // The value is taken as it stands, even when it starts with '-': "--from-regex --help" reads
    // --help as the expression.
    if (const char* valueName = ValueName(mode)) {
      if (++i == args.size()) {
        return TArgumentResult::UsageError(std::string(ModeOption(mode)) +
                                           " needs " + valueName);
      }
      const std::string& value = args[i];
      if (mode == TRunMode::Expect) options.Cases = value;
      if (mode == TRunMode::Against) options.Reference = value;
      if (mode == TRunMode::FromRegex || mode == TRunMode::AgainstRegex) {
        options.Regex = value;  // "" is an expression too: the empty string
      }
      if (mode == TRunMode::Import || mode == TRunMode::Export) {
        options.Format = value;
        if (value != "jff" && value != "json" && value != "att" &&
            value != "tikz" && value != "auto") {
          return TArgumentResult::UsageError(
              std::string(ModeOption(mode)) +
              " takes jff, json, att, tikz or auto, not \"" + value + "\"");
        }
      }
      // ParseCount runs only for --accepted, because the mode is tested first; for the other modes
      // Count is not touched.
      if (mode == TRunMode::Accepted && !ParseCount(value, options.Count)) {
        return TArgumentResult::UsageError(
            "--accepted takes a count of 0 or more, not \"" + value + "\"");
      }
    }
  }

  // Taken once the mode is final. "--junit r.xml --expect c.txt a.dfa" is fine although no grading
  // mode was known when --junit was read.
  const bool grades = IsGradingMode(options.Mode);
  if (const std::string misplaced = MisplacedGraderOption(options);
      !misplaced.empty()) {
    return TArgumentResult::UsageError(misplaced);
  }
  if (!options.JUnit.empty() && !grades) {
    return TArgumentResult::UsageError(
        "--junit goes with --expect, --against or --against-regex");
  }
  // An import that is also minimized has the mode Import, so it does not take --keep-alphabet.
  if (options.KeepAlphabet && options.Mode != TRunMode::Minimize) {
    return TArgumentResult::UsageError("--keep-alphabet goes with --minimize");
  }
  if (std::string misuse = InputMisuse(options); !misuse.empty()) {
    return TArgumentResult::UsageError(std::move(misuse));
  }
  // Has to come before the tests for a missing file below, as this is a mode that works without
  // one.
  if (options.Mode == TRunMode::FromRegex) {
    if (i < args.size()) {
      return TArgumentResult::UsageError("--from-regex takes no file");
    }
    return TArgumentResult::Success(std::move(options));
  }
  // Points at the first unused argument and equals args.end() when there is none, so it can serve
  // as an empty range; rest + 1 is valid only after the test that i is not args.size().
  const auto rest = args.begin() + static_cast<std::ptrdiff_t>(i);
  if (grades) {
    // Files met in the loop come first, then those after "--", which keeps the order typed:
    // "--expect c.txt a.dfa -- -b.dfa" gives a.dfa, then -b.dfa.
    options.Files = std::move(gradedFiles);
    options.Files.insert(options.Files.end(), rest, args.end());
    if (options.Files.empty()) {
      return TArgumentResult::UsageError("no automaton file given");
    }
    // The first graded file is put in File too, the field that the modes with a single file use.
    options.File = options.Files.front();
    return TArgumentResult::Success(std::move(options));
  }
  if (i == args.size()) {
    return TArgumentResult::UsageError("no automaton file given");
  }
  options.File = args[i];
  // For "m.dfa ab ba" File is m.dfa and Strings holds ab and ba. In the modes that run no strings,
  // extra arguments land here as well and are refused below.
  options.Strings.assign(rest + 1, args.end());
  if (!options.Input.empty() && !options.Strings.empty()) {
    return TArgumentResult::UsageError(
        "--input and test strings cannot be combined");
  }
  // With a file and nothing after it, each mode that gets this far is satisfied, so the switch
  // only has to judge extra arguments.
  if (options.Strings.empty()) {
    return TArgumentResult::Success(std::move(options));
  }
  switch (options.Mode) {
    case TRunMode::Table:
    case TRunMode::Dot:
      return TArgumentResult::UsageError(std::string(ModeOption(options.Mode)) +
                                         " takes no test strings");
    case TRunMode::Check:
    case TRunMode::Accepted:
    case TRunMode::Minimize:
    case TRunMode::Import:
    case TRunMode::Export:
      return TArgumentResult::UsageError(std::string(ModeOption(options.Mode)) +
                                         " takes one automaton file");
    // The grading modes and --from-regex have returned above, so what remains here are the modes
    // that run the strings.
    default:
      return TArgumentResult::Success(std::move(options));
  }
}

// A count given by the user was already held to 1 to kMaxJobs by ParseJobs. The number of cores
// has no such bound, so it is capped here, and hardware_concurrency may return 0 when it cannot
// tell, which becomes one thread.
unsigned JobCount(const TRunOptions& options) {
  if (options.Jobs != 0) return options.Jobs;
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : std::min(cores, kMaxJobs);
}

// The text names the bound on a comparison's pairs of states.
static_assert(kMaxComparedPairs == 4194304);

// The help text as one literal, which lives as long as the program and ends without a line feed.
// The assertion above ties only the bound on pairs to its constant; the 1 to 1024 of --jobs is
// plain text, to be kept in step with kMaxJobs by hand.
const char* UsageText() {
  // In a raw string the backslashes of \t or \xHH are printed as they stand and need no doubling.
  // A closing parenthesis directly followed by a double quote would end the literal, so the text
  // must not contain that pair.
  return R"(Usage: morvane-run [--verdict] FILE.dfa [STRING...]
       morvane-run [--verdict] [--jobs N] --input FILE FILE.dfa
       morvane-run --table FILE.dfa
       morvane-run --dot FILE.dfa
       morvane-run --expect CASES [--jobs N] [--junit REPORT.xml] FILE.dfa...
       morvane-run --against REFERENCE.dfa [--junit REPORT.xml] FILE.dfa...
       morvane-run --against REFERENCE.dfa [--feedback K] [--score]
                   [--max-states N] [--gradescope results.json]
                   [--csv SUMMARY.csv] FILE.dfa...
       morvane-run --check FILE.dfa
       morvane-run --accepted N FILE.dfa
       morvane-run --minimize [--keep-alphabet] FILE.dfa
       morvane-run --from-regex RE
       morvane-run --against-regex RE [--junit REPORT.xml] FILE.dfa...
       morvane-run --import FORMAT [--minimize] FILE
       morvane-run --export FORMAT FILE.dfa

Runs each STRING through the automaton in FILE.dfa from state 1 and prints
its trace as the test page shows it, one line per step, with an empty line
between two runs. Without STRINGs the strings are read from standard input,
one per line (a CR before the LF is dropped).

Options come before FILE.dfa; every argument after it is a test string.
For --expect, --against and --against-regex the arguments are the files to
grade, and options may come after them too.
  -q, --verdict  print only the closing line of each run, one line per run
      --input FILE
                 read the strings from FILE, one per line, instead of
                 standard input
      --jobs N   run the strings of a regular file (FILE or standard
                 input), or grade the cases of a regular CASES file, on N
                 threads, 1 to 1024; the output is the same as one
                 thread's, in the input's order (default: the number of
                 cores)
      --table    print the state table (cells separated by tabs) and exit
      --dot      print the automaton as a Graphviz digraph and exit
      --expect CASES
                 grade each FILE.dfa on the cases in CASES, one a line:
                 "accept" or "reject" ("+" or "-"), a tab, the string
                 (escapes \t \\ \r \n \xHH; blank lines and lines whose
                 first non-blank is # skipped);
                 prints "FILE.dfa: P/N passed" and each failed case
      --against REFERENCE.dfa
                 compare each FILE.dfa's language with REFERENCE.dfa's;
                 prints "FILE.dfa: equivalent" or a shortest string, least
                 in byte order, on which the two differ (a comparison
                 visits at most 4194304 pairs of states); with --expect
                 too, each file is graded on the cases first
      --junit REPORT.xml
                 with --expect, --against or --against-regex: also write
                 the results as a JUnit XML report
      --feedback K
                 with --against or --against-regex: after each "differs
                 on" line, up to K strings the file gets wrong each way,
                 shortest first, and a single cell whose change makes the
                 file equivalent, when there is one
      --score    with --against or --against-regex: print "FILE.dfa:
                 score S", 0 to 100 by how much of the language is wrong
      --max-states N
                 a graded file with more than N reachable states fails
      --gradescope results.json
                 also write the results as a Gradescope results file
      --csv SUMMARY.csv
                 also write one row per file: file, verdict, cases passed,
                 cases, score, states, witness
      --check    list what looks wrong in the table, one finding a line:
                 undefined-state, empty-cell, unreachable, dead,
                 unused-entry, no-accepting-state, equivalent-states
      --accepted N
                 print the first N accepted strings, shortest first and in
                 byte order within a length
      --minimize print the automaton with the fewest states and alphabet
                 entries that accepts the same strings, as .dfa text, and
                 on standard error "FILE.dfa: 7 states, 12 entries -> 4
                 states, 2 entries"
      --keep-alphabet
                 with --minimize: keep the alphabet entries as they are
      --from-regex RE
                 print the minimal automaton that accepts exactly the
                 strings the extended regular expression RE matches whole
                 (as grep -xE in the C locale; also \xHH \t \n \r), as
                 .dfa text
      --against-regex RE
                 as --against, with RE's automaton as the reference,
                 named /RE/ in the results
      --import FORMAT
                 print the automaton in FILE, written by another tool, as
                 .dfa text: FORMAT is jff (.jff XML), json (a DFA's or
                 NFA's JSON dict), att (AT&T text) or auto (told by the
                 file's name: .jff, .json, .att or .txt); nondeterminism
                 and λ-transitions are made deterministic, and with
                 --minimize the states are the fewest
      --export FORMAT
                 print the automaton as FORMAT: jff, json, att or tikz
                 (a picture for LaTeX's TikZ automata library)
  -h, --help     print this text and exit
      --version  print the version and exit
      --         end of the options, for a FILE.dfa that starts with '-'

Strings that --expect, --against and --accepted print are escaped as
--table escapes cells: \t \\ \r \n.

Exit status: 0 when every run ends with "String ACCEPTED!", every case
passes, every file is equivalent, --check finds nothing, --accepted prints
N strings, or --minimize, --from-regex, --import or --export writes its
automaton; 1 otherwise, also for a graded file that cannot be read, holds
no automaton or has no states; 2 on a usage error, a CASES line that is not
a case, a regular expression that is refused, a FILE.dfa to run, check,
list or minimize (or a CASES file or REFERENCE.dfa) that cannot be read,
holds no automaton or is too large to open, a file --import refuses, an
automaton without states to run, an --accepted search beyond its bound, or
output or a report that cannot be written. A grading that ends with 2
leaves no report.)";
}

}  // namespace morvane
