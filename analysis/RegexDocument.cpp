#include "RegexDocument.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AlphabetTemplate.h"
#include "Minimize.h"
#include "RegexAutomaton.h"
#include "SimplestAlphabet.h"

namespace morvane {
namespace {

// An alphabet entry and the class of bytes whose cells its column holds.
using TEntries = std::vector<std::pair<std::string, std::uint32_t>>;

TDfaDocument DocumentOver(const TByteAutomaton& automaton,
                          const TEntries& entries) {
  TDfaDocument doc;
  for (const auto& entry : entries) doc.AppendAlphabetItem(entry.first);
  doc.AddStates(static_cast<int>(automaton.StateCount()));
  for (std::size_t s = 1; s <= automaton.StateCount(); ++s) {
    const int row = static_cast<int>(s);
    for (std::size_t e = 0; e < entries.size(); ++e) {
      const std::uint32_t next =
          automaton.Next[s * automaton.ClassCount + entries[e].second];
      (void)doc.SetTransition(row, static_cast<int>(e) + 1,
                              next == 0 ? std::string(kError)
                                        : StateName(static_cast<int>(next)));
    }
    (void)doc.SetTransition(row, doc.EosColumn(),
                            automaton.Accepting[s] ? kAccept : kError);
  }
  return doc;
}

bool NamesALineBreak(const TDfaDocument& doc) {
  for (const std::string& name : doc.Alphabet()) {
    if (name == "\n" || name == "\r") return true;
  }
  return false;
}

// The entries of the fallback form: every byte outside `lineBreak` (the
// line break's class) under the smallest template node whose bytes all
// share its class, then "ASCII Character" for the rest.
TEntries LineBreakEntries(const TByteAutomaton& automaton,
                          std::uint32_t lineBreak) {
  TEntries entries;
  // The class all of `name`'s bytes share, if they do.
  const auto uniform = [&](std::string_view name) -> std::optional<std::uint32_t> {
    const std::bitset<256> bytes = SymbolSet(name);
    std::optional<std::uint32_t> shared;
    for (std::size_t b = 0; b < 256; ++b) {
      if (!bytes.test(b)) continue;
      const std::uint32_t c = automaton.ClassOf[b];
      if (shared && *shared != c) return std::nullopt;
      shared = c;
    }
    return shared;
  };
  const auto cover = [&](std::string_view name) {
    const std::bitset<256> bytes = SymbolSet(name);
    if (const auto c = uniform(name)) {
      if (*c != lineBreak) entries.emplace_back(std::string(name), *c);
      return;
    }
    for (std::size_t b = 0; b < 256; ++b) {
      if (bytes.test(b) && automaton.ClassOf[b] != lineBreak) {
        entries.emplace_back(std::string(1, static_cast<char>(b)),
                             automaton.ClassOf[b]);
      }
    }
  };
  const auto letter = uniform(kLetter);
  if (letter) {
    cover(kLetter);
  } else {
    cover(kUppercase);
    cover(kLowercase);
  }
  for (const std::string_view name : {kDigit, kOther, kExtended}) cover(name);
  // The bytes of no class but the root.
  const std::bitset<256> classed = SymbolSet(kLetter) | SymbolSet(kDigit) |
                                   SymbolSet(kOther) | SymbolSet(kExtended);
  for (std::size_t b = 0; b < 256; ++b) {
    if (!classed.test(b) && automaton.ClassOf[b] != lineBreak) {
      entries.emplace_back(std::string(1, static_cast<char>(b)),
                           automaton.ClassOf[b]);
    }
  }
  entries.emplace_back(std::string(kAsciiCharacter), lineBreak);
  return entries;
}

}  // namespace

TRegexDocument RegexDocument(std::string_view expression) {
  const TRegexAutomaton built = BuildRegexAutomaton(expression);
  if (!built.Automaton) return {std::nullopt, built.Error};
  const TByteAutomaton minimal = MinimizeByteAutomaton(*built.Automaton);
  // States are numbered as a minimized file's are, by their columns.
  TDfaDocument doc = DocumentOf(minimal);
  if (doc.Alphabet().empty()) {
    // One class leading nowhere, under the one entry that covers it.
    return {DocumentOver(minimal, {{std::string(kAsciiCharacter), 0}}), {}};
  }
  if (!NamesALineBreak(doc)) return {Renumber(doc), {}};
  const std::uint32_t lineBreak = minimal.ClassOf['\n'];
  if (minimal.ClassOf['\r'] != lineBreak) return {Renumber(doc), {}, false};
  return {Renumber(DocumentOver(minimal, LineBreakEntries(minimal, lineBreak))),
          {}};
}

}  // namespace morvane
