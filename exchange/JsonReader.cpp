// A recursive descent over values, bounded in depth. A string's "\u"
// escapes are joined into UTF-8, surrogate pairs included; a lone
// surrogate is refused, as it stands for no character.
#include "exchange/JsonReader.h"

#include <cstdint>
#include <set>

#include "exchange/SymbolText.h"

namespace morvane {

// A linear search. Objects read by ParseJson hold a key once, so the first match is the only one;
// for a value of another kind Members is empty and the result is null.
const TJsonValue* TJsonValue::Member(std::string_view key) const {
  for (const auto& [name, value] : Members) {
    if (name == key) return &value;
  }
  return nullptr;
}

namespace {

using TKind = TJsonValue::TKind;

// Reads one text with a single cursor, `at_`. Each reading method starts with the cursor on its
// first character and leaves it just past the last. On failure it returns false with `error_` set,
// and the callers pass the false straight up, so nothing is read after an error.
class TJsonReader {
 public:
  explicit TJsonReader(std::string_view text) : text_(text) {}

  TJsonParse Read() {
    // Steps over a UTF-8 byte order mark. For a text shorter than three bytes substr returns what
    // there is, and the comparison fails.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    TJsonValue value;
    if (!Value(value, 0)) return {std::nullopt, error_};
    SkipSpace();
    if (!AtEnd()) {
      Fail("text after the value");
      return {std::nullopt, error_};
    }
    return {std::move(value), ""};
  }

 private:
  [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
  [[nodiscard]] char Peek() const { return text_[at_]; }

  // Records the position of the cursor, so callers leave `at_` on the offending character first.
  // The first message is kept. Line and column are counted afresh from the start of the text, the
  // column in bytes, which costs a scan only when reading fails. The result is false in each case,
  // which allows "return Fail(...)".
  bool Fail(std::string_view why) {
    if (!error_.empty()) return false;
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    error_ = "line " + std::to_string(line) + ", column " +
             std::to_string(column) + ": " + std::string(why);
    return false;
  }

  void SkipSpace() {
    while (!AtEnd()) {
      const char c = Peek();
      // The one place that advances `line_`. That is enough, because a line feed can only be
      // passed between tokens: inside a string it is refused as a control character.
      if (c == '\n') ++line_;
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++at_;
    }
  }

  bool Literal(std::string_view word) {
    // Only the word itself is compared. In "truex" the "true" is accepted and the "x" is left for
    // the caller, which finds no separator or end there and refuses it.
    if (text_.substr(at_, word.size()) != word)
      return Fail("a value is expected");
    at_ += word.size();
    return true;
  }

  // Dispatches on the first character. `depth` is the number of arrays and objects already open
  // around this value.
  bool Value(TJsonValue& value, std::size_t depth) {
    SkipSpace();
    // Set after the space is skipped, so it is the line of the value and not of the separator
    // before it.
    value.Line = line_;
    if (AtEnd()) return Fail("the file ends where a value is expected");
    const char c = Peek();
    if (c == '{' || c == '[') {
      // Bounds the recursion and with it the stack. The outermost value has depth 0, so 256 nested
      // containers are read and the 257th is refused.
      if (depth >= kMaxJsonDepth) {
        return Fail("values nested more than " + std::to_string(kMaxJsonDepth) +
                    " deep");
      }
      return c == '{' ? Object(value, depth + 1) : Array(value, depth + 1);
    }
    if (c == '"') {
      value.Kind = TKind::String;
      return String(value.Text);
    }
    if (c == 't' || c == 'f') {
      value.Kind = TKind::Bool;
      value.Bool = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    // Kind is not set, as a fresh value is already Null.
    if (c == 'n') return Literal("null");
    // Whatever starts no other value ends up here, and Number refuses it if it is neither '-' nor
    // a digit.
    value.Kind = TKind::Number;
    return Number(value.Text);
  }

  bool Digits() {
    const std::size_t start = at_;
    while (!AtEnd() && Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > start || Fail("a digit is expected");
  }

  bool Number(std::string& out) {
    const std::size_t start = at_;
    if (Peek() == '-') ++at_;
    if (AtEnd() || Peek() < '0' || Peek() > '9')
      return Fail("a value is expected");
    // A leading zero stands alone: of "012" only the "0" is taken, and the "1" then fails in the
    // caller as a wrong separator.
    if (Peek() == '0') {
      ++at_;
    } else if (!Digits()) {
      return false;
    }
    if (!AtEnd() && Peek() == '.') {
      // A point or an exponent must be followed by at least one digit, so "1." and "1e+" are
      // refused.
      ++at_;
      if (!Digits()) return false;
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++at_;
      if (!Digits()) return false;
    }
    // Kept as written, so no range or precision is lost here.
    out.assign(text_.substr(start, at_ - start));
    return true;
  }

  // Reads four digits, most significant first: "00e9" gives 0xE9. On a wrong digit the cursor
  // stays on it for the error position.
  bool Hex4(std::uint32_t& unit) {
    unit = 0;
    for (int i = 0; i < 4; ++i, ++at_) {
      if (AtEnd()) return Fail("the file ends inside a \\u escape");
      const char c = Peek();
      std::uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("a \\u escape needs four hexadecimal digits");
      }
      unit = unit * 16 + digit;
    }
    return true;
  }

  // Entered with the cursor just past the backslash; appends the one character the escape stands
  // for.
  bool Escape(std::string& out) {
    if (AtEnd()) return Fail("the file ends inside a string");
    const char c = Peek();
    ++at_;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        out += c;
        return true;
      case 'b':
        out += '\b';
        return true;
      case 'f':
        out += '\f';
        return true;
      case 'n':
        out += '\n';
        return true;
      case 'r':
        out += '\r';
        return true;
      case 't':
        out += '\t';
        return true;
      case 'u':
        break;
      default:
        // Steps back onto the unknown letter, so that the error names its column.
        --at_;
        return Fail("an unknown escape");
    }
    std::uint32_t unit = 0;
    if (!Hex4(unit)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return Fail("a lone surrogate");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      std::uint32_t low = 0;
      // At the end of the text substr yields an empty view, so a high surrogate cut off there is
      // refused as well.
      if (text_.substr(at_, 2) != "\\u") return Fail("a lone surrogate");
      at_ += 2;
      if (!Hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("a lone surrogate");
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, unit);
    return true;
  }

  // Appends to `out`, so callers pass an empty string. Runs without escapes are copied byte by
  // byte.
  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (AtEnd()) return Fail("the file ends inside a string");
      const char c = Peek();
      if (c == '"') {
        ++at_;
        return true;
      }
      if (static_cast<unsigned char>(c) < 32) {
        return Fail("a control character inside a string");
      }
      // The backslash has to be passed before Escape looks at the character after it; an escaped
      // quote is thus used up there and does not end the string.
      ++at_;
      if (c == '\\') {
        if (!Escape(out)) return false;
      } else {
        out += c;
      }
    }
  }

