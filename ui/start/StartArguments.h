// The desktop program's command line: the automaton files to open at start,
// or a request for the usage or the version.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <filesystem>
#include <vector>

enum class TStartMode {
  Open,        // open Files (perhaps none) and run
  Help,        // print StartUsageText() and exit
  Version,     // print "morvane" and the version and exit
  UsageError,  // print Error and exit with status 2
};

struct TStartArguments {
  TStartMode Mode = TStartMode::Open;
  // As the command line spells them, byte for byte: a name that is not
  // UTF-8 still names its file.
  std::vector<std::filesystem::path> Files;
  QString Error;
};

// Parses the arguments after the program name (Qt's own options, such as
// -platform, already taken out), each as the bytes of the command line
// (PathBytes: UTF-8 on Windows). Options and files may come in any order,
// as a file manager or a shell puts them; "--" ends the options, for a file
// whose name starts with '-', and "-" alone is a file name. --help and
// --version win over anything else on the line.
[[nodiscard]] TStartArguments ParseStartArguments(const QByteArrayList& args);

// The arguments after the program name, as ParseStartArguments takes them.
// On Unix they are argv's own bytes, which Qt would decode as UTF-8 text
// and spoil; on Windows, once the application object exists, Qt's
// arguments, which come from the system as UTF-16.
[[nodiscard]] QByteArrayList StartArgumentBytes(int argc, char** argv);

// The text --help prints.
[[nodiscard]] QString StartUsageText();
