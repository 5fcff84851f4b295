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
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/DfaDocument.h"

namespace morvane {

class TDfaStreamReader {
 public:
  // `expectedSize` is how long the text is thought to be (0 when unknown),
  // so the table can be allocated once.
  explicit TDfaStreamReader(std::size_t expectedSize = 0);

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

  void ReadLine(std::string_view line);
  // A line the writer would not write: read by the general rules.
  void ReadOtherLine(std::string_view line);
  void ReadSectionHead(std::string_view name);
  // The value of the key expected next.
  void TakeValue(std::string_view value);
  // The key line of the key expected next, when it is written as the
  // writer writes it ("12=State 3"): true with the value, without the
  // general rules' trimming, which would change nothing.
  bool ReadPlainKeyLine(std::string_view line, std::string_view& value) const;
  void StartStates();
  // The key expected next: the Alphabet's keys count from 0, a state's
  // from 1.
  [[nodiscard]] std::size_t ExpectedKey() const {
    return part_ == TPart::Alphabet ? keysInPart_ : keysInPart_ + 1;
  }
  void GiveUp() { part_ = TPart::GaveUp; }

  TPart part_ = TPart::BeforeAlphabet;
  std::size_t expectedSize_;
  std::size_t textSize_ = 0;
  bool firstPiece_ = true;
  std::string unfinishedLine_;  // the end of a piece that ended mid-line

  TDfaDocument doc_;
  std::size_t columns_ = 0;     // the state columns: entries and "EOS"
  std::size_t keysInPart_ = 0;  // key lines read in the current section
  bool alphabetRead_ = false;
  std::vector<std::size_t> blankAlphabetKeys_;
};

}  // namespace morvane
