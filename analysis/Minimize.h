// The smallest automaton for a language, and the clean-ups on the way
// there: states no run reaches dropped, states renumbered in a fixed order.
//
// Language means the byte strings whose run ends "String ACCEPTED!"; every
// other ending (an "" or "Error" cell, a cell naming no state, a byte no
// entry covers, a rejecting "EOS" cell) is one and the same rejection.
#pragma once

#include "analysis/ByteAutomaton.h"
#include "core/CompiledAutomaton.h"
#include "core/DfaDocument.h"

namespace morvane {

// `automaton` as a byte automaton: its classes are the bytes that follow
// the same column (the bytes no entry covers being one more class, of
// cells 0), by increasing least byte; its states and numbers are the
// automaton's, with every cell that stops a run ("" or "Error", a cell
// naming no state) 0; a state accepts as its "EOS" cell does in a run. An
// automaton without states gives one without states.
[[nodiscard]] TByteAutomaton ByteAutomatonOf(
    const TCompiledAutomaton& automaton);

// The automaton with the fewest states that accepts the language of
// `automaton`: states no run from state 1 reaches and states from which
// nothing is accepted are dropped (cells into them become 0), and states
// that accept the same language from there are merged (Hopcroft's
// refinement over the classes, StatePartition.h). State 1 is the start;
// the others are numbered in the order a breadth-first search from state
// 1 meets them, trying the classes by increasing least byte. Bytes that
// every state treats alike share one class, classes numbered by
// increasing least byte. So the result depends on the language alone: two
// automata that accept the same language give equal results. An empty
// language gives one state, not accepting, of one class leading to 0.
[[nodiscard]] TByteAutomaton MinimizeByteAutomaton(
    const TByteAutomaton& automaton);

// The minimal automaton of `doc`'s language as a document: the minimal
// states of MinimizeByteAutomaton over the fewest alphabet entries that
// keep the language (DocumentOf, SimplestAlphabet.h), numbered as Renumber
// numbers them. Cells read "State k" or "Error", "EOS" cells "Accept" or
// "Error". A document without states is given back as it is: it has no
// language to keep.
[[nodiscard]] TDfaDocument Minimize(const TDfaDocument& doc);

// The same minimal states over `doc`'s own alphabet entries, in their
// order: each column's cells are those of the bytes it takes in a run; a
// column that takes no byte is "Error" throughout. Numbered as Renumber
// numbers them. A document without states is given back as it is.
[[nodiscard]] TDfaDocument MinimizeStates(const TDfaDocument& doc);

// `doc` over the fewest alphabet entries that keep what every state
// accepts (DocumentOf, SimplestAlphabet.h), its states and their numbers
// as they are, unreachable ones included: cells read "State k" or "Error",
// "EOS" cells "Accept" or "Error". When no alphabet of fewer entries than
// `doc`'s own keeps that, `doc` is given back as it is, its own texts and
// all; so is a document without states. The alphabet is never left
// empty, which would make a file hold no automaton: where every state
// stops on every byte, "ASCII Character" stays, its cells "Error".
[[nodiscard]] TDfaDocument SimplifyAlphabet(const TDfaDocument& doc);

// `doc` with its states numbered in breadth-first order: state 1 first,
// then the states a run from state 1 reaches in the order a breadth-first
// search meets them, trying the columns left to right (only those some
// byte takes, as a run does), then the states no run reaches in their
// present order. Cells that name a state are rewritten to its new number
// ("State 02" becomes the new number's "State k"); every other text stays
// as it is, so a cell naming no state still names none. Nothing is merged
// or dropped.
[[nodiscard]] TDfaDocument Renumber(const TDfaDocument& doc);

// `doc` without the states no run from state 1 reaches; the others keep
// their order and are numbered 1 up again, their cells rewritten to match.
// Every other text stays as it is, so a cell naming no state still names
// none.
[[nodiscard]] TDfaDocument RemoveUnreachableStates(const TDfaDocument& doc);

}  // namespace morvane
