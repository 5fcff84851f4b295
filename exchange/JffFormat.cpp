/*
 * Converts automata to and from .jff text. Reading lets ParseXml build the element tree, then goes
 * over the states and transitions in two passes: the first gives each state an index and maps its
 * id to it, the second resolves both ends of each transition through that map. Whatever is refused
 * ends the reading with no automaton and a message that names a line. Writing uses no tree: it
 * appends the text piece by piece, with state indices as ids, and XmlText escapes the byte of each
 * arc.
 */
#include "exchange/JffFormat.h"

#include <cmath>
#include <map>

#include "exchange/SymbolText.h"
#include "exchange/XmlReader.h"

namespace morvane {
namespace {

std::string At(const TXmlElement& element) {
  return "line " + std::to_string(element.Line) + ": ";
}

// The text of child `name`, or none.
const std::string* ChildText(const TXmlElement& element,
                             std::string_view name) {
  const TXmlElement* child = element.Child(name);
  return child == nullptr ? nullptr : &child->Text;
}

// An id as the file gives it, space around it dropped.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // Text of nothing but space becomes "", which as a state id is then looked up like another.
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Escapes the XML specials; characters XML cannot hold even as
// references (the controls) are written as references all the same,
// which this reader takes back.
std::string XmlText(unsigned char byte) {
  switch (byte) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    case '"':
      return "&quot;";
    case '\'':
      return "&apos;";
    default:
      break;
  }
  // Tab, line feed and carriage return go this way too: byte 10 becomes "&#10;". Bytes from 128 up
  // pass on to ByteText and come out as two UTF-8 bytes.
  if (byte < 32 || byte == 127) return "&#" + std::to_string(byte) + ";";
  return ByteText(byte);
}

}  // namespace

TJffRead ReadJff(std::string_view text) {
  const TXmlParse xml = ParseXml(text);
  if (!xml.Root) return {std::nullopt, xml.Error};
  const TXmlElement& root = *xml.Root;
  if (root.Name != "structure") {
    return {std::nullopt, At(root) + "the root element is <" + root.Name +
                              ">, not <structure>"};
  }
  const std::string* type = ChildText(root, "type");
  if (type == nullptr) {
    return {std::nullopt, At(root) + "<structure> has no <type>"};
  }
  if (Trimmed(*type) != "fa") {
    // Child cannot return null here, as ChildText has just found the same element.
    return {std::nullopt, At(*root.Child("type")) + "the type is '" +
                              Trimmed(*type) +
                              "', not a finite automaton ('fa')"};
  }
  const TXmlElement* body = root.Child("automaton");
  // The pointer leads into `xml` in both cases, so the parse result has to outlive the two loops.
  if (body == nullptr) body = &root;

  TImportedAutomaton automaton;
  automaton.LabelsAreSequences = true;
  std::map<std::string, std::size_t> byId;
  // States are all registered before the first transition is resolved, so a file may put
  // transitions ahead of the states they name.
  for (const TXmlElement& state : body->Children) {
    if (state.Name != "state") continue;
    const std::string* id = state.Attribute("id");
    if (id == nullptr)
      return {std::nullopt, At(state) + "a <state> without id"};
    // Taken before the push_back below, so it is the position this state will get. For an id
    // already present emplace changes nothing and reports false.
    const std::size_t index = automaton.States.size();
    if (!byId.emplace(*id, index).second) {
      return {std::nullopt, At(state) + "a second state of id '" + *id + "'"};
    }
    const std::string* name = state.Attribute("name");
    automaton.States.push_back(
        {name != nullptr ? *name : *id, state.Child("final") != nullptr});
    if (state.Child("initial") != nullptr) {
      // Only a second initial state is refused. With none at all the reading still succeeds and
      // Initial stays unset, which the caller has to expect.
      if (automaton.Initial) {
        return {std::nullopt, At(state) + "a second initial state '" +
                                  automaton.States.back().Name + "'"};
      }
      automaton.Initial = index;
    }
  }
  for (const TXmlElement& transition : body->Children) {
    if (transition.Name != "transition") continue;
    TImportedAutomaton::TArc arc;
    arc.Line = transition.Line;
    // Both ends go through the same lookup; the first letter, 'f' or 't', tells which field of the
    // arc and which wording to use.
    for (const char* end : {"from", "to"}) {
      const std::string* id = ChildText(transition, end);
      if (id == nullptr) {
        return {std::nullopt,
                At(transition) + "a <transition> without <" + end + ">"};
      }
      // The element's text includes the line breaks and indentation around the id, so it is
      // trimmed before the lookup.
      const auto found = byId.find(Trimmed(*id));
      if (found == byId.end()) {
        return {std::nullopt, At(transition) + "a transition " +
                                  (end[0] == 'f' ? "from" : "to") +
                                  " state id '" + Trimmed(*id) +
                                  "', which no state has"};
      }
      (end[0] == 'f' ? arc.From : arc.To) = found->second;
    }
    // Unlike the ids, the label is not trimmed: a read element holding one space is a transition
    // on the space character.
    if (const std::string* read = ChildText(transition, "read")) {
      arc.Label = *read;
    }
    automaton.Arcs.push_back(std::move(arc));
  }
  return {std::move(automaton), ""};
}

std::string WriteJff(const TExportedAutomaton& automaton,
                     const std::vector<TStatePlace>& places) {
  // 40 points a centimetre, y downwards, away from the edge.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<structure>\n\t<type>fa</type>\n\t<automaton>\n";
  // Both start at 0, so the origin counts as a place as well: if the smallest X is 2, `left` stays
  // 0 and that state is drawn at 100 + 40 * 2 = 180.
  double left = 0;
  double top = 0;
  for (const TStatePlace& place : places) {
    left = std::min(left, place.X);
    top = std::max(top, place.Y);
  }
  for (std::size_t s = 0; s < automaton.Final.size(); ++s) {
    const std::string id = std::to_string(s);
    // A state past the end of `places` gets a default place instead of an access out of range.
    const TStatePlace place = s < places.size() ? places[s] : TStatePlace{};
    text += "\t\t<state id=\"" + id + "\" name=\"q" + id + "\">\n";
    // With left = -2, a state at X = -2 lands on 100 and one at X = 1.5 on 100 + 40 * 3.5 = 240.
    // Rounding to an integer and appending ".0" keeps the decimal point independent of the locale.
    text += "\t\t\t<x>" +
            std::to_string(std::lround(100 + 40 * (place.X - left))) +
            ".0</x>\n";
    // Subtracting from `top` turns the axis over: with top = 3, Y = 3 gives 100 and Y = 0 gives
    // 220, further down.
    text += "\t\t\t<y>" +
            std::to_string(std::lround(100 + 40 * (top - place.Y))) +
            ".0</y>\n";
    if (s == 0) text += "\t\t\t<initial/>\n";
    if (automaton.Final[s]) text += "\t\t\t<final/>\n";
    text += "\t\t</state>\n";
  }
  for (const TExportedAutomaton::TArc& arc : automaton.Arcs) {
    // An arc carries one byte and XmlText returns text for each byte value, so no read element is
    // empty and none reads back as a λ-transition.
    text += "\t\t<transition>\n\t\t\t<from>" + std::to_string(arc.From) +
            "</from>\n\t\t\t<to>" + std::to_string(arc.To) +
            "</to>\n\t\t\t<read>" + XmlText(arc.Byte) +
            "</read>\n\t\t</transition>\n";
  }
  text += "\t</automaton>\n</structure>\n";
  return text;
}

}  // namespace morvane
