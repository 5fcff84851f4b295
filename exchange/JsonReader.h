// A small strict reader of JSON (RFC 8259), for the automata other tools
// write as JSON: objects keep their members in order and refuse a key
// given twice, numbers are kept as their text, strings are UTF-8 with
// their escapes resolved. Anything else is refused with the line and
// column where reading stopped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct TJsonMember;

struct TJsonValue {
  enum class TKind { Null, Bool, Number, String, Array, Object };
  TKind Kind = TKind::Null;
  bool Bool = false;
  std::string Text;  // a String's characters, a Number's digits as written
  std::vector<TJsonValue> Items;     // an Array's
  std::vector<TJsonMember> Members;  // an Object's, in order
  std::size_t Line = 0;              // where the value starts, from 1

  // The member named `key` of an Object, or none.
  [[nodiscard]] const TJsonValue* Member(std::string_view key) const;
};

struct TJsonMember {
  std::string Key;
  TJsonValue Value;
};

// The deepest nesting of arrays and objects read.
inline constexpr std::size_t kMaxJsonDepth = 256;

struct TJsonParse {
  std::optional<TJsonValue> Value;
  // "line 2, column 14: a ',' or '}' is expected".
  std::string Error;
};

[[nodiscard]] TJsonParse ParseJson(std::string_view text);

}  // namespace morvane
