#include "storage/DfaStreamReader.h"

#include <algorithm>
#include <thread>

#include "storage/DfaFile.h"
#include "storage/IniFile.h"
#include "storage/LineStops.h"
#include "storage/WritersKeyLine.h"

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

bool StartsWithMark(std::string_view piece) {
  const auto first = static_cast<unsigned char>(piece.front());
  return first == 0xEF || first == 0xFE || first == 0xFF;
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where the first line of `text` ends: its first CR or LF, or its size.
std::size_t LineEnd(std::string_view text) {
  return TLineStops<'\r', '\n'>(text).Next();
}

// How a text of `size` bytes is read. A text of a few dozen pieces is cut
// into smaller ones, so that the threads share it. A text of less than a
// few pieces is read before threads would have started. A piece is read in
// about twice the time the caller spends cutting it and appending its
// rows, so a few threads keep up.
TDfaStreamReader::TPace DefaultPace(std::size_t size) {
  constexpr std::size_t kLargestPiece = std::size_t{1} << 20;
  constexpr std::size_t kSmallestPiece = std::size_t{1} << 16;
  constexpr std::size_t kFewestPieces = 16;
  constexpr unsigned kMostWorkers = 4;
  TDfaStreamReader::TPace pace;
  pace.PieceBytes =
      std::clamp(size / kFewestPieces, kSmallestPiece, kLargestPiece);
  const unsigned cores = std::thread::hardware_concurrency();
  if (size >= 4 * kSmallestPiece && cores > 1) {
    pace.Workers = std::min(cores - 1, kMostWorkers);
  }
  return pace;
}

}  // namespace

TDfaStreamReader::TDfaStreamReader(std::size_t expectedSize)
    : TDfaStreamReader(expectedSize, DefaultPace(expectedSize)) {}

TDfaStreamReader::TDfaStreamReader(std::size_t expectedSize, TPace pace)
    : expectedSize_(expectedSize), pace_(pace) {
  pace_.PieceBytes = std::max<std::size_t>(pace_.PieceBytes, 1);
}

TDfaStreamReader::~TDfaStreamReader() = default;

bool TDfaStreamReader::Feed(std::string_view piece) {
  if (part_ == TPart::GaveUp || piece.empty()) return part_ != TPart::GaveUp;
  // A byte-order mark changes every byte after it; the general reader
  // decodes such a text first.
  if (firstPiece_ && StartsWithMark(piece)) GiveUp();
  firstPiece_ = false;
  textSize_ += piece.size();
  if (textSize_ > kMaxIniText) GiveUp();
  if (part_ == TPart::GaveUp) return false;

  if (part_ != TPart::States) piece = ReadAlphabet(piece);
  if (part_ == TPart::States) AddStatesText(piece);
  return part_ != TPart::GaveUp;
}

std::optional<TDfaDocument> TDfaStreamReader::Finish() {
  if (part_ != TPart::States && !unfinishedLine_.empty()) {
    if (ReadAlphabetLine(unfinishedLine_)) AddStatesText(unfinishedLine_);
    unfinishedLine_.clear();
  }
  // An alphabet without states.
  if (part_ == TPart::Alphabet && keysInPart_ > 0) StartStates();
  if (part_ == TPart::States && !statesText_.empty()) {
    HandOut(statesText_.size());
  }
  TakeAll();
  if (part_ != TPart::States) return std::nullopt;
  return std::move(doc_);
}

std::string_view TDfaStreamReader::ReadAlphabet(std::string_view piece) {
  // CR and LF each end a line: CR LF ends one and then an empty line,
  // which carries nothing, so a pair split between pieces needs no care.
  if (!unfinishedLine_.empty()) {
    const std::size_t end = LineEnd(piece);
    if (end == piece.size()) {
      unfinishedLine_.append(piece);
      return {};
    }
    unfinishedLine_.append(piece.substr(0, end));
    const bool head = ReadAlphabetLine(unfinishedLine_);
    if (head) AddStatesText(unfinishedLine_);
    unfinishedLine_.clear();
    if (head) return piece.substr(end);
    if (part_ == TPart::GaveUp) return {};
    piece.remove_prefix(end + 1);
  }
  TLineStops<'\r', '\n'> ends(piece);
  std::size_t begin = 0;
  for (std::size_t end = ends.Next(); end < piece.size(); end = ends.Next()) {
    if (end > begin && ReadAlphabetLine(piece.substr(begin, end - begin))) {
      return piece.substr(begin);
    }
    begin = end + 1;
    if (part_ == TPart::GaveUp) return {};
  }
  unfinishedLine_.assign(piece.substr(begin));
  return {};
}

