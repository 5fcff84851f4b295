#include "tools/CaseBlocks.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "storage/CasesText.h"
#include "tools/LineBlocks.h"

namespace morvane {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
// The lines and report entries one block may gather before the rest of it
// is left to the calling thread, which adds them as it goes.
constexpr std::size_t kBlockOutputLimit = std::size_t{4} << 20;

// The bytes of `word` that are `byte`, each as its high bit: exact, as no
// sum carries from one byte into the next.
std::uint64_t Matches(std::uint64_t word, unsigned char byte) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7F;
  const std::uint64_t x = word ^ (0x0101010101010101 * byte);
  return ~(((x & kLows) + kLows) | x) & ~kLows;
}

// How many bytes Matches marked: summed into the top byte by the product,
// without the popcount instruction a build for any x86-64 lacks.
std::uint64_t Marked(std::uint64_t marks) {
  return ((marks >> 7) * 0x0101010101010101) >> 56;
}

// The lines `bytes` ends: each LF, and each CR not just before an LF. The
// calling thread counts them for every block, ahead of its worker, to
// number the block's lines; so a word at a time.
std::uint64_t LineEnds(std::string_view bytes) {
  constexpr bool kLittle = std::endian::native == std::endian::little;
  std::uint64_t lfs = 0;
  std::uint64_t crs = 0;
  std::uint64_t crLfs = 0;
  bool crEnded = false;  // the word before ended with a CR
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t lf = Matches(word, '\n');
    const std::uint64_t cr = Matches(word, '\r');
    lfs += Marked(lf);
    if (cr == 0 && !crEnded) continue;
    // The LF of each byte's next byte, where that byte's own mark is.
    const std::uint64_t lfNext = kLittle ? lf >> 8 : lf << 8;
    crs += Marked(cr);
    crLfs += Marked(cr & lfNext);
    const std::uint64_t first = kLittle ? 0x80 : std::uint64_t{0x80} << 56;
    if (crEnded && (lf & first) != 0) ++crLfs;
    crEnded = (cr & (kLittle ? std::uint64_t{0x80} << 56 : 0x80)) != 0;
  }
  for (; at < bytes.size(); ++at) {
    if (bytes[at] == '\n') {
      ++lfs;
      if (crEnded) ++crLfs;
    }
    crEnded = bytes[at] == '\r';
    if (crEnded) ++crs;
  }
  return lfs + crs - crLfs;
}

// The cases of one block and what grading them gave.
class TCaseWork : public TBlockWork {
 public:
  TCaseWork(const std::string& name, const TCompiledAutomaton* automaton,
            TCaseGrades grades)
      : Grades(std::move(grades)), name_(name), automaton_(automaton) {}

  std::size_t Run(std::string_view block) override {
    TCasesParser parser(name_, LinesBefore);
    Grades.Clear();
    Refusal.clear();
    std::size_t done = 0;
    while (done < block.size() && Grades.Size() < kBlockOutputLimit) {
      const TBlockLine line = FirstLine(block.substr(done));
      done += line.Taken;
      if (!parser.AddSplitAtCr(line.Text, true)) {
        Refusal = parser.Error();
        break;
      }
      for (const TCase& c : parser.Cases()) {
        if (automaton_ != nullptr) Grades.Grade(c, *automaton_);
      }
      parser.Cases().clear();
    }
    Lines = parser.Lines();
    return done;
  }

  // The file's lines before the block, and up to the last line the worker
  // finished.
  std::uint64_t LinesBefore = 0;
  std::uint64_t Lines = 0;
  std::string Refusal;  // why a line of the block cannot be a case, or ""
  TCaseGrades Grades;

 private:
  const std::string& name_;
  const TCompiledAutomaton* automaton_;
};

class TCaseBlocks : public TLineBlocksClient {
 public:
  TCaseBlocks(const std::string& name, const TCompiledAutomaton* automaton,
              TCaseTally& tally)
      : name_(name),
        automaton_(automaton),
        tally_(tally),
        here_(name, automaton, tally.NewGrades()) {}

  std::unique_ptr<TBlockWork> NewWork() override {
    return std::make_unique<TCaseWork>(name_, automaton_, tally_.NewGrades());
  }
  void Prepare(TBlockWork& work, std::string_view block) override {
    static_cast<TCaseWork&>(work).LinesBefore = lines_;
    lines_ += LineEnds(block);
  }
  void Take(TBlockWork& work, std::string_view rest) override {
    auto* done = &static_cast<TCaseWork&>(work);
    for (;;) {
      if (Stopped()) return;
      tally_.Add(done->Grades);
      error_ = done->Refusal;
      if (rest.empty() || Stopped()) return;
      // What the worker left is graded here, a share of memory at a time.
      here_.LinesBefore = done->Lines;
      rest.remove_prefix(here_.Run(rest));
      done = &here_;
    }
  }
  void Piece(const TLineReader::TPiece& piece) override {
    if (!longLine_) longLine_.emplace(name_, lines_);
    if (!longLine_->AddSplitAtCr(piece.Bytes, piece.EndsLine)) {
      error_ = longLine_->Error();
      return;
    }
    for (const TCase& c : longLine_->Cases()) {
      if (automaton_ != nullptr) here_.Grades.Grade(c, *automaton_);
    }
    longLine_->Cases().clear();
    tally_.Add(here_.Grades);
    if (piece.EndsLine) {
      lines_ = longLine_->Lines();
      longLine_.reset();
    }
  }
  [[nodiscard]] bool Stopped() const override { return !error_.empty(); }

  [[nodiscard]] const std::string& Error() const { return error_; }

 private:
  const std::string& name_;
  const TCompiledAutomaton* automaton_;
  TCaseTally& tally_;
  std::uint64_t lines_ = 0;               // the lines of the blocks handed out
  TCaseWork here_;                        // the cases graded on this thread
  std::optional<TCasesParser> longLine_;  // of a line longer than a block
  std::string error_;
};

}  // namespace

std::string GradeCaseBlocks(int fd, const std::string& name, unsigned jobs,
                            const TCompiledAutomaton* automaton,
                            TCaseTally& tally) {
  TCaseBlocks blocks(name, automaton, tally);
  const std::string readError = RunLineBlocks(fd, jobs, kBlockSize, blocks);
  if (blocks.Stopped()) return blocks.Error();
  if (!readError.empty()) return name + ": cannot read: " + readError;
  return "";
}

}  // namespace morvane
