// The key lines of a .dfa text as the writer writes them ("12=State 3"),
// which nearly every line of a large file is: recognised without the
// general rules' search and trimming, which would change nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "storage/IniFile.h"

namespace morvane {

// Keys of more digits name numbers beyond any count of keys (and beyond
// what std::size_t holds without wrapping).
inline constexpr std::size_t kLongestKey = 19;

// Whether `key` is `number` as the writer writes it: decimal digits
// without a sign or a leading zero.
[[nodiscard]] inline bool IsWritersKey(std::string_view key,
                                       std::size_t number) {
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

// True with the value when `line` is the key line of key `number` as the
// writer writes it: the key's digits from the line's first byte (so no
// blank, comment or section head comes before them, and the first '='
// follows them), and a value that the rules would neither trim nor
// unquote. False for every other line, which the general rules then read.
[[nodiscard]] inline bool ReadWritersKeyLine(std::string_view line,
                                             std::size_t number,
                                             std::string_view& value) {
  std::size_t read = 0;
  std::size_t equals = 0;
  for (; equals < line.size() && equals < kLongestKey && line[equals] >= '0' &&
         line[equals] <= '9';
       ++equals) {
    read = read * 10 + static_cast<std::size_t>(line[equals] - '0');
  }
  if (equals == 0 || equals == line.size() || line[equals] != '=' ||
      read != number || (equals > 1 && line[0] == '0')) {
    return false;
  }
  value = line.substr(equals + 1);
  return value.empty() ||
         !(IsIniBlank(value.front()) || IsIniBlank(value.back()) ||
           value.front() == '"' || value.front() == '\'');
}

}  // namespace morvane
