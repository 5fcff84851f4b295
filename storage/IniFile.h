// The initialization-file layout: sections of "key=value" lines.
//
// TIniFile parses a whole text once, in linear time, into sections and keys
// that point into that text, and answers every lookup from memory. All the
// reading rules live in IniFile.cpp, in one place:
//   - CR LF, LF, a lone CR and any mix of them end lines; blank lines may
//     stand anywhere. Any other byte, NUL and 128-255 included, is an
//     ordinary byte of its line, and a line of any length is read whole.
//   - Blanks are space, tab, LF, VT, FF, CR and Ctrl-Z (0x1A); they are
//     trimmed around section names, keys and values. 0x85 and 0xA0 are not
//     blanks.
//   - A line whose first non-blank byte is ';' is a comment; '#' is an
//     ordinary byte.
//   - A line whose first non-blank byte is '[' is a section head when it
//     holds a ']': the name runs to the last ']' and is trimmed; text after
//     that ']' is ignored. Without a ']' the line carries nothing.
//   - Any other line holding '=' is a key line: the key is the text before
//     the first '=', the value the text after it, both trimmed. A value of
//     two or more bytes that begins and ends with the same quote ('"' or
//     '\'') loses those two quotes; a lone quote is kept. A key line with
//     an empty key, or before the first section head, carries nothing, and
//     so does every other line.
//   - Section names are compared without regard to letter case (ASCII);
//     when a name appears twice, only the first section counts and the keys
//     of the later one are dropped.
//   - Every key line of a section counts in its number of keys listed, also
//     a key named twice; a lookup finds the first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane {

// The longest text Parse reads: 4 GiB less one byte, the reach of the
// 32-bit positions below.
inline constexpr std::size_t kMaxIniText = UINT32_MAX;
// Why a text longer than kMaxIniText is refused.
inline constexpr std::string_view kIniTextTooLarge = "a text of 4 GiB or more";

// Blanks as the rules above define them, in a table because every byte of
// a file is looked at once or twice.
inline constexpr std::array<bool, 256> kIniBlanks = [] {
  std::array<bool, 256> blanks{};
  for (char c : {' ', '\t', '\n', '\v', '\f', '\r', '\x1a'}) {
    blanks[static_cast<unsigned char>(c)] = true;
  }
  return blanks;
}();

[[nodiscard]] inline bool IsIniBlank(char c) {
  return kIniBlanks[static_cast<unsigned char>(c)];
}

// What one line of a text says by the rules above, the line given without
// its line end.
struct TIniLine {
  enum class TKind {
    Nothing,  // blank, a comment, or a line that carries nothing
    Section,  // a section head: Name
    Key,      // a key line: Key and Value, trimmed and unquoted
  };
  TKind Kind = TKind::Nothing;
  std::string_view Name;
  std::string_view Key;
  std::string_view Value;
};
[[nodiscard]] TIniLine ReadIniLine(std::string_view line);
// The same, told where the line's first '=' is (npos for none), for a
// caller that found it already.
[[nodiscard]] TIniLine ReadIniLine(std::string_view line, std::size_t equals);

// Whether two section names name the same section: the same text in any
// letter case.
[[nodiscard]] bool IsSameIniName(std::string_view a, std::string_view b);

// A key line, as positions in the parsed text: 32 bits each, which halves
// the memory of a file of millions of keys.
struct TIniEntry {
  std::uint32_t KeyBegin;
  std::uint32_t KeyLength;
  std::uint32_t ValueBegin;
  std::uint32_t ValueLength;
};

class TIniSection {
 public:
  [[nodiscard]] std::string_view Name() const { return name_; }

  // The key lines, in file order, duplicates included: key line i has
  // Key(i) and Value(i), 0 <= i < KeyCount().
  [[nodiscard]] std::size_t KeyCount() const { return entries_.size(); }
  [[nodiscard]] std::string_view Key(std::size_t i) const;
  [[nodiscard]] std::string_view Value(std::size_t i) const;

  // The values of the keys named by the decimal numbers first to
  // first + count - 1, "" for a key that is missing. Key names compare as
  // text, so "01" or "+1" is not key 1. One pass over the section, so
  // reading a whole section of numbered keys stays linear.
  [[nodiscard]] std::vector<std::string_view> NumberedValues(
      std::size_t first, std::size_t count) const;

 private:
  friend class TIniFile;
  const char* text_ = nullptr;
  std::string_view name_;
  std::span<const TIniEntry> entries_;
};

class TIniFile {
 public:
  // Sections point into the file's own key list; a copy would point into
  // the original.
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;
  TIniFile(TIniFile&&) = default;
  TIniFile& operator=(TIniFile&&) = default;

  // The sections and keys of `text`, which must outlive the result. A text
  // longer than kMaxIniText holds no section.
  [[nodiscard]] static TIniFile Parse(std::string_view text);

  // The first section called `name` in any letter case, or nullptr.
  [[nodiscard]] const TIniSection* FindSection(std::string_view name) const;

  // The sections that count, in file order.
  [[nodiscard]] const std::vector<TIniSection>& Sections() const {
    return sections_;
  }

 private:
  TIniFile() = default;

  std::vector<TIniEntry> entries_;  // all sections' keys, section by section
  std::vector<TIniSection> sections_;
  std::unordered_map<std::string, std::size_t> byFoldedName_;
};

// Builds initialization-file text: "[name]" and "key=value" lines, each
// ended by CR LF.
class TIniWriter {
 public:
  void Reserve(std::size_t bytes) { text_.reserve(bytes); }
  void Section(std::string_view name);
  // A value that the reading rules would change (blanks at either end, or
  // enclosing quotes) is written inside double quotes, which the reader
  // strips again, so every value without a line break reads back as it was.
  // Texts the editor produces never need them.
  void Key(std::string_view key, std::string_view value);
  [[nodiscard]] std::string Take() && { return std::move(text_); }

 private:
  std::string text_;
};

}  // namespace morvane
