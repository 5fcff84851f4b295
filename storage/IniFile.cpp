// The parse walks the text once, line by line. Keys and values are kept as
// positions in the text; every key line of the sections that count is
// appended to one vector, section after section, so a section's keys are a
// contiguous run of it and the whole file costs a handful of allocations.
// Section names are indexed by their folded spelling for lookups by name.
#include "storage/IniFile.h"

#include <charconv>

#include "storage/LineStops.h"

namespace morvane {
namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsIniBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsIniBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view StripQuotes(std::string_view value) {
  if (value.size() >= 2 && IsQuote(value.front()) &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Letter case is folded for ASCII only; names that matter here are ASCII.
std::string Fold(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// The number a key names, when it is written as the writer writes numbers:
// decimal digits, no sign, no leading zero. False for any other key, and for
// numbers too large for std::size_t (no lookup could ask for them).
bool ParseKeyNumber(std::string_view key, std::size_t& number) {
  if (key.empty() || (key.size() > 1 && key.front() == '0')) return false;
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, number);
  return error == std::errc() && ptr == end;
}

// Room for the key lines of a text made of the shortest lines the writer
// writes ("1=Error" and CR LF), so the list of keys of a real file is
// allocated once without a counting pass; a file of still shorter lines only
// makes it grow.
constexpr std::size_t kShortKeyLine = 9;

// Where `part` of `text` begins and how long it is; both fit in 32 bits
// because Parse reads only texts that do.
std::uint32_t Position(std::string_view text, std::string_view part) {
  return static_cast<std::uint32_t>(part.data() - text.data());
}
std::uint32_t Length(std::string_view part) {
  return static_cast<std::uint32_t>(part.size());
}

}  // namespace

TIniLine ReadIniLine(std::string_view raw, std::size_t equals) {
  TIniLine read;
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == ';') return read;
  if (line.front() == '[') {
    const std::size_t close = line.rfind(']');
    if (close == std::string_view::npos) return read;
    read.Kind = TIniLine::TKind::Section;
    read.Name = Trim(line.substr(1, close - 1));
    return read;
  }
  if (equals == std::string_view::npos) return read;
  const std::string_view key = Trim(raw.substr(0, equals));
  if (key.empty()) return read;
  read.Kind = TIniLine::TKind::Key;
  read.Key = key;
  read.Value = StripQuotes(Trim(raw.substr(equals + 1)));
  return read;
}

TIniLine ReadIniLine(std::string_view raw) {
  return ReadIniLine(raw, raw.find('='));
}

bool IsSameIniName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && Fold(a) == Fold(b);
}

std::string_view TIniSection::Key(std::size_t i) const {
  return {text_ + entries_[i].KeyBegin, entries_[i].KeyLength};
}

std::string_view TIniSection::Value(std::size_t i) const {
  return {text_ + entries_[i].ValueBegin, entries_[i].ValueLength};
}

std::vector<std::string_view> TIniSection::NumberedValues(
    std::size_t first, std::size_t count) const {
  // A slot still holding a view without data has not been found yet: every
  // value found, even an empty one, points into the text.
  std::vector<std::string_view> values(count);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t number = 0;
    if (ParseKeyNumber(Key(i), number) && number >= first &&
        number - first < count && values[number - first].data() == nullptr) {
      values[number - first] = Value(i);
    }
  }
  return values;
}

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile ini;
  if (text.size() > kMaxIniText) return ini;
  // Offsets into entries_ while it grows; turned into spans at the end.
  std::vector<std::size_t> firstEntry;
  bool inCountedSection = false;

  ini.entries_.reserve(text.size() / kShortKeyLine);

  TLineStops<'\r', '\n', '='> stops(text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    // The line runs from pos to end; equals is the first '=' in it, if any.
    std::size_t end = stops.Next();
    std::size_t equals = std::string_view::npos;
    while (end < text.size() && text[end] == '=') {
      if (equals == std::string_view::npos) equals = end;
      end = stops.Next();
    }
    const std::string_view raw = text.substr(pos, end - pos);
    const std::size_t rawBegin = pos;
    // CR LF ends one line; its LF is passed at once rather than read as the
    // empty line it would otherwise end, which is nothing.
    pos = end + 1;
    if (pos < text.size() && text[end] == '\r' && text[pos] == '\n') {
      stops.Next();
      ++pos;
    }
    const TIniLine line = ReadIniLine(
        raw, equals == std::string_view::npos ? equals : equals - rawBegin);
    if (line.Kind == TIniLine::TKind::Section) {
      inCountedSection =
          ini.byFoldedName_.try_emplace(Fold(line.Name), ini.sections_.size())
              .second;
      if (inCountedSection) {
        TIniSection& section = ini.sections_.emplace_back();
        section.name_ = line.Name;
        firstEntry.push_back(ini.entries_.size());
      }
    } else if (line.Kind == TIniLine::TKind::Key && inCountedSection) {
      ini.entries_.push_back({Position(text, line.Key), Length(line.Key),
                              Position(text, line.Value), Length(line.Value)});
    }
  }

  firstEntry.push_back(ini.entries_.size());
  const std::span<const TIniEntry> all(ini.entries_);
  for (std::size_t i = 0; i < ini.sections_.size(); ++i) {
    ini.sections_[i].text_ = text.data();
    ini.sections_[i].entries_ =
        all.subspan(firstEntry[i], firstEntry[i + 1] - firstEntry[i]);
  }
  return ini;
}

const TIniSection* TIniFile::FindSection(std::string_view name) const {
  auto found = byFoldedName_.find(Fold(Trim(name)));
  return found == byFoldedName_.end() ? nullptr : &sections_[found->second];
}

void TIniWriter::Section(std::string_view name) {
  text_ += '[';
  text_ += name;
  text_ += "]\r\n";
}

void TIniWriter::Key(std::string_view key, std::string_view value) {
  const bool quoted = !value.empty() &&
                      (IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
                       StripQuotes(value).size() != value.size());
  text_ += key;
  text_ += '=';
  if (quoted) text_ += '"';
  text_ += value;
  if (quoted) text_ += '"';
  text_ += "\r\n";
}

}  // namespace morvane
