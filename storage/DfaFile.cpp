// The .dfa layer over the initialization-file layer: ParseDfa and FormatDfa
// hold the whole format; the file functions only move bytes.
#include "storage/DfaFile.h"

#include <charconv>
#include <new>

#include "storage/AtomicSave.h"
#include "storage/ByteOrderMark.h"
#include "storage/DfaStreamReader.h"
#include "storage/FileBytes.h"
#include "storage/IniFile.h"

namespace morvane {
namespace {

constexpr std::string_view kAlphabetSection = "Alphabet";
// Why a text longer than the initialization-file layer holds is refused.

using TDfaReadRefusal = TDfaReadResult::TRefusalType;

// The same refusal in the .dfa reader's list of kinds.
TDfaReadRefusal AsDfaRefusal(TReadRefusal refusal) {
  const TDfaReadFailure kind = refusal.Kind == TReadFailure::CannotRead
                                   ? TDfaReadFailure::CannotRead
                                   : TDfaReadFailure::TooLarge;
  return {kind, std::move(refusal.Text)};
}

std::string Decimal(std::size_t n) {
  char digits[24];
  auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), n);
  return std::string(digits, end);
}

// `n` in decimal with a comma between groups of three digits, as the
// refusal shows the limit: 16,777,216.
std::string GroupedDecimal(std::size_t n) {
  std::string digits = Decimal(n);
  for (std::size_t at = digits.size(); at > 3; at -= 3) {
    digits.insert(at - 3, 1, ',');
  }
  return digits;
}

// The cells of the table of a document with `states` states and `columns`
// state columns (the alphabet entries and "EOS"), headers included.
std::size_t TableCells(std::size_t states, std::size_t columns) {
  return (states + 1) * (columns + 1);
}

TDfaReadResult ReadDocument(std::string_view text) {
  if (text.size() > kMaxIniText)
    return AsDfaRefusal(TooLargeRefusal(kIniTextTooLarge));
  const TIniFile ini = TIniFile::Parse(text);
  const TIniSection* alphabet = ini.FindSection(kAlphabetSection);
  if (alphabet == nullptr || alphabet->KeyCount() == 0) {
    return TDfaReadRefusal{TDfaReadFailure::NoAutomaton,
                           std::string(kNoAutomaton)};
  }

  // Every key listed counts, whatever its name, so keys 0 to m-1 are read;
  // empty values add no entry.
  std::vector<std::string> names;
  for (std::string_view name :
       alphabet->NumberedValues(0, alphabet->KeyCount())) {
    if (!name.empty()) names.emplace_back(name);
  }

  // Keys 1 to m+1 of a state section name its cells, but only the table's
  // n+1 state columns can hold them; keys past those are dropped, which is
  // also why only n+1 of them are looked up.
  const std::size_t columns = names.size() + 1;

  // States are read in number order up to the first one missing. The size
  // of the table is checked before any of it is built, from its header row
  // alone on: a wide enough alphabet is too large without a single state.
  std::vector<const TIniSection*> states;
  for (;;) {
    if (TableCells(states.size(), columns) > kMaxTableCells) {
      return AsDfaRefusal(TooLargeRefusal(
          "more than " + GroupedDecimal(kMaxTableCells) + " cells"));
    }
    const TIniSection* state =
        ini.FindSection(StateName(static_cast<int>(states.size() + 1)));
    if (state == nullptr || state->KeyCount() == 0) break;
    states.push_back(state);
  }

  TDfaDocument doc;
  for (std::string& name : names) doc.AppendAlphabetItem(std::move(name));
  doc.AddStates(static_cast<int>(states.size()));
  for (std::size_t r = 1; r <= states.size(); ++r) {
    const std::vector<std::string_view> cells =
        states[r - 1]->NumberedValues(1, columns);
    // Every cell of the table just sized is a state's cell.
    for (std::size_t c = 1; c <= columns; ++c) {
      (void)doc.SetTransition(static_cast<int>(r), static_cast<int>(c),
                              cells[c - 1]);
    }
  }
  return doc;
}

}  // namespace

TDfaReadResult ParseDfa(std::string_view text) {
  try {
    TDfaStreamReader stream(text.size());
    if (stream.Feed(text)) {
      if (std::optional<TDfaDocument> doc = stream.Finish()) {
        return std::move(*doc);
      }
    }
  } catch (const std::bad_alloc&) {
    return AsDfaRefusal(TooLargeRefusal(kNoRoomInMemory));
  }
  return ParseDfaWhole(text);
}

TDfaReadResult ParseDfaWhole(std::string_view text) {
  // The key list of a text of hundreds of megabytes, or its decoded copy,
  // may not fit in memory; such a text is too large to open.
  try {
    if (const std::optional<std::string> decoded = DecodeMarkedText(text)) {
      return ReadDocument(*decoded);
    }
    return ReadDocument(text);
  } catch (const std::bad_alloc&) {
    return AsDfaRefusal(TooLargeRefusal(kNoRoomInMemory));
  }
}

std::string FormatDfa(const TDfaDocument& doc) {
  const std::vector<std::string>& names = doc.Alphabet();
  const int columns = doc.ColCount() - 1;  // the state columns, "EOS" last

  std::vector<std::string> cellKeys;
  for (int c = 1; c <= columns; ++c) {
    cellKeys.push_back(Decimal(static_cast<std::size_t>(c)));
  }
  // Room for the usual file, guessed without a pass over the cells: lines
  // of about "12=State 345"; longer texts only make the text grow.
  constexpr std::size_t kUsualCell = 10;
  const std::size_t cellLine =
      (cellKeys.empty() ? 0 : cellKeys.back().size()) + 3 + kUsualCell;
  std::size_t size = 0;
  for (const std::string& name : names) size += name.size() + 16;
  size += static_cast<std::size_t>(doc.StateCount()) *
          (24 + static_cast<std::size_t>(columns) * cellLine);

  TIniWriter writer;
  writer.Reserve(size);
  writer.Section(kAlphabetSection);
  for (std::size_t i = 0; i < names.size(); ++i) {
    writer.Key(Decimal(i), names[i]);
  }
  for (int r = 1; r <= doc.StateCount(); ++r) {
    writer.Section(StateName(r));
    for (int c = 1; c <= columns; ++c) {
      writer.Key(cellKeys[static_cast<std::size_t>(c - 1)], doc.Cell(r, c));
    }
  }
  return std::move(writer).Take();
}

TDfaReadResult ReadDfaFile(const std::filesystem::path& path) {
  // Nearly every file is laid out as the writer lays it out and is read as
  // it streams by; only a file laid out otherwise is read whole.
  try {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    TDfaStreamReader stream(error ? 0 : static_cast<std::size_t>(size));
    const TReadResult<bool> whole = ReadFilePieces(
        path, kMaxIniText, kIniTextTooLarge,
        [&stream](std::string_view piece) { return stream.Feed(piece); });
    if (!whole) return AsDfaRefusal(whole.error());
    if (*whole) {
      if (std::optional<TDfaDocument> doc = stream.Finish()) {
        return std::move(*doc);
      }
    }
  } catch (const std::bad_alloc&) {
    return AsDfaRefusal(TooLargeRefusal(kNoRoomInMemory));
  }
  const TReadResult<std::string> bytes =
      ReadFileBytes(path, kMaxIniText, kIniTextTooLarge);
  if (!bytes) return AsDfaRefusal(bytes.error());
  return ParseDfaWhole(*bytes);
}

TWriteResult WriteDfaFile(const TDfaDocument& doc,
                          const std::filesystem::path& path) {
  return SaveAtomically(path, FormatDfa(doc));
}

}  // namespace morvane
