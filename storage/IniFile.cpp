// The parse walks the text once, line by line. Keys and values are kept as
// positions in the text; every key line of the sections that count is
// appended to one vector, section after section, so a section's keys are a
// contiguous run of it and the whole file costs a handful of allocations.
// Section names are indexed by their folded spelling for lookups by name.
#include "storage/IniFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

// Blanks as the reading rules define them, in a table because every byte
// of a file is looked at once or twice.
constexpr std::array<bool, 256> kBlanks = [] {
  std::array<bool, 256> blanks{};
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r', '\x1a'}) {
    blanks[static_cast<unsigned char>(c)] = true;
  }
  return blanks;
}();

bool IsBlank(char c) { return kBlanks[static_cast<unsigned char>(c)]; }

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

// The parse stops only at CR, LF and '='. Lines of a .dfa file are a few
// bytes long: a search per line would mispredict its end on nearly every
// line, so the scanner finds every stop of a 64-byte block at once, as a bit
// mask, and hands them out in order.
class TStopScanner {
 public:
  explicit TStopScanner(std::string_view text) : text_(text) { Load(0); }

  // The next CR, LF or '=' after those already handed out, or the end of
  // the text.
  std::size_t Next() {
    while (mask_ == 0) {
      if (base_ + kBlock >= text_.size()) return text_.size();
      Load(base_ + kBlock);
    }
    const std::size_t stop =
        base_ + static_cast<std::size_t>(std::countr_zero(mask_));
    mask_ &= mask_ - 1;
    return stop;
  }

 private:
  static constexpr std::size_t kBlock = 64;

  static bool IsStop(char c) { return c == '\r' || c == '\n' || c == '='; }

  void Load(std::size_t base) {
    base_ = base;
    const char* block = text_.data() + base;
    const std::size_t size = std::min(kBlock, text_.size() - base);
#if defined(__SSE2__)
    if (size == kBlock) {
      mask_ = FullBlockMask(block);
      return;
    }
#endif
    mask_ = 0;
    for (std::size_t i = 0; i < size; ++i) {
      if (IsStop(block[i])) mask_ |= std::uint64_t{1} << i;
    }
  }

#if defined(__SSE2__)
  static std::uint64_t FullBlockMask(const char* block) {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i equals = _mm_set1_epi8('=');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
      const __m128i stops = _mm_or_si128(
          _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)),
          _mm_cmpeq_epi8(bytes, equals));
      mask |= static_cast<std::uint64_t>(
                  static_cast<unsigned>(_mm_movemask_epi8(stops)))
              << (16 * part);
    }
    return mask;
  }
#endif

  std::string_view text_;
  std::size_t base_ = 0;
  std::uint64_t mask_ = 0;
};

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

  TStopScanner stops(text);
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
    const std::string_view line = Trim(raw);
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

    if (!inCountedSection || equals == std::string_view::npos) continue;
    const std::size_t split = equals - rawBegin;
    const std::string_view key = Trim(raw.substr(0, split));
    if (key.empty()) continue;
    const std::string_view value = StripQuotes(Trim(raw.substr(split + 1)));
    ini.entries_.push_back({Position(text, key), Length(key),
                            Position(text, value), Length(value)});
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
