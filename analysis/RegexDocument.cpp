#include "analysis/RegexDocument.h"

#include <algorithm>
#include <bitset>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Minimize.h"
#include "analysis/RegexAutomaton.h"
#include "analysis/SimplestAlphabet.h"
#include "core/AlphabetTemplate.h"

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
      (void)doc.SetTransition(
          row, static_cast<int>(e) + 1,
          next == 0 ? std::string(kError) : StateName(static_cast<int>(next)));
    }
    (void)doc.SetTransition(row, doc.EosColumn(),
                            automaton.Accepting[s] ? kAccept : kError);
  }
  return doc;
}

// The entries of `doc`, DocumentOf's document of `automaton`, each with
// the class of the bytes it takes in a run.
TEntries EntriesOf(const TByteAutomaton& automaton, const TDfaDocument& doc) {
  TEntries entries;
  std::bitset<256> taken;
  for (const std::string& name : doc.Alphabet()) {
    const std::bitset<256> bytes = SymbolSet(name) & ~taken;
    taken |= bytes;
    for (std::size_t b = 0; b < 256; ++b) {
      if (bytes.test(b)) {
        entries.emplace_back(name, automaton.ClassOf[b]);
        break;
      }
    }
  }
  return entries;
}

bool NamesALineBreak(const TEntries& entries) {
  return std::any_of(entries.begin(), entries.end(), [](const auto& entry) {
    return entry.first == "\n" || entry.first == "\r";
  });
}

// `automaton` with its states numbered as Renumber numbers a document's
// over `entries`: breadth-first from state 1, trying the entries' columns
// left to right. Every state of a minimal automaton is reached.
TByteAutomaton NumberedByColumns(const TByteAutomaton& automaton,
                                 const TEntries& entries) {
  const std::size_t n = automaton.StateCount();
  const std::size_t k = automaton.ClassCount;
  std::vector<std::uint32_t> number(n + 1, 0);
  std::vector<std::uint32_t> order = {1};
  number[1] = 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    for (const auto& entry : entries) {
      const std::uint32_t next = automaton.Next[order[i] * k + entry.second];
      if (next != 0 && number[next] == 0) {
        order.push_back(next);
        number[next] = static_cast<std::uint32_t>(order.size());
      }
    }
  }
  for (std::uint32_t s = 1; s <= n; ++s) {
    if (number[s] == 0) {
      order.push_back(s);
      number[s] = static_cast<std::uint32_t>(order.size());
    }
  }
  TByteAutomaton numbered;
  numbered.ClassOf = automaton.ClassOf;
  numbered.ClassCount = automaton.ClassCount;
  numbered.Next.assign((n + 1) * k, 0);
  numbered.Accepting.assign(n + 1, false);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t old = order[i];
    for (std::size_t c = 0; c < k; ++c) {
      numbered.Next[(i + 1) * k + c] = number[automaton.Next[old * k + c]];
    }
    numbered.Accepting[i + 1] = automaton.Accepting[old];
  }
  return numbered;
}

// `entries` (DocumentOf's, which name a line break or a carriage return)
// made fit for a file: those two entries dropped, the
// line break's class given to a last "ASCII Character", and every byte
// that would then take another class's cells given an entry of its
// one-character name in front.
TEntries LineBreakEntries(const TByteAutomaton& automaton, TEntries entries) {
  const std::uint32_t lineBreak = automaton.ClassOf['\n'];
  std::erase_if(entries, [](const auto& entry) {
    return entry.first == "\n" || entry.first == "\r" ||
           entry.first == kAsciiCharacter;
  });
  entries.emplace_back(std::string(kAsciiCharacter), lineBreak);
  // The bytes that would take another class's cells, the first entry that
  // covers a byte deciding.
  std::bitset<256> wrong;
  for (std::size_t b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    for (const auto& [name, c] : entries) {
      if (!SymbolMatches(byte, name)) continue;
      wrong.set(b, c != automaton.ClassOf[b]);
      break;
    }
  }
  // In front, widest first: a class node holding wrong bytes, with the
  // cells of most of its bytes, after an entry for each of its bytes of
  // other cells, where that takes fewer entries than one for each wrong
  // byte; then an entry for each wrong byte left.
  TEntries singles, nodes;
  const auto single = [&](std::size_t b) {
    singles.emplace_back(std::string(1, static_cast<char>(b)),
                         automaton.ClassOf[b]);
  };
  for (const std::string_view name :
       {kLetter, kUppercase, kLowercase, kDigit, kOther, kExtended}) {
    const std::bitset<256> bytes = SymbolSet(name);
    if ((bytes & wrong).none()) continue;
    std::vector<std::size_t> count(automaton.ClassCount, 0);
    for (std::size_t b = 0; b < 256; ++b) {
      if (bytes.test(b)) ++count[automaton.ClassOf[b]];
    }
    const auto most = static_cast<std::uint32_t>(
        std::max_element(count.begin(), count.end()) - count.begin());
    if (1 + bytes.count() - count[most] >= (bytes & wrong).count()) continue;
    for (std::size_t b = 0; b < 256; ++b) {
      if (bytes.test(b) && automaton.ClassOf[b] != most) single(b);
    }
    nodes.emplace_back(std::string(name), most);
    wrong &= ~bytes;
  }
  for (std::size_t b = 0; b < 256; ++b) {
    if (wrong.test(b)) single(b);
  }
  singles.insert(singles.end(), nodes.begin(), nodes.end());
  singles.insert(singles.end(), entries.begin(), entries.end());
  // Without the entries that the ones in front leave no byte to.
  TEntries used;
  std::bitset<256> covered;
  for (auto& entry : singles) {
    const std::bitset<256> bytes = SymbolSet(entry.first);
    if ((bytes & ~covered).none()) continue;
    covered |= bytes;
    used.push_back(std::move(entry));
  }
  return used;
}

}  // namespace

TRegexDocument RegexDocument(std::string_view expression) {
  const TRegexAutomaton built = BuildRegexAutomaton(expression);
  if (!built.Automaton) return {std::nullopt, built.Error};
  const TByteAutomaton minimal = MinimizeByteAutomaton(*built.Automaton);
  TEntries entries = EntriesOf(minimal, DocumentOf(minimal));
  bool writable = true;
  if (entries.empty()) {
    // One class leading nowhere, under the one entry that covers it.
    entries.emplace_back(std::string(kAsciiCharacter), 0);
  } else if (NamesALineBreak(entries)) {
    writable = minimal.ClassOf['\r'] == minimal.ClassOf['\n'];
    if (writable) entries = LineBreakEntries(minimal, std::move(entries));
  }
  // States are numbered as a minimized file's are, by their columns.
  return {
      DocumentOver(NumberedByColumns(minimal, entries), entries), {}, writable};
}

}  // namespace morvane
