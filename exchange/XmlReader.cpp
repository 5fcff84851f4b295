// One pass over the text by a recursive descent over elements, bounded in
// depth. Names are taken as runs of name characters (letters, digits, and
// "_:-." and bytes 128-255, which UTF-8 names are made of); a byte 0-8,
// 11, 12 or 14-31 anywhere is refused, as XML allows none of them.
#include "exchange/XmlReader.h"

#include <cstdint>
#include <set>

#include "exchange/SymbolText.h"

namespace morvane {

// The pointer leads into this element and lasts only as long as it does. Element refuses repeated
// attributes, so there is at most one match.
const std::string* TXmlElement::Attribute(std::string_view name) const {
  for (const auto& [key, value] : Attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

// Only the first child of that name is found; repeated ones have to be reached through Children.
const TXmlElement* TXmlElement::Child(std::string_view name) const {
  for (const TXmlElement& child : Children) {
    if (child.Name == name) return &child;
  }
  return nullptr;
}

namespace {

// Takes an unsigned char because a plain char may be negative, and the test for 128 and above
// would then fail.
bool IsNameByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == ':' || c == '-' ||
         c == '.' || c >= 128;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads one document with the cursor `at_`. Read passes the prolog with Misc, then Element and
// Content call each other down the tree, and Misc runs again for what follows the root. The
// reading methods return false once `error_` is set, and their callers give up at once.
class TXmlReader {
 public:
  explicit TXmlReader(std::string_view text) : text_(text) {}

  TXmlParse Read() {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    // The XML declaration is passed over here like a processing instruction, so an encoding named
    // in it has no effect: the bytes are taken as they stand.
    if (!Misc()) return Failure();
    if (AtEnd() || Peek() != '<') {
      Fail("no root element");
      return Failure();
    }
    TXmlElement root;
    if (!Element(root, 1)) return Failure();
    if (!Misc()) return Failure();
    if (!AtEnd()) {
      Fail("text after the root element");
      return Failure();
    }
    return {std::move(root), ""};
  }

 private:
  [[nodiscard]] bool AtEnd() const { return at_ >= text_.size(); }
  [[nodiscard]] char Peek() const { return text_[at_]; }
  [[nodiscard]] bool LooksAt(std::string_view s) const {
    return text_.substr(at_, s.size()) == s;
  }

  // The line and column of position `at`, from 1.
  [[nodiscard]] std::string Position(std::size_t at) const {
    // Scans from the start of the text and is called only for the first error, so its cost does
    // not matter. The column counts bytes.
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return "line " + std::to_string(line) + ", column " +
           std::to_string(column);
  }
  // The line of position `at`, counted on from the last position asked
  // about: elements are met in order, so the whole count is one pass.
  std::size_t LineOf(std::size_t at) {
    // Never goes back, so positions must be asked for in ascending order; an earlier one would get
    // the line of the latest. Element keeps to this by asking at its '<' before it reads any
    // children.
    for (; counted_ < at; ++counted_) {
      if (text_[counted_] == '\n') ++line_;
    }
    return line_;
  }

  bool Fail(std::string_view why) {
    // Keeps the first message only. The cursor gives the position, so it should still be on the
    // offending place when this is called.
    if (error_.empty()) error_ = Position(at_) + ": " + std::string(why);
    return false;
  }
  TXmlParse Failure() { return {std::nullopt, error_}; }

  bool CheckByte(char c) {
    // Without the cast a byte from 128 up could be negative and be refused as a control character.
    const auto b = static_cast<unsigned char>(c);
    if (b < 32 && c != '\t' && c != '\n' && c != '\r') {
      return Fail("a control character (byte " + std::to_string(b) +
                  ") is not allowed in XML");
    }
    return true;
  }

  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek())) ++at_;
  }

  // Skips to just past `end`, checking the bytes on the way.
  bool SkipPast(std::string_view end, std::string_view what) {
    while (!AtEnd()) {
      if (LooksAt(end)) {
        at_ += end.size();
        return true;
      }
      if (!CheckByte(Peek())) return false;
      ++at_;
    }
    return Fail("the file ends inside " + std::string(what));
  }

  // Comments, processing instructions and white space between elements.
  bool Misc() {
    for (;;) {
      SkipSpace();
      if (LooksAt("<!--")) {
        // Passes the whole opening before the search, so that the dashes of "<!-->" cannot also
        // serve as the end of the comment.
        at_ += 4;
        if (!SkipPast("-->", "a comment")) return false;
      } else if (LooksAt("<?")) {
        at_ += 2;
        if (!SkipPast("?>", "a processing instruction")) return false;
      } else if (LooksAt("<!DOCTYPE")) {
        // Without a document type no file can define entities, so the five predefined names are
        // enough for Reference.
        return Fail("a document type declaration is not read");
      } else {
        return true;
      }
    }
  }

  bool Name(std::string& name) {
    const std::size_t start = at_;
    while (!AtEnd() && IsNameByte(static_cast<unsigned char>(Peek()))) ++at_;
    // The cursor has not moved, so the error points at the character that starts no name.
    if (at_ == start) return Fail("a name is expected");
    name.assign(text_.substr(start, at_ - start));
    return true;
  }

  // A reference after its '&', appended to `out`.
  bool Reference(std::string& out) {
    const std::size_t semicolon = text_.find(';', at_);
    // The longest plain reference, "#x10FFFF", has 8 characters. The bound keeps a stray '&' from
    // being paired with a semicolon far away.
    if (semicolon == std::string_view::npos || semicolon - at_ > 10) {
      return Fail("an '&' that starts no reference");
    }
    const std::string_view name = text_.substr(at_, semicolon - at_);
    if (name == "lt") {
      out += '<';
    } else if (name == "gt") {
      out += '>';
    } else if (name == "amp") {
      out += '&';
    } else if (name == "quot") {
      out += '"';
    } else if (name == "apos") {
      out += '\'';
    } else if (name.size() > 1 && name[0] == '#') {
      // Only a small 'x' marks hexadecimal; in "#X41" the 'X' is taken for a digit and refused.
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t cp = 0;
      if (digits.empty()) return Fail("a character reference without digits");
      for (const char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return Fail("a character reference that is no number");
        cp = cp * (hex ? 16U : 10U) + static_cast<std::uint32_t>(digit);
        // Checked after each digit, so `cp` cannot overflow: it is at most 0x10FFFF before the
        // next multiplication by 16, which fits in 32 bits.
        if (cp > 0x10FFFF) return Fail("a character reference beyond Unicode");
      }
      // The code point does not pass through CheckByte, so "&#1;" is accepted although the raw
      // byte 1 is not. WriteJff relies on this for arcs that read control characters.
      AppendUtf8(out, cp);
    } else {
      return Fail("an unknown entity '&" + std::string(name) + ";'");
    }
    at_ = semicolon + 1;
    return true;
  }

  bool AttributeValue(std::string& value) {
    if (AtEnd() || (Peek() != '"' && Peek() != '\'')) {
      return Fail("an attribute value in quotes is expected");
    }
    // The value ends at the same kind of quote that opened it; the other kind may stand inside.
    const char quote = Peek();
    ++at_;
    while (!AtEnd() && Peek() != quote) {
      const char c = Peek();
      if (c == '<') return Fail("a '<' inside an attribute value");
      if (!CheckByte(c)) return false;
      // Passes the character first, because Reference expects the cursor after the '&'. What it
      // appends is not examined again, so "&lt;" can put a '<' into the value.
      ++at_;
      if (c == '&') {
        if (!Reference(value)) return false;
      } else {
        value += c;
      }
    }
    if (AtEnd()) return Fail("the file ends inside an attribute value");
    ++at_;
    return true;
  }

  // An element, at its '<'.
  bool Element(TXmlElement& element, std::size_t depth) {
    // Bounds the recursion through Content and so the use of the stack. The root is at depth 1.
    if (depth > kMaxXmlDepth) {
      return Fail("elements nested more than " + std::to_string(kMaxXmlDepth) +
                  " deep");
    }
    element.Line = LineOf(at_);
    ++at_;
    if (!Name(element.Name)) return false;
    std::set<std::string> keys;
    for (;;) {
      // Remembered to see whether any space was skipped. In a="1"b="2" none was, and the test
      // below refuses the second attribute. The two ends of the tag are tested before that, as
      // they need no space.
      const std::size_t before = at_;
      SkipSpace();
      if (AtEnd()) return Fail("the file ends inside a start tag");
      if (LooksAt("/>")) {
        at_ += 2;
        // An element closed this way has no content, so Content is not called.
        return true;
      }
      if (Peek() == '>') {
        ++at_;
        break;
      }
      if (at_ == before) return Fail("a space is expected between attributes");
      std::string key;
      std::string value;
      if (!Name(key)) return false;
      SkipSpace();
      if (AtEnd() || Peek() != '=') return Fail("an '=' is expected");
      ++at_;
      SkipSpace();
      if (!AttributeValue(value)) return false;
      // The set takes a copy of the key, which is moved into Attributes only afterwards;
      // attributes keep the order of the text.
      if (!keys.insert(key).second) {
        return Fail("the attribute '" + key + "' is given twice");
      }
      element.Attributes.emplace_back(std::move(key), std::move(value));
    }
    return Content(element, depth);
  }

  // What follows a start tag, up to and with its end tag.
  bool Content(TXmlElement& element, std::size_t depth) {
    // Character data gathers in one Text, whatever stands between its pieces: "a", a comment and
    // "b" give "ab". The indentation between children is collected as well, so readers of ids have
    // to trim.
    for (;;) {
      if (AtEnd()) {
        return Fail("the file ends inside <" + element.Name + ">");
      }
      // The order of these tests matters: the longer openings come before "<!" and the bare '<',
      // which would match them too.
      if (LooksAt("</")) {
        at_ += 2;
        std::string name;
        if (!Name(name)) return false;
        if (name != element.Name) {
          return Fail("<" + element.Name + "> is closed by </" + name + ">");
        }
        SkipSpace();
        if (AtEnd() || Peek() != '>') return Fail("a '>' is expected");
        ++at_;
        return true;
      }
      if (LooksAt("<!--")) {
        at_ += 4;
        if (!SkipPast("-->", "a comment")) return false;
      } else if (LooksAt("<![CDATA[")) {
        at_ += 9;
        const std::size_t start = at_;
        if (!SkipPast("]]>", "a CDATA section")) return false;
        // SkipPast has left the cursor behind the "]]>", so its three characters are taken off.
        // References are not resolved in such a section.
        element.Text.append(text_.substr(start, at_ - 3 - start));
      } else if (LooksAt("<?")) {
        at_ += 2;
        if (!SkipPast("?>", "a processing instruction")) return false;
      } else if (LooksAt("<!")) {
        return Fail("a declaration inside an element");
      } else if (Peek() == '<') {
        // Read into a local and moved in when complete, so a growing Children never relocates an
        // element that is still being read.
        TXmlElement child;
        if (!Element(child, depth + 1)) return false;
        element.Children.push_back(std::move(child));
      } else {
        const char c = Peek();
        if (!CheckByte(c)) return false;
        ++at_;
        if (c == '&') {
          if (!Reference(element.Text)) return false;
        } else {
          element.Text += c;
        }
      }
    }
  }

  // Only viewed, so the text must outlive the reading; the tree holds copies of the names and
  // texts.
  std::string_view text_;
  std::size_t at_ = 0;
  // Lags behind `at_`: it moves only when LineOf is asked, and always together with `line_`.
  std::size_t counted_ = 0;  // LineOf has counted the lines up to here
  std::size_t line_ = 1;
  std::string error_;
};

}  // namespace

// The reader lives for this one call, and the result owns what it holds.
TXmlParse ParseXml(std::string_view text) { return TXmlReader(text).Read(); }

}  // namespace morvane
