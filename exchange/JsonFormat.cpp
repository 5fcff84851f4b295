/*
 * Converts automata to and from the JSON dict form. Reading first checks that the five required
 * members exist and have the right kinds, then numbers the states, and only then resolves the
 * initial state, the final states and the transition targets by name. The first problem ends the
 * reading with a message and no automaton. Writing builds the text directly, naming states by
 * index, and takes the arcs in one sweep that relies on their order.
 */
#include "exchange/JsonFormat.h"

#include <cstdio>
#include <map>
#include <set>

#include "exchange/JsonReader.h"
#include "exchange/SymbolText.h"

namespace morvane {
namespace {

using TKind = TJsonValue::TKind;

std::string At(const TJsonValue& value) {
  return "line " + std::to_string(value.Line) + ": ";
}

// An empty array passes, so an automaton without final states or without symbols is accepted.
bool IsStringList(const TJsonValue& value) {
  if (value.Kind != TKind::Array) return false;
  for (const TJsonValue& item : value.Items) {
    if (item.Kind != TKind::String) return false;
  }
  return true;
}

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // As a plain char, a byte from 128 up may be negative and would count as a control below; as
    // unsigned it is copied unchanged, which keeps UTF-8 sequences whole.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 32 || b == 127) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", b);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

TJsonRead ReadJsonAutomaton(std::string_view text) {
  const TJsonParse json = ParseJson(text);
  if (!json.Value) return {std::nullopt, json.Error};
  const TJsonValue& root = *json.Value;
  if (root.Kind != TKind::Object) {
    return {std::nullopt, At(root) + "the file holds no object"};
  }
  // This check is what allows the results of Member to be dereferenced below without testing for
  // null.
  for (const char* key : {"states", "input_symbols", "transitions",
                          "initial_state", "final_states"}) {
    if (root.Member(key) == nullptr) {
      return {std::nullopt,
              At(root) + "the object has no \"" + std::string(key) + "\""};
    }
  }
  const TJsonValue& states = *root.Member("states");
  const TJsonValue& symbols = *root.Member("input_symbols");
  const TJsonValue& transitions = *root.Member("transitions");
  const TJsonValue& initial = *root.Member("initial_state");
  const TJsonValue& finals = *root.Member("final_states");
  for (const auto& [value, key] :
       {std::pair{&states, "states"}, std::pair{&symbols, "input_symbols"},
        std::pair{&finals, "final_states"}}) {
    if (!IsStringList(*value)) {
      return {std::nullopt, At(*value) + "\"" + std::string(key) +
                                "\" is not a list of strings"};
    }
  }

  TImportedAutomaton automaton;
  std::map<std::string, std::size_t> byName;
  for (const TJsonValue& name : states.Items) {
    // The size before the push_back is the index of the new state. A name already present is left
    // alone and reported by the false in `second`.
    if (!byName.emplace(name.Text, automaton.States.size()).second) {
      return {std::nullopt,
              At(name) + "the state '" + name.Text + "' is listed twice"};
    }
    automaton.States.push_back({name.Text, false});
  }
  // Resolves one state name, for the initial state, the final states and the targets alike. On
  // failure it fills `error` and leaves `index` as it was.
  const auto state = [&byName](const TJsonValue& name, std::size_t& index,
                               std::string& error) {
    if (name.Kind != TKind::String) {
      error = At(name) + "a state's name is not a string";
      return false;
    }
    const auto found = byName.find(name.Text);
    if (found == byName.end()) {
      error = At(name) + "'" + name.Text + "' is not among the \"states\"";
      return false;
    }
    index = found->second;
    return true;
  };
  std::string error;
  std::size_t index = 0;
  if (!state(initial, index, error)) return {std::nullopt, error};
  automaton.Initial = index;
  for (const TJsonValue& name : finals.Items) {
    if (!state(name, index, error)) return {std::nullopt, error};
    // A name listed twice among the final states just sets the flag again.
    automaton.States[index].Final = true;
  }
  // Serves only to check the symbols of the transitions below; the set itself is not handed on
  // with the automaton.
  std::set<std::string> alphabet;
  for (const TJsonValue& symbol : symbols.Items) alphabet.insert(symbol.Text);

  if (transitions.Kind != TKind::Object) {
    return {std::nullopt, At(transitions) + "\"transitions\" is not an object"};
  }
  for (const auto& [fromName, row] : transitions.Members) {
    const auto from = byName.find(fromName);
    if (from == byName.end()) {
      return {std::nullopt, At(row) + "the transitions of '" + fromName +
                                "', which is not among the \"states\""};
    }
    if (row.Kind != TKind::Object) {
      return {std::nullopt, At(row) + "the transitions of '" + fromName +
                                "' are not an object"};
    }
    for (const auto& [symbol, targets] : row.Members) {
      // The empty symbol stands for λ and so need not be listed among the input symbols.
      if (!symbol.empty() && alphabet.count(symbol) == 0) {
        return {std::nullopt, At(targets) + "a transition of state '" +
                                  fromName + "' reads '" + symbol +
                                  "', which is not among the "
                                  "\"input_symbols\""};
      }
      // Decided for each entry, not once for the file: an array is the NFA form, a single value
      // the DFA form, and λ is accepted only with an array. An empty array adds no arc.
      const bool list = targets.Kind == TKind::Array;
      if (!list && symbol.empty()) {
        return {std::nullopt, At(targets) + "a DFA's transition of state '" +
                                  fromName + "' reads nothing"};
      }
      // Wraps a single target in a vector so that one loop serves both forms. For an array it
      // stays empty, and the loop runs over `targets.Items` itself without copying it.
      const std::vector<TJsonValue> one =
          list ? std::vector<TJsonValue>{} : std::vector{targets};
      for (const TJsonValue& target : list ? targets.Items : one) {
        if (!state(target, index, error)) return {std::nullopt, error};
        // The line is that of the target, so in a list spread over several lines each arc keeps
        // its own.
        automaton.Arcs.push_back({from->second, index, symbol, target.Line});
      }
    }
  }
  return {std::move(automaton), ""};
}

std::string WriteJsonAutomaton(const TExportedAutomaton& automaton) {
  const auto name = [](std::size_t s) {
    return "\"q" + std::to_string(s) + "\"";
  };
  std::string text = "{\n  \"states\": [";
  for (std::size_t s = 0; s < automaton.Final.size(); ++s) {
    text += (s == 0 ? "" : ", ") + name(s);
  }
  text += "],\n  \"input_symbols\": [";
  bool first = true;
  for (const unsigned char byte : BytesRead(automaton)) {
    // Byte 233 becomes the two UTF-8 bytes of its character in ByteText, and Quoted copies them as
    // they are.
    text += (first ? "" : ", ") + Quoted(ByteText(byte));
    first = false;
  }
  text += "],\n  \"transitions\": {";
  // Runs on across the states instead of starting again for each, so the arcs must be ordered by
  // From: with From values 0, 0, 2, state 0 takes two arcs, state 1 gets an empty object and state
  // 2 takes the last. An arc out of order would stop the sweep there. Each state must also have at
  // most one arc per byte, or its object would repeat a key, which ParseJson refuses.
  std::size_t arc = 0;
  for (std::size_t s = 0; s < automaton.Final.size(); ++s) {
    text += (s == 0 ? "\n    " : ",\n    ") + name(s) + ": {";
    first = true;
    for (; arc < automaton.Arcs.size() && automaton.Arcs[arc].From == s;
         ++arc) {
      text += (first ? "" : ", ") + Quoted(ByteText(automaton.Arcs[arc].Byte)) +
              ": " + name(automaton.Arcs[arc].To);
      first = false;
    }
    text += "}";
  }
  // Without states the loop wrote nothing and the brace closes on the line that opened it;
  // otherwise it goes on a line of its own.
  text += automaton.Final.empty() ? "},\n" : "\n  },\n";
  text += "  \"initial_state\": " + name(0) + ",\n  \"final_states\": [";
  first = true;
  for (std::size_t s = 0; s < automaton.Final.size(); ++s) {
    if (!automaton.Final[s]) continue;
    text += (first ? "" : ", ") + name(s);
    first = false;
  }
  // The rows above hold just the arcs that exist and are not filled up for the remaining symbols,
  // so the table may be partial.
  text += "],\n  \"allow_partial\": true\n}\n";
  return text;
}

}  // namespace morvane
