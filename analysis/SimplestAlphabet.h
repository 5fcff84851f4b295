// The fewest alphabet entries that give a byte automaton's language, so a
// table of 26 single-letter columns with equal cells becomes "Lowercase".
#pragma once

#include <string>
#include <vector>

#include "ByteAutomaton.h"
#include "DfaDocument.h"

namespace morvane {

// `automaton` as a document over the fewest entries: its states and
// numbers kept, cells "State k" or "Error" (for 0), "EOS" cells "Accept"
// or "Error". Any partition of the 256 bytes into classes will do; classes
// whose cells are equal in every state count as one.
//
// The entries are nodes of the template tree, each column holding the
// cells of the bytes it takes. Since a run takes the first entry that
// covers a byte, an entry listed after one of its ancestors would take no
// byte; so the entries are listed with every entry before its ancestors
// (the tree's display order, each node after the nodes inside it), and a
// byte is taken by the innermost entry that covers it. Bytes that every
// state stops on may be left without an entry. Which nodes to take, and
// with which cells, is then a small computation over the tree (one pass
// from the leaves up, for each possible column of the parent), and its
// answer is the exact minimum. Among alphabets of the fewest entries the
// one whose entries cover the fewest bytes in all is taken ("Uppercase"
// and "Lowercase" rather than "Uppercase" before "Letter"); when that
// still ties, an entry is left out rather than taken, and a taken entry
// gets the cells of the class with the least byte.
//
// Bytes 0-32, 58-64 and 91-96 have no node of their own and belong only to
// "ASCII Character". When such bytes need columns that differ from one
// another, no alphabet of template nodes keeps the language; then the
// fewest of these bytes get an entry named by their one-character text
// (which the matching rule lets cover that byte alone), listed before
// "ASCII Character". A .dfa file cannot hold a name that is a line break,
// so LF and CR share the column of "ASCII Character" whenever they can,
// however many entries that costs (an automaton read from a file always
// lets them); only when that is impossible do they get entries, as few as
// any other byte would. An automaton without states gives a document
// without states or entries.
[[nodiscard]] TDfaDocument DocumentOf(const TByteAutomaton& automaton);

// Alphabet entries for a byte automaton, and for each the class whose cells
// its column holds, or -1 for a column of "Error" cells.
struct TAlphabetChoice {
  std::vector<std::string> Entries;
  std::vector<int> ClassOf;
};

// The entries DocumentOf chooses, by the rules above.
[[nodiscard]] TAlphabetChoice SimplestAlphabet(const TByteAutomaton& automaton);

// `automaton` as a document over the entries of `alphabet`, in their order,
// each column holding the cells of its class: its states and numbers kept,
// cells "State k" or "Error" (for 0), "EOS" cells "Accept" or "Error".
[[nodiscard]] TDfaDocument DocumentOf(const TByteAutomaton& automaton,
                                      const TAlphabetChoice& alphabet);

}  // namespace morvane
