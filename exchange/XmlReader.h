// A small strict reader of XML, for the documents other tools exchange
// automata in: elements, attributes, text, CDATA sections, comments,
// processing instructions and the XML declaration, with the five named
// entities and character references. A document type declaration is
// refused (its entities could make a small file expand without bound), as
// is anything that is not well-formed: the refusal gives the line and
// column where reading stopped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

struct TXmlElement {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::vector<TXmlElement> Children;
  // The character data directly inside the element, references resolved,
  // pieces around child elements joined.
  std::string Text;
  std::size_t Line = 0;  // of its start tag, from 1

  // The value of attribute `name`, or none.
  [[nodiscard]] const std::string* Attribute(std::string_view name) const;
  // The first child element named `name`, or none.
  [[nodiscard]] const TXmlElement* Child(std::string_view name) const;
};

// The deepest nesting of elements read; deeper documents are refused.
inline constexpr std::size_t kMaxXmlDepth = 256;

struct TXmlParse {
  std::optional<TXmlElement> Root;
  // "line 3, column 7: a start tag <state> is closed by </automaton>".
  std::string Error;
};

[[nodiscard]] TXmlParse ParseXml(std::string_view text);

}  // namespace morvane
