// The minimal automaton is the quotient of the automaton by its blocks of
// equivalent states (StatePartition.h): each block becomes one state, and
// the block of the stopped state 0, which holds every state from which
// nothing is accepted, becomes 0 again. The breadth-first numbering then
// reaches exactly the blocks a run reaches, so unreachable states drop out
// of themselves.
#include "analysis/Minimize.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/AlikeClasses.h"
#include "analysis/ByteClasses.h"
#include "analysis/SimplestAlphabet.h"
#include "analysis/StatePartition.h"
#include "analysis/TransitionGraph.h"
#include "core/AlphabetTemplate.h"

namespace morvane {
namespace {

TByteAutomaton EmptyLanguage() {
  TByteAutomaton empty;
  empty.Next.assign(2, 0);
  empty.Accepting.assign(2, false);
  return empty;
}

// The classes of `automaton` that hold a byte, by increasing least byte.
std::vector<std::uint32_t> ClassesByLeastByte(const TByteAutomaton& automaton) {
  std::vector<bool> seen(automaton.ClassCount, false);
  std::vector<std::uint32_t> order;
  for (const std::uint32_t c : automaton.ClassOf) {
    if (!seen[c]) {
      seen[c] = true;
      order.push_back(c);
    }
  }
  return order;
}

// `automaton` with classes whose cells are equal in every state merged,
// classes numbered by increasing least byte.
TByteAutomaton MergeAlikeClasses(const TByteAutomaton& automaton) {
  const TAlikeClasses alike = AlikeClasses(automaton);
  const std::size_t k = automaton.ClassCount;
  const std::size_t groups = alike.FirstClass.size();
  const std::size_t rows = automaton.StateCount() + 1;
  TByteAutomaton result;
  result.ClassCount = static_cast<std::uint32_t>(groups);
  for (std::size_t b = 0; b < 256; ++b) {
    result.ClassOf[b] = alike.GroupOf[automaton.ClassOf[b]];
  }
  result.Next.resize(rows * groups);
  for (std::size_t s = 0; s < rows; ++s) {
    for (std::size_t g = 0; g < groups; ++g) {
      result.Next[s * groups + g] = automaton.Next[s * k + alike.FirstClass[g]];
    }
  }
  result.Accepting = automaton.Accepting;
  return result;
}

// `automaton` with its states numbered as Renumber numbers the document of
// its columns: breadth-first from state 1, trying the columns left to
// right, column e holding the cells of class classOfColumn[e] (-1 for one
// of 0s); states no run reaches come last, in their order.
TByteAutomaton InColumnOrder(const TByteAutomaton& automaton,
                             const std::vector<int>& classOfColumn) {
  const std::size_t k = automaton.ClassCount;
  const std::size_t rows = automaton.StateCount() + 1;
  std::vector<std::uint32_t> oldOf{0, 1};
  std::vector<std::uint32_t> newOf(rows, 0);
  newOf[1] = 1;
  for (std::size_t i = 1; i < oldOf.size(); ++i) {
    for (const int c : classOfColumn) {
      if (c < 0) continue;
      const std::uint32_t t =
          automaton.Next[oldOf[i] * k + static_cast<std::size_t>(c)];
      if (t == 0 || newOf[t] != 0) continue;
      newOf[t] = static_cast<std::uint32_t>(oldOf.size());
      oldOf.push_back(t);
    }
  }
  for (std::uint32_t s = 1; s < rows; ++s) {
    if (newOf[s] != 0) continue;
    newOf[s] = static_cast<std::uint32_t>(oldOf.size());
    oldOf.push_back(s);
  }
  TByteAutomaton result;
  result.ClassOf = automaton.ClassOf;
  result.ClassCount = automaton.ClassCount;
  result.Next.assign(rows * k, 0);
  result.Accepting.assign(rows, false);
  for (std::size_t r = 1; r < rows; ++r) {
    for (std::size_t c = 0; c < k; ++c) {
      result.Next[r * k + c] = newOf[automaton.Next[oldOf[r] * k + c]];
    }
    result.Accepting[r] = automaton.Accepting[oldOf[r]];
  }
  return result;
}

// `minimal` over the entries of `alphabet`, numbered as Renumber numbers.
TDfaDocument Written(const TByteAutomaton& minimal,
                     const TAlphabetChoice& alphabet) {
  return DocumentOf(InColumnOrder(minimal, alphabet.ClassOf), alphabet);
}

// A copy of `doc` whose state r is the old state oldOf[r - 1]; a cell that
// leads to a state, as a run reads it, now names newOf[that state], or
// reads "Error" where that is 0. Every other text is kept as it is.
TDfaDocument Rearranged(const TDfaDocument& doc,
                        const TCompiledAutomaton& automaton,
                        const std::vector<int>& oldOf,
                        const std::vector<int>& newOf) {
  TDfaDocument result;
  const int eos = doc.EosColumn();
  for (int c = 1; c < eos; ++c) result.AppendAlphabetItem(doc.Cell(0, c));
  result.AddStates(static_cast<int>(oldOf.size()));
  for (std::size_t r = 0; r < oldOf.size(); ++r) {
    const int row = static_cast<int>(r) + 1;
    const int old = oldOf[r];
    for (int c = 1; c < eos; ++c) {
      const TCellTarget target = automaton.Target(old, c);
      if (target.Action != TCellAction::GoTo) {
        (void)result.SetTransition(row, c, doc.Cell(old, c));
        continue;
      }
      const int next = newOf[static_cast<std::size_t>(target.Number)];
      (void)result.SetTransition(
          row, c, next == 0 ? std::string(kError) : StateName(next));
    }
    (void)result.SetTransition(row, eos, doc.Cell(old, eos));
  }
  return result;
}

// The new number of each old state for `oldOf`.
std::vector<int> Inverse(const std::vector<int>& oldOf, int states) {
  std::vector<int> newOf(static_cast<std::size_t>(states) + 1, 0);
  for (std::size_t r = 0; r < oldOf.size(); ++r) {
    newOf[static_cast<std::size_t>(oldOf[r])] = static_cast<int>(r) + 1;
  }
  return newOf;
}

}  // namespace

TByteAutomaton ByteAutomatonOf(const TCompiledAutomaton& automaton) {
  TByteAutomaton result;
  const int states = automaton.StateCount();
  if (states == 0) return result;
  const std::vector<TByteClass> classes = ByteClasses({&automaton});
  std::vector<std::uint32_t> classOfColumn(
      static_cast<std::size_t>(automaton.ColumnCount()) + 1, 0);
  for (std::size_t c = 0; c < classes.size(); ++c) {
    classOfColumn[static_cast<std::size_t>(classes[c].Columns[0])] =
        static_cast<std::uint32_t>(c);
  }
  for (int b = 0; b < 256; ++b) {
    result.ClassOf[static_cast<std::size_t>(b)] =
        classOfColumn[static_cast<std::size_t>(
            automaton.ColumnOf(static_cast<unsigned char>(b)))];
  }
  const std::size_t k = classes.size();
  result.ClassCount = static_cast<std::uint32_t>(k);
  result.Next.assign((static_cast<std::size_t>(states) + 1) * k, 0);
  result.Accepting.assign(static_cast<std::size_t>(states) + 1, false);
  for (int s = 1; s <= states; ++s) {
    const auto row = static_cast<std::size_t>(s) * k;
    for (std::size_t c = 0; c < k; ++c) {
      result.Next[row + c] = static_cast<std::uint32_t>(
          NextState(automaton, s, classes[c].Columns[0]));
    }
    result.Accepting[static_cast<std::size_t>(s)] = EndAccepts(automaton, s);
  }
  return result;
}

TByteAutomaton MinimizeByteAutomaton(const TByteAutomaton& automaton) {
  if (automaton.StateCount() == 0) return EmptyLanguage();
  const std::vector<std::uint32_t> blocks = EquivalentStateBlocks(automaton);
  const std::uint32_t dead = blocks[0];
  if (blocks[1] == dead) return EmptyLanguage();

  const std::size_t k = automaton.ClassCount;
  const std::vector<std::uint32_t> order = ClassesByLeastByte(automaton);
  // numberOf[block]: the block's new state, 0 while unmet (and for dead);
  // standsFor[new state]: one old state of its block.
  std::vector<std::uint32_t> numberOf(blocks.size(), 0);
  std::vector<std::uint32_t> standsFor{0, 1};
  numberOf[blocks[1]] = 1;
  for (std::size_t i = 1; i < standsFor.size(); ++i) {
    const std::size_t s = standsFor[i];
    for (const std::uint32_t c : order) {
      const std::uint32_t t = automaton.Next[s * k + c];
      const std::uint32_t block = blocks[t];
      if (block == dead || numberOf[block] != 0) continue;
      numberOf[block] = static_cast<std::uint32_t>(standsFor.size());
      standsFor.push_back(t);
    }
  }

  TByteAutomaton quotient;
  quotient.ClassOf = automaton.ClassOf;
  quotient.ClassCount = automaton.ClassCount;
  quotient.Next.assign(standsFor.size() * k, 0);
  quotient.Accepting.assign(standsFor.size(), false);
  for (std::size_t i = 1; i < standsFor.size(); ++i) {
    const std::size_t s = standsFor[i];
    for (const std::uint32_t c : order) {
      const std::uint32_t t = automaton.Next[s * k + c];
      quotient.Next[i * k + c] = blocks[t] == dead ? 0 : numberOf[blocks[t]];
    }
    quotient.Accepting[i] = automaton.Accepting[s];
  }
  return MergeAlikeClasses(quotient);
}

TDfaDocument Minimize(const TDfaDocument& doc) {
  if (doc.StateCount() == 0) return doc;
  const TByteAutomaton minimal =
      MinimizeByteAutomaton(ByteAutomatonOf(TCompiledAutomaton(doc)));
  return Written(minimal, SimplestAlphabet(minimal));
}

TDfaDocument MinimizeStates(const TDfaDocument& doc) {
  if (doc.StateCount() == 0) return doc;
  const TCompiledAutomaton automaton(doc);
  const TByteAutomaton minimal =
      MinimizeByteAutomaton(ByteAutomatonOf(automaton));
  const int columns = automaton.ColumnCount();
  // Each column holds the cells of the bytes it takes, or none.
  std::vector<int> classOfColumn(static_cast<std::size_t>(columns) + 1, -1);
  for (int b = 255; b >= 0; --b) {
    const auto byte = static_cast<unsigned char>(b);
    classOfColumn[static_cast<std::size_t>(automaton.ColumnOf(byte))] =
        static_cast<int>(minimal.ClassOf[byte]);
  }
  TAlphabetChoice alphabet;
  for (int c = 1; c <= columns; ++c) {
    alphabet.Entries.push_back(doc.Cell(0, c));
    alphabet.ClassOf.push_back(classOfColumn[static_cast<std::size_t>(c)]);
  }
  return Written(minimal, alphabet);
}

TDfaDocument SimplifyAlphabet(const TDfaDocument& doc) {
  if (doc.StateCount() == 0) return doc;
  const TByteAutomaton automaton = ByteAutomatonOf(TCompiledAutomaton(doc));
  TDfaDocument simplest = DocumentOf(automaton);
  // Where every state stops on every byte no entry is needed, but a file
  // whose alphabet is empty holds no automaton: one entry stays.
  if (simplest.Alphabet().empty()) {
    simplest = DocumentOf(
        automaton, TAlphabetChoice{{std::string(kAsciiCharacter)}, {-1}});
  }
  if (simplest.Alphabet().size() >= doc.Alphabet().size()) return doc;
  return simplest;
}

TDfaDocument Renumber(const TDfaDocument& doc) {
  const int states = doc.StateCount();
  if (states == 0) return doc;
  const TCompiledAutomaton automaton(doc);
  const TTransitionGraph graph(automaton);
  std::vector<int> oldOf{1};
  std::vector<bool> met(static_cast<std::size_t>(states) + 1, false);
  met[1] = true;
  for (std::size_t i = 0; i < oldOf.size(); ++i) {
    for (const int t : graph.Successors(oldOf[i])) {
      if (met[static_cast<std::size_t>(t)]) continue;
      met[static_cast<std::size_t>(t)] = true;
      oldOf.push_back(t);
    }
  }
  for (int s = 1; s <= states; ++s) {
    if (!met[static_cast<std::size_t>(s)]) oldOf.push_back(s);
  }
  return Rearranged(doc, automaton, oldOf, Inverse(oldOf, states));
}

TDfaDocument RemoveUnreachableStates(const TDfaDocument& doc) {
  const int states = doc.StateCount();
  if (states == 0) return doc;
  const TCompiledAutomaton automaton(doc);
  const std::vector<bool> reachable =
      TTransitionGraph(automaton).ReachableFromStart();
  std::vector<int> oldOf;
  for (int s = 1; s <= states; ++s) {
    if (reachable[static_cast<std::size_t>(s)]) oldOf.push_back(s);
  }
  return Rearranged(doc, automaton, oldOf, Inverse(oldOf, states));
}

}  // namespace morvane
