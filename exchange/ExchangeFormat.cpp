/*
 * Picks a format by name or file ending and sends a whole text through the matching reader or
 * writer. Import hands the reader's automaton to DocumentOfImport; export takes the document
 * through ExportedAutomatonOf to the writer. A new format needs a case in both switches and an
 * entry in both lookups, and CanImport accepts whatever is not TikZ.
 */
#include "exchange/ExchangeFormat.h"

#include "exchange/AttFormat.h"
#include "exchange/JffFormat.h"
#include "exchange/JsonFormat.h"
#include "exchange/TikzFormat.h"

namespace morvane {
namespace {

// The text is folded to lower case but end is not, so end must be given in lower case: "Net.JFF"
// ends in ".jff".
bool EndsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<TExchangeFormat> FormatNamed(std::string_view name) {
  if (name == "jff") return TExchangeFormat::Jff;
  if (name == "json") return TExchangeFormat::Json;
  if (name == "att") return TExchangeFormat::Att;
  if (name == "tikz") return TExchangeFormat::Tikz;
  return std::nullopt;
}

std::optional<TExchangeFormat> FormatOfFileName(std::string_view path) {
  if (EndsWith(path, ".jff")) return TExchangeFormat::Jff;
  if (EndsWith(path, ".json")) return TExchangeFormat::Json;
  if (EndsWith(path, ".att") || EndsWith(path, ".txt")) {
    return TExchangeFormat::Att;
  }
  if (EndsWith(path, ".tex")) return TExchangeFormat::Tikz;
  return std::nullopt;
}

bool CanImport(TExchangeFormat format) {
  return format != TExchangeFormat::Tikz;
}

TImportResult ImportAutomaton(TExchangeFormat format, std::string_view text,
                              bool minimize) {
  std::optional<TImportedAutomaton> automaton;
  std::string error;
  switch (format) {
    case TExchangeFormat::Jff: {
      TJffRead read = ReadJff(text);
      automaton = std::move(read.Automaton);
      error = std::move(read.Error);
      break;
    }
    case TExchangeFormat::Json: {
      TJsonRead read = ReadJsonAutomaton(text);
      automaton = std::move(read.Automaton);
      error = std::move(read.Error);
      break;
    }
    case TExchangeFormat::Att: {
      TAttRead read = ReadAtt(text);
      automaton = std::move(read.Automaton);
      error = std::move(read.Error);
      break;
    }
    case TExchangeFormat::Tikz:
      return {std::nullopt, "TikZ pictures are written, not read"};
  }
  // An automaton without states still counts as read and goes on to become an empty document; a
  // missing one is a refusal.
  if (!automaton) return {std::nullopt, std::move(error)};
  return DocumentOfImport(*automaton, minimize);
}

std::string ExportAutomaton(
    TExchangeFormat format, const TDfaDocument& doc,
    const std::optional<std::vector<TStatePlace>>& places) {
  const TExportedAutomaton automaton = ExportedAutomatonOf(doc);
  // A caller's list is passed on as it stands; the circle is sized by Final, which has one entry
  // per state.
  const std::vector<TStatePlace> at =
      places ? *places : CirclePlaces(automaton.Final.size());
  switch (format) {
    case TExchangeFormat::Jff:
      return WriteJff(automaton, at);
    case TExchangeFormat::Json:
      return WriteJsonAutomaton(automaton);
    case TExchangeFormat::Att:
      return WriteAtt(automaton);
    case TExchangeFormat::Tikz:
      return WriteTikz(automaton, at);
  }
  return "";
}

}  // namespace morvane