  bool Array(TJsonValue& value, std::size_t depth) {
    value.Kind = TKind::Array;
    ++at_;
    SkipSpace();
    // The empty array is settled before the loop, so a ']' after a comma meets Value and is
    // refused: "[1,]" is an error.
    if (!AtEnd() && Peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      TJsonValue item;
      if (!Value(item, depth)) return false;
      value.Items.push_back(std::move(item));
      SkipSpace();
      if (AtEnd()) return Fail("the file ends inside an array");
      if (Peek() == ']') {
        ++at_;
        return true;
      }
      if (Peek() != ',') return Fail("a ',' or ']' is expected");
      ++at_;
    }
  }

  // Works as Array does, with a key and ':' before each value; a '}' after a comma fails the test
  // for a quote. Members are appended in the order of the text.
  bool Object(TJsonValue& value, std::size_t depth) {
    value.Kind = TKind::Object;
    std::set<std::string> keys;
    ++at_;
    SkipSpace();
    if (!AtEnd() && Peek() == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      SkipSpace();
      if (AtEnd() || Peek() != '"') return Fail("a key in quotes is expected");
      std::string key;
      if (!String(key)) return false;
      // Tested before the value is read, so the error position is just after the repeated key.
      if (keys.count(key) != 0) {
        return Fail("the key \"" + key + "\" is given twice");
      }
      SkipSpace();
      if (AtEnd() || Peek() != ':') return Fail("a ':' is expected");
      ++at_;
      TJsonValue member;
      if (!Value(member, depth)) return false;
      // Has to copy the key before the next statement moves it away.
      keys.insert(key);
      value.Members.push_back({std::move(key), std::move(member)});
      SkipSpace();
      if (AtEnd()) return Fail("the file ends inside an object");
      if (Peek() == '}') {
        ++at_;
        return true;
      }
      if (Peek() != ',') return Fail("a ',' or '}' is expected");
      ++at_;
    }
  }

  // A view, not a copy: the text must stay alive while reading. The values produced own their
  // strings and do not depend on it afterwards.
  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::string error_;
};

}  // namespace

TJsonParse ParseJson(std::string_view text) { return TJsonReader(text).Read(); }

}  // namespace morvane
