/*
 * Sorts the arguments into files, a mode and an error in one pass, then settles after the loop
 * which of them counts.
 */
#include "StartArguments.h"

TStartArguments ParseStartArguments(const QStringList& args) {
  TStartArguments start;
  bool optionsEnded = false;
  for (const QString& arg : args) {
    // "-" is too short to be an option, and after "--" even "-a.dfa" is a file.
    if (optionsEnded || arg.size() < 2 || !arg.startsWith(u'-')) {
      start.Files << arg;
    } else if (arg == u"--") {
      optionsEnded = true;
    } else if (arg == u"--help" || arg == u"-h") {
      return {TStartMode::Help, {}, {}};
    } else if (arg == u"--version") {
      // The loop goes on, because a later --help still wins.
      start.Mode = TStartMode::Version;
    } else if (start.Error.isEmpty()) {
      // Only the first unknown option is reported.
      start.Error = QStringLiteral("unknown option \"%1\"").arg(arg);
    }
  }
  // Tested before the error, so "--bad --version" prints the version.
  if (start.Mode == TStartMode::Version) return {TStartMode::Version, {}, {}};
  if (!start.Error.isEmpty()) {
    return {TStartMode::UsageError, {}, start.Error};
  }
  return start;
}

QString StartUsageText() {
  return QStringLiteral(R"(Usage: morvane [FILE.dfa...]

Starts Morvane and opens each FILE.dfa in an automaton window of its own.
When Morvane already runs for this user on this display, the files open in
that program instead, and its main window comes to the front.

  -h, --help     print this text and exit
      --version  print the version and exit
      --         end of the options, for a FILE.dfa that starts with '-'

Qt's own options, such as -platform NAME, are accepted as well.)");
}
