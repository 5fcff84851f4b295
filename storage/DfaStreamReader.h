// Reading a .dfa text in one pass, a piece at a time, when it is laid out
// the way FormatDfa writes it.
//
// The general reader (ParseDfa) keeps the whole text and a list of every
// key line, then looks sections up by name: for the largest table a file
// may bring, 2^24 cells, that is hundreds of megabytes touched twice. Files
// are nearly always laid out as the writer lays them out: the Alphabet
// section first with keys 0, 1, 2, ... in order, then the sections
// State 1, State 2, ... in order, each with keys 1, 2, ... in order. Such a
// text can be read as it streams by, each cell put straight into the
// document, keeping neither the text nor its keys.
//
// Lines are read by the rules of every text (IniFile.h: line ends, blanks,
// comments, quotes, letter case of section names, lines that carry
// nothing). Any other layout makes the reader give up: a section out of
// order, named twice or unknown, a key out of order, a state section
// without keys, a text that starts with a byte-order mark, one without an
// Alphabet key, a table beyond kMaxTableCells, a text of kMaxIniText bytes
// or more. The caller then reads the text with the general reader, which
// gives the same document as this one for every text this one finishes.
//
// The Alphabet section is read line by line. The state sections are
// gathered into pieces of up to a megabyte, each cut before a state's
// head, and the pieces of a text of more than a few are read on a pool of
// threads (StateSections.h), their rows appended to the document in
// order; a fixed number of pieces is in flight, so memory stays bounded.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"
#include "core/WorkerPool.h"
#include "storage/StateSections.h"

namespace morvane {

class TDfaStreamReader {
 public:
  // How the state sections are cut and read.
  struct TPace {
    std::size_t PieceBytes = std::size_t{1} << 20;
    // Threads reading pieces besides the caller's; with none, each piece
    // is read on the caller's as it is cut.
    unsigned Workers = 0;
  };

  // `expectedSize` is how long the text is thought to be (0 when unknown),
  // so the table can be allocated once; a text of several pieces is read
  // on the machine's cores.
  explicit TDfaStreamReader(std::size_t expectedSize = 0);
  TDfaStreamReader(std::size_t expectedSize, TPace pace);
  TDfaStreamReader(const TDfaStreamReader&) = delete;
  TDfaStreamReader& operator=(const TDfaStreamReader&) = delete;
  ~TDfaStreamReader();

  // Reads the next piece of the text; false once the reader has given up,
  // after which further pieces are ignored.
  bool Feed(std::string_view piece);

  // The document the whole text holds, or nothing when the reader gave up.
  [[nodiscard]] std::optional<TDfaDocument> Finish();

  // True once the Alphabet section has been read whole (the first state's
  // head has been met) without giving up: its keys are then known, however
  // the rest of the text reads.
  [[nodiscard]] bool AlphabetRead() const { return alphabetRead_; }
  // The Alphabet keys, in order, whose values were empty (which add no
  // entry); in this layout no key between them is missing.
  [[nodiscard]] const std::vector<std::size_t>& BlankAlphabetKeys() const {
    return blankAlphabetKeys_;
  }

 private:
  enum class TPart { BeforeAlphabet, Alphabet, States, GaveUp };

  // A piece of the state sections and what was read of it.
  struct TStatesPiece {
    std::string Text;
    TStateSections Sections;
  };
  struct TInFlight {
    std::unique_ptr<TStatesPiece> Piece;
    std::future<void> Done;
  };

  // Reads the lines of `piece` up to the first state's head; returns the
  // rest, from that head on, or nothing.
  std::string_view ReadAlphabet(std::string_view piece);
  // True when `line` was the first state's head, which then goes on to
  // the state sections.
  bool ReadAlphabetLine(std::string_view line);
  void StartStates();

  // Gathers the state sections and hands out each piece cut.
  void AddStatesText(std::string_view text);
  // Where the state sections gathered can be cut before a state's head,
  // or 0 when they cannot be yet.
  std::size_t FindCut();
  // Whether the line at `at` is a head, whole in the gathered text, after
  // the first line.
  [[nodiscard]] bool IsCut(std::size_t at) const;
  void HandOut(std::size_t length);
  // Appends the rows of the oldest piece in flight.
  void TakeOldest();
  void TakeAll();
  void TakeSections(const TStateSections& sections);

  void GiveUp() { part_ = TPart::GaveUp; }

  TPart part_ = TPart::BeforeAlphabet;
  std::size_t expectedSize_;
  TPace pace_;
  std::size_t textSize_ = 0;
  bool firstPiece_ = true;
  std::string unfinishedLine_;  // the end of a piece that ended mid-line

  TDfaDocument doc_;
  std::size_t columns_ = 0;     // the state columns: entries and "EOS"
  std::size_t keysInPart_ = 0;  // key lines read in the Alphabet section
  bool alphabetRead_ = false;
  std::vector<std::size_t> blankAlphabetKeys_;

  // The state sections not yet handed out, from a head on; the bytes
  // before searchedFrom_ hold no cut but perhaps the line unfinished then,
  // from unfinishedFrom_ on.
  std::string statesText_;
  std::size_t searchedFrom_ = 0;
  std::size_t unfinishedFrom_ = 0;
  std::deque<TInFlight> inFlight_;
  std::vector<std::unique_ptr<TStatesPiece>> spare_;
  // Last, so its threads are joined before anything they use goes.
  std::unique_ptr<TWorkerPool> pool_;
};

}  // namespace morvane
