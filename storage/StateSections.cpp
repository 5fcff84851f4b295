#include "storage/StateSections.h"

#include "core/DfaDocument.h"
#include "storage/IniFile.h"
#include "storage/LineStops.h"
#include "storage/WritersKeyLine.h"

namespace morvane {
namespace {

// The number k of a section named "State k" as StateName writes it (in
// any letter case), or 0.
int StateNumber(std::string_view name) {
  constexpr std::size_t kMostDigits = 9;  // within an int
  const std::size_t prefix = kStatePrefix.size();
  if (name.size() <= prefix || name.size() > prefix + kMostDigits) return 0;
  int k = 0;
  for (char c : name.substr(prefix)) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  return k > 0 && IsSameIniName(name, StateName(k)) ? k : 0;
}

class TSectionsReader {
 public:
  TSectionsReader(std::size_t columns, const TCellTexts::TSnapshot& known,
                  TStateSections& sections)
      : columns_(columns), known_(known), sections_(sections) {
    sections_.InLayout = false;
    sections_.FirstState = 0;
    sections_.CellCounts.clear();
    sections_.Cells.clear();
    sections_.NewTexts.clear();
  }

  // False once the text is found out of the writer's layout.
  bool Read(std::string_view line) {
    std::string_view value;
    if (started_ && ReadWritersKeyLine(line, keys_ + 1, value)) [[likely]] {
      Take(value);
      return true;
    }
    const TIniLine read = ReadIniLine(line);
    switch (read.Kind) {
      case TIniLine::TKind::Section:
        return Head(read.Name);
      case TIniLine::TKind::Key:
        if (!started_ || !IsWritersKey(read.Key, keys_ + 1)) return false;
        Take(read.Value);
        return true;
      case TIniLine::TKind::Nothing:
        return started_;
    }
    return false;
  }

  void Finish() { sections_.InLayout = started_ && keys_ > 0; }

 private:
  bool Head(std::string_view name) {
    const int k = StateNumber(name);
    if (!started_) {
      sections_.FirstState = k;
      started_ = true;
    } else if (keys_ == 0 ||
               k != sections_.FirstState +
                        static_cast<int>(sections_.CellCounts.size())) {
      return false;
    }
    if (k == 0) return false;
    sections_.CellCounts.push_back(0);
    keys_ = 0;
    return true;
  }

  void Take(std::string_view value) {
    ++keys_;
    if (keys_ > columns_) return;  // keys past the state columns are dropped
    TCellTextId id = known_.Find(value);
    if (id == TCellTexts::TSnapshot::kUnknown) {
      sections_.NewTexts.push_back(
          {static_cast<std::uint32_t>(sections_.CellCounts.size() - 1),
           static_cast<std::uint32_t>(keys_), value});
      id = TCellTexts::kEmptyId;
    }
    sections_.Cells.push_back(id);
    ++sections_.CellCounts.back();
  }

  std::size_t columns_;
  const TCellTexts::TSnapshot& known_;
  bool started_ = false;
  std::size_t keys_ = 0;  // key lines read in the current state
  TStateSections& sections_;
};

}  // namespace

void ReadStateSections(std::string_view text, std::size_t columns,
                       const TCellTexts::TSnapshot& known,
                       TStateSections& sections) {
  TSectionsReader reader(columns, known, sections);
  TLineStops<'\r', '\n'> ends(text);
  std::size_t begin = 0;
  for (std::size_t end = ends.Next(); begin < text.size(); end = ends.Next()) {
    // CR LF ends a line and then an empty one, which carries nothing.
    if (end > begin && !reader.Read(text.substr(begin, end - begin))) return;
    begin = end + 1;
  }
  reader.Finish();
}

}  // namespace morvane
