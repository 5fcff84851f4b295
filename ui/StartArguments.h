// The desktop program's command line: the automaton files to open at start,
// or a request for the usage or the version.
#pragma once

#include <QString>
#include <QStringList>

enum class TStartMode {
  Open,        // open Files (perhaps none) and run
  Help,        // print StartUsageText() and exit
  Version,     // print "morvane" and the version and exit
  UsageError,  // print Error and exit with status 2
};

struct TStartArguments {
  TStartMode Mode = TStartMode::Open;
  QStringList Files;
  QString Error;
};

// Parses the arguments after the program name (Qt's own options, such as
// -platform, already taken out). Options and files may come in any order,
// as a file manager or a shell puts them; "--" ends the options, for a file
// whose name starts with '-', and "-" alone is a file name. --help and
// --version win over anything else on the line.
[[nodiscard]] TStartArguments ParseStartArguments(const QStringList& args);

// The text --help prints.
[[nodiscard]] QString StartUsageText();
