#include "storage/DfaStreamReader.h"

#include <algorithm>

#include "storage/DfaFile.h"
#include "storage/IniFile.h"
#include "storage/LineStops.h"

namespace morvane {
namespace {

constexpr std::string_view kAlphabetSection = "Alphabet";

// The cells of a table of `states` states and `columns` state columns,
// headers included, as the general reader counts them.
std::size_t TableCells(std::size_t states, std::size_t columns) {
  return (states + 1) * (columns + 1);
}

// The fewest bytes the writer spends on a state of `columns` cells
// ("[State 1]" and a line "1=" per cell, with LF ends): dividing a text's
// size by it gives at least as many states as the text can hold.
std::size_t SmallestStateText(std::size_t columns) { return 10 + 3 * columns; }

// Keys of more digits name numbers beyond any count of keys (and beyond
// what std::size_t holds without wrapping).
constexpr std::size_t kLongestKey = 19;

// Whether `key` is `number` as the writer writes it: decimal digits
// without a sign or a leading zero.
bool IsKey(std::string_view key, std::size_t number) {
  if (key.empty() || key.size() > kLongestKey ||
      (key.size() > 1 && key[0] == '0')) {
    return false;
  }
  std::size_t read = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    read = read * 10 + static_cast<std::size_t>(c - '0');
  }
  return read == number;
}

bool StartsWithMark(std::string_view piece) {
  const auto first = static_cast<unsigned char>(piece.front());
  return first == 0xEF || first == 0xFE || first == 0xFF;
}

}  // namespace

TDfaStreamReader::TDfaStreamReader(std::size_t expectedSize)
    : expectedSize_(expectedSize) {}

bool TDfaStreamReader::Feed(std::string_view piece) {
  if (part_ == TPart::GaveUp || piece.empty()) return part_ != TPart::GaveUp;
  // A byte-order mark changes every byte after it; the general reader
  // decodes such a text first.
  if (firstPiece_ && StartsWithMark(piece)) GiveUp();
  firstPiece_ = false;
  textSize_ += piece.size();
  if (textSize_ > kMaxIniText) GiveUp();
  if (part_ == TPart::GaveUp) return false;

  // CR and LF each end a line: CR LF ends one and then an empty line,
  // which carries nothing, so a pair split between pieces needs no care.
  if (!unfinishedLine_.empty()) {
    const std::size_t end = piece.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      unfinishedLine_.append(piece);
      return true;
    }
    unfinishedLine_.append(piece.substr(0, end));
    ReadLine(unfinishedLine_);
    unfinishedLine_.clear();
    if (part_ == TPart::GaveUp) return false;
    piece.remove_prefix(end + 1);
  }
  TLineStops<'\r', '\n'> ends(piece);
  std::size_t begin = 0;
  for (std::size_t end = ends.Next(); end < piece.size(); end = ends.Next()) {
    if (end > begin) ReadLine(piece.substr(begin, end - begin));
    begin = end + 1;
    if (part_ == TPart::GaveUp) return false;
  }
  unfinishedLine_.assign(piece.substr(begin));
  return true;
}

std::optional<TDfaDocument> TDfaStreamReader::Finish() {
  if (!unfinishedLine_.empty()) {
    ReadLine(unfinishedLine_);
    unfinishedLine_.clear();
  }
  if (part_ == TPart::Alphabet && keysInPart_ > 0) StartStates();
  const bool emptyState = doc_.StateCount() > 0 && keysInPart_ == 0;
  if (part_ != TPart::States || emptyState) return std::nullopt;
  return std::move(doc_);
}

inline void TDfaStreamReader::ReadLine(std::string_view line) {
  std::string_view value;
  if (part_ != TPart::BeforeAlphabet && ReadPlainKeyLine(line, value))
      [[likely]] {
    TakeValue(value);
    return;
  }
  ReadOtherLine(line);
}

void TDfaStreamReader::ReadOtherLine(std::string_view line) {
  const TIniLine read = ReadIniLine(line);
  if (read.Kind == TIniLine::TKind::Section) {
    ReadSectionHead(read.Name);
  } else if (read.Kind == TIniLine::TKind::Key &&
             part_ != TPart::BeforeAlphabet) {
    // A key line before the first section carries nothing.
    if (IsKey(read.Key, ExpectedKey())) {
      TakeValue(read.Value);
    } else {
      GiveUp();
    }
  }
}

inline bool TDfaStreamReader::ReadPlainKeyLine(std::string_view line,
                                               std::string_view& value) const {
  // The line starts with the key's digits, so it holds no blank, comment
  // or section head before them, and its first '=' follows them.
  std::size_t number = 0;
  std::size_t equals = 0;
  for (; equals < line.size() && equals < kLongestKey && line[equals] >= '0' &&
         line[equals] <= '9';
       ++equals) {
    number = number * 10 + static_cast<std::size_t>(line[equals] - '0');
  }
  if (equals == 0 || equals == line.size() || line[equals] != '=' ||
      number != ExpectedKey() || (equals > 1 && line[0] == '0')) {
    return false;
  }
  value = line.substr(equals + 1);
  return value.empty() ||
         !(IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
           value.front() == '"' || value.front() == '\'');
}

void TDfaStreamReader::ReadSectionHead(std::string_view name) {
  switch (part_) {
    case TPart::BeforeAlphabet:
      if (!IsSameIniName(name, kAlphabetSection)) return GiveUp();
      part_ = TPart::Alphabet;
      keysInPart_ = 0;
      return;
    case TPart::Alphabet:
      // An Alphabet section without keys holds no automaton.
      if (keysInPart_ == 0) return GiveUp();
      StartStates();
      if (part_ != TPart::States) return;
      break;
    case TPart::States:
      // A state without keys ends the states; what follows it counts for
      // nothing, which this reader does not follow.
      if (doc_.StateCount() > 0 && keysInPart_ == 0) return GiveUp();
      break;
    case TPart::GaveUp:
      return;
  }
  const auto next = static_cast<std::size_t>(doc_.StateCount()) + 1;
  if (!IsSameIniName(name, StateName(static_cast<int>(next))) ||
      TableCells(next, columns_) > kMaxTableCells) {
    return GiveUp();
  }
  doc_.AddState();
  keysInPart_ = 0;
}

void TDfaStreamReader::StartStates() {
  columns_ = doc_.Alphabet().size() + 1;
  if (TableCells(0, columns_) > kMaxTableCells) return GiveUp();
  const std::size_t mostStates = kMaxTableCells / (columns_ + 1) - 1;
  doc_.ReserveStates(static_cast<int>(
      std::min(mostStates, expectedSize_ / SmallestStateText(columns_) + 1)));
  part_ = TPart::States;
  alphabetRead_ = true;
}

inline void TDfaStreamReader::TakeValue(std::string_view value) {
  ++keysInPart_;
  if (part_ == TPart::Alphabet) {
    // An empty value adds no entry.
    if (value.empty()) {
      blankAlphabetKeys_.push_back(keysInPart_ - 1);
    } else {
      doc_.AppendAlphabetItem(std::string(value));
    }
  } else if (keysInPart_ <= columns_) {
    // Keys past the state columns are dropped.
    (void)doc_.SetTransition(doc_.StateCount(), static_cast<int>(keysInPart_),
                             value);
  }
}

}  // namespace morvane
