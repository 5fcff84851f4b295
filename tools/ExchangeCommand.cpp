/*
 * Converts a file in another tool's format to .dfa text, or an automaton file to such a format.
 * RunExchangeCommand picks the direction by mode. Either way the format is settled first, then the
 * file is read and converted, and the first step that fails ends the command with kExitTrouble and
 * a message. Text is written last, so a refusal leaves `out` untouched.
 */
#include "tools/ExchangeCommand.h"

#include <string_view>

#include "exchange/ExchangeFormat.h"
#include "storage/DfaFile.h"
#include "storage/FileBytes.h"
#include "tools/AutomatonFile.h"
#include "tools/ExitStatus.h"

namespace morvane {
namespace {

// The most bytes an imported file may have.
constexpr std::size_t kMaxImportBytes = std::size_t{256} << 20;

// `text`, which ends in a line break unless it is empty, line by line.
void WriteText(std::string_view text, TLineWriter& out) {
  if (text.empty()) return;
  // Only the last LF goes, inner ones stay: "a\nb\n" is handed on as "a\nb" in a single Line call.
  if (text.back() == '\n') text.remove_suffix(1);
  out.Line(text);
}

TCommandOutcome Import(const TRunOptions& options, TLineWriter& out) {
  const std::string& file = options.File;
  std::optional<TExchangeFormat> format = FormatNamed(options.Format);
  if (options.Format == "auto") {
    // For "auto" the name decides; a name that gives no format and one whose format cannot be read
    // are refused alike.
    format = FormatOfFileName(file);
    if (!format || !CanImport(*format)) {
      return {kExitTrouble,
              file +
                  ": the format cannot be told from the file's name "
                  "(give jff, json or att)"};
    }
  }
  // Under "auto" this has already held; it is here for a format the user named.
  if (!CanImport(*format)) {
    return {kExitTrouble,
            "--import reads jff, json or att; tikz is written "
            "only"};
  }
  const TReadResult<std::string> bytes =
      ReadFileBytes(file, kMaxImportBytes, "a file of 256 MiB or more");
  if (!bytes) return {kExitTrouble, file + ": " + bytes.error().Text};
  const TImportResult imported =
      ImportAutomaton(*format, *bytes, options.MinimizeImport);
  if (!imported.Document) return {kExitTrouble, file + ": " + imported.Error};
  WriteText(FormatDfa(*imported.Document), out);
  return {kExitSuccess, ""};
}

TCommandOutcome Export(const TRunOptions& options, TLineWriter& out) {
  const std::optional<TExchangeFormat> format = FormatNamed(options.Format);
  // "auto" arrives here as no format, since the only file named is the automaton being read.
  if (!format) {
    return {kExitTrouble,
            "--export auto has no file name to tell the format by (give "
            "jff, json, att or tikz)"};
  }
  const TDfaReadResult loaded = LoadAutomatonWithStates(options.File);
  if (!loaded) {
    return {kExitTrouble, FileErrorLine(options.File, loaded.error())};
  }
  WriteText(ExportAutomaton(*format, *loaded), out);
  return {kExitSuccess, ""};
}

}  // namespace

bool IsExchangeMode(TRunMode mode) {
  return mode == TRunMode::Import || mode == TRunMode::Export;
}

TCommandOutcome RunExchangeCommand(const TRunOptions& options,
                                   TLineWriter& out) {
  // Any mode but Import exports, so callers ask IsExchangeMode first.
  return options.Mode == TRunMode::Import ? Import(options, out)
                                          : Export(options, out);
}

}  // namespace morvane