bool TDfaStreamReader::ReadAlphabetLine(std::string_view line) {
  std::string_view value;
  const bool isValue =
      part_ == TPart::Alphabet && ReadWritersKeyLine(line, keysInPart_, value);
  if (!isValue) {
    const TIniLine read = ReadIniLine(line);
    if (read.Kind == TIniLine::TKind::Section) {
      if (part_ == TPart::BeforeAlphabet) {
        if (IsSameIniName(read.Name, kAlphabetSection)) {
          part_ = TPart::Alphabet;
        } else {
          GiveUp();
        }
        return false;
      }
      // An Alphabet section without keys holds no automaton.
      if (keysInPart_ == 0) {
        GiveUp();
        return false;
      }
      StartStates();
      return part_ == TPart::States;
    }
    // A key line before the first section carries nothing.
    if (read.Kind != TIniLine::TKind::Key || part_ != TPart::Alphabet) {
      return false;
    }
    if (!IsWritersKey(read.Key, keysInPart_)) {
      GiveUp();
      return false;
    }
    value = read.Value;
  }
  // An empty value adds no entry.
  if (value.empty()) {
    blankAlphabetKeys_.push_back(keysInPart_);
  } else {
    doc_.AppendAlphabetItem(std::string(value));
  }
  ++keysInPart_;
  return false;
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

void TDfaStreamReader::AddStatesText(std::string_view text) {
  // Taken a piece's length at a time, so a whole text given at once is
  // still cut into pieces.
  while (!text.empty() && part_ == TPart::States) {
    const std::size_t room = statesText_.size() < pace_.PieceBytes
                                 ? pace_.PieceBytes - statesText_.size()
                                 : pace_.PieceBytes;
    const std::size_t taken = std::min(room, text.size());
    statesText_.append(text.substr(0, taken));
    text.remove_prefix(taken);
    if (statesText_.size() < pace_.PieceBytes) continue;
    if (const std::size_t cut = FindCut(); cut != 0) HandOut(cut);
  }
}

bool TDfaStreamReader::IsCut(std::size_t at) const {
  const std::string_view text = statesText_;
  if (at == 0 || at >= text.size() || text[at] != '[' ||
      !IsLineEnd(text[at - 1])) {
    return false;
  }
  const std::string_view line = text.substr(at);
  const std::size_t end = LineEnd(line);
  return end < line.size() &&
         ReadIniLine(line.substr(0, end)).Kind == TIniLine::TKind::Section;
}

std::size_t TDfaStreamReader::FindCut() {
  const std::string_view text = statesText_;
  // The last head line, whole in the text. Each byte is searched once,
  // however long a line grows over many pieces: only the bytes added since
  // the last search, and the line that was unfinished then.
  const std::string_view added = text.substr(searchedFrom_);
  for (std::size_t end = added.size(); end > 0;) {
    const std::size_t at = added.rfind('[', end - 1);
    if (at == std::string_view::npos) break;
    if (IsCut(searchedFrom_ + at)) return searchedFrom_ + at;
    end = at;
  }
  // The line unfinished at the last search, once its end has come.
  if (LineEnd(added) < added.size() && IsCut(unfinishedFrom_)) {
    return unfinishedFrom_;
  }
  for (std::size_t at = text.size(); at > searchedFrom_; --at) {
    if (IsLineEnd(text[at - 1])) {
      unfinishedFrom_ = at;
      break;
    }
  }
  searchedFrom_ = text.size();
  return 0;
}

void TDfaStreamReader::HandOut(std::size_t length) {
  while (inFlight_.size() > pace_.Workers) TakeOldest();
  if (part_ != TPart::States) return;
  std::unique_ptr<TStatesPiece> piece;
  if (spare_.empty()) {
    piece = std::make_unique<TStatesPiece>();
  } else {
    piece = std::move(spare_.back());
    spare_.pop_back();
  }
  // The piece takes the gathered text's room, which then holds the rest.
  piece->Text.swap(statesText_);
  statesText_.assign(piece->Text, length);
  piece->Text.resize(length);
  searchedFrom_ = 0;
  unfinishedFrom_ = 0;

  if (!pool_) pool_ = std::make_unique<TWorkerPool>(pace_.Workers);
  TStatesPiece& read = *piece;
  std::future<void> done = pool_->Submit(TWorkerPool::TTask(
      [&read, columns = columns_, known = doc_.Texts().Snapshot()] {
        ReadStateSections(read.Text, columns, known, read.Sections);
      }));
  inFlight_.push_back({std::move(piece), std::move(done)});
}

void TDfaStreamReader::TakeOldest() {
  TInFlight oldest = std::move(inFlight_.front());
  inFlight_.pop_front();
  oldest.Done.get();  // running out of memory on a thread comes back here
  if (part_ == TPart::States) TakeSections(oldest.Piece->Sections);
  spare_.push_back(std::move(oldest.Piece));
}

void TDfaStreamReader::TakeAll() {
  while (!inFlight_.empty()) TakeOldest();
}

void TDfaStreamReader::TakeSections(const TStateSections& sections) {
  // The piece must go on from the last state read; the state sections
  // end with the first state without keys, which this reader leaves to
  // the general one.
  const std::size_t states = sections.CellCounts.size();
  if (!sections.InLayout || sections.FirstState != doc_.StateCount() + 1 ||
      TableCells(static_cast<std::size_t>(doc_.StateCount()) + states,
                 columns_) > kMaxTableCells) {
    return GiveUp();
  }
  const std::span<const TCellTextId> cells = sections.Cells;
  std::size_t at = 0;
  for (const std::uint32_t count : sections.CellCounts) {
    doc_.AppendState(cells.subspan(at, count));
    at += count;
  }
  for (const TStateSections::TNewText& text : sections.NewTexts) {
    (void)doc_.SetTransition(sections.FirstState + static_cast<int>(text.State),
                             static_cast<int>(text.Column), text.Text);
  }
}

}  // namespace morvane
