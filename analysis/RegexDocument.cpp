#include "analysis/RegexDocument.h"

#include <algorithm>
#include <bitset>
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

}  // namespace

TRegexDocument RegexDocument(std::string_view expression,
                             std::size_t fileCells) {
  const TRegexAutomaton built = BuildRegexAutomaton(expression);
  if (!built.Automaton) return {std::nullopt, built.Error, {}};
  const TByteAutomaton minimal = MinimizeByteAutomaton(*built.Automaton);
  // DocumentOf names a line break or a carriage return only when the two
  // cannot share "ASCII Character".
  TEntries entries = EntriesOf(minimal, DocumentOf(minimal));
  if (entries.empty()) {
    // One class leading nowhere, under the one entry that covers it.
    entries.emplace_back(std::string(kAsciiCharacter), 0);
  }
  // States are numbered as a minimized file's are, by their columns.
  TDfaDocument doc = DocumentOver(NumberedByColumns(minimal, entries), entries);
  std::string_view unwritable;
  if (NamesALineBreak(entries)) {
    unwritable = kRegexNotWritable;
  } else if (static_cast<std::size_t>(doc.RowCount()) *
                 static_cast<std::size_t>(doc.ColCount()) >
             fileCells) {
    unwritable = kRegexTooLarge;
  }
  return {std::move(doc), {}, unwritable};
}

}  // namespace morvane
