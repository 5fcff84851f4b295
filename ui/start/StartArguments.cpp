/*
 * Turns the command line into files to open, a request or a usage error. StartArgumentBytes
 * gathers the arguments without the program name, and ParseStartArguments sorts them in one pass,
 * settling version and error after the last one.
 */
#include "ui/start/StartArguments.h"

#include <QCoreApplication>

#include "ui/text/PathText.h"

TStartArguments ParseStartArguments(const QByteArrayList& args) {
  TStartArguments start;
  bool optionsEnded = false;
  for (const QByteArray& arg : args) {
    // The size test makes files of "-" and of an empty argument as well.
    if (optionsEnded || arg.size() < 2 || !arg.startsWith('-')) {
      start.Files.push_back(PathFromBytes(arg));
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      // Returning at once lets help win over an earlier --version or unknown option.
      return {TStartMode::Help, {}, {}};
    } else if (arg == "--version") {
      start.Mode = TStartMode::Version;
    } else if (start.Error.isEmpty()) {
      // Keeps the first unknown option; later ones do not replace it.
      start.Error =
          QStringLiteral("unknown option \"%1\"").arg(QString::fromUtf8(arg));
    }
  }
  // Checked after the loop so that a later --help still wins, and before the error so that
  // --version beats it.
  if (start.Mode == TStartMode::Version) return {TStartMode::Version, {}, {}};
  if (!start.Error.isEmpty()) {
    return {TStartMode::UsageError, {}, start.Error};
  }
  return start;
}

QByteArrayList StartArgumentBytes(int argc, char** argv) {
  QByteArrayList args;
#ifdef _WIN32
  // Before the application object exists, argv will do for the options.
  if (QCoreApplication::instance() != nullptr) {
    for (const QString& arg : QCoreApplication::arguments().mid(1))
      args << arg.toUtf8();
    return args;
  }
#endif
  for (int i = 1; i < argc; ++i) args << QByteArray(argv[i]);
  return args;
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
