// The parse walks the text once, line by line. Keys and values are views
// into the text; every key line of the sections that count is appended to
// one vector, section after section, so a section's keys are a contiguous
// run of it and the whole file costs a handful of allocations. Section names
// are indexed by their folded spelling for lookups by name.
#include "IniFile.h"

#include <algorithm>
#include <charconv>

namespace morvane {
namespace {

bool IsBlank(char c) {
  switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '\v':
    case '\f':
    case '\r':
    case '\x1a':
      return true;
    default:
      return false;
  }
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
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

}  // namespace

std::vector<std::string_view> TIniSection::NumberedValues(
    std::size_t first, std::size_t count) const {
  std::vector<std::string_view> values(count);
  std::vector<bool> found(count, false);
  for (const TIniEntry& entry : entries_) {
    std::size_t number = 0;
    if (!ParseKeyNumber(entry.Key, number) || number < first ||
        number - first >= count || found[number - first]) {
      continue;
    }
    found[number - first] = true;
    values[number - first] = entry.Value;
  }
  return values;
}

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile ini;
  // Offsets into entries_ while it grows; turned into spans at the end.
  std::vector<std::size_t> firstEntry;
  bool inCountedSection = false;

  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    const std::string_view line = Trim(text.substr(pos, end - pos));
    pos = end + 1;  // CR LF leaves an empty line behind, which is nothing
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      const std::size_t close = line.rfind(']');
      if (close == std::string_view::npos) continue;
      const std::string_view name = Trim(line.substr(1, close - 1));
      inCountedSection =
          ini.byFoldedName_.try_emplace(Fold(name), ini.sections_.size())
              .second;
      if (inCountedSection) {
        TIniSection& section = ini.sections_.emplace_back();
        section.name_ = name;
        firstEntry.push_back(ini.entries_.size());
      }
      continue;
    }

    const std::size_t equals = line.find('=');
    if (!inCountedSection || equals == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty()) continue;
    ini.entries_.push_back(
        {key, StripQuotes(Trim(line.substr(equals + 1)))});
  }

  firstEntry.push_back(ini.entries_.size());
  const std::span<const TIniEntry> all(ini.entries_);
  for (std::size_t i = 0; i < ini.sections_.size(); ++i) {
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
  const bool quoted =
      !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                         StripQuotes(value).size() != value.size());
  text_ += key;
  text_ += '=';
  if (quoted) text_ += '"';
  text_ += value;
  if (quoted) text_ += '"';
  text_ += "\r\n";
}

}  // namespace morvane
