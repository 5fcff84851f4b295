// The automaton of a regular expression as a document: what morvane-run
// writes for --from-regex and grades against for --against-regex.
#pragma once

#include <optional>
#include <string_view>

#include "analysis/RegexAutomaton.h"
#include "analysis/RegexSyntax.h"
#include "core/DfaDocument.h"

namespace morvane {

// Why a document cannot be written as .dfa text (see Unwritable below).
inline constexpr std::string_view kRegexNotWritable =
    "the expression's automaton cannot be written as a .dfa file: it tells "
    "a line break (\\n) from a carriage return (\\r), and a .dfa file can "
    "give neither an alphabet entry of its own (write [^\\n\\r] or (.|\\n) "
    "for \".\", which takes \\r but not \\n)";

// A document, or why an expression gives none.
struct TRegexDocument {
  std::optional<TDfaDocument> Document;
  TRegexError Error;
  // Why a .dfa file cannot hold Document, or "" when one can. A line break
  // or a carriage return ends a line of the file, so neither can name an
  // entry; both are then covered by "ASCII Character" alone, and an
  // automaton that treats them differently can only be run, not saved
  // (kRegexNotWritable). A file may bring a table of at most
  // kMaxRegexCells cells, its header row and name and "EOS" columns
  // included, so a document whose table is larger would be written and
  // never opened again (kRegexTooLarge).
  std::string_view Unwritable;
};

// The automaton that accepts exactly the strings `expression` matches
// whole (RegexAutomaton.h), with the fewest states (MinimizeByteAutomaton)
// over the fewest alphabet entries (DocumentOf), numbered as Renumber
// numbers a file's states, so equivalent expressions give equal tables and
// minimizing the document changes nothing. Cells read "State k" or
// "Error", "EOS" cells "Accept" or "Error".
//
// A line break and a carriage return, which no entry of a file can name,
// share "ASCII Character" whenever they can (DocumentOf); when the
// automaton treats them differently, the document names them and is
// Unwritable. When no byte leads anywhere (the expression matches only the
// empty string, or nothing), the alphabet is "ASCII Character" alone,
// every cell "Error": a file whose Alphabet section has no key holds no
// automaton.
//
// Refused as BuildRegexAutomaton refuses. `fileCells` is the largest table
// a file may bring; tests lower it to reach it quickly.
[[nodiscard]] TRegexDocument RegexDocument(
    std::string_view expression, std::size_t fileCells = kMaxRegexCells);

}  // namespace morvane
