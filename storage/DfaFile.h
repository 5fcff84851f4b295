// Reading and writing automata as .dfa files.
//
// A .dfa file is initialization-file text: an "Alphabet" section whose keys
// "0" to n-1 hold the entries' names, then one section "State r" per state
// whose keys "1" to n+1 hold the texts of that state's cells (the last key is
// the "EOS" cell). Headers are not stored; the document derives them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/DfaDocument.h"
#include "storage/ReadResult.h"
#include "storage/WriteResult.h"

namespace morvane {

// The largest state table, headers included, that a file may bring in:
// eight times the biggest automaton the benchmarks read, and far beyond what
// a window can show. Without a bound, a hostile file of a few megabytes
// could ask for a table of billions of empty cells.
inline constexpr std::size_t kMaxTableCells = std::size_t{1} << 24;

// The ways reading a .dfa file can come to nothing: those of any read, and
// a file without an automaton. Callers tell them apart: the window says
// nothing about a file picked in its dialog that holds no automaton, but
// shows the other two.
enum class TDfaReadFailure {
  CannotRead,   // as TReadFailure::CannotRead
  TooLarge,     // as TReadFailure::TooLarge
  NoAutomaton,  // its Alphabet section lists no key
};

// A document read from a file, or the reason there is none.
using TDfaReadResult = TReadResult<TDfaDocument, TDfaReadFailure>;

// The refusal text of a file whose "Alphabet" section lists no key.
inline constexpr std::string_view kNoAutomaton =
    "holds no automaton (no key in its Alphabet section)";

// The document held by the text of a .dfa file. Refused as "no automaton"
// (kNoAutomaton) when its "Alphabet" section lists no key, and as "too
// large" when its table would exceed kMaxTableCells ("the automaton is too
// large to open (more than 16,777,216 cells)"), the text is 4 GiB or more,
// or it does not fit in memory. A text that starts with a byte-order mark
// is decoded first (ByteOrderMark.h); any other bytes are read as they
// stand, by the rules of IniFile.h. A text laid out as the writer lays it
// out is read in one pass as it streams by (DfaStreamReader.h), any other
// by ParseDfaWhole; both take time linear in the text's size.
[[nodiscard]] TDfaReadResult ParseDfa(std::string_view text);

// ParseDfa without the streaming reader: the whole text parsed into its
// sections and keys, which are then looked up by name. It gives the same
// result as ParseDfa for every text; the tests and the fuzz target hold the
// two readers to that.
[[nodiscard]] TDfaReadResult ParseDfaWhole(std::string_view text);

// The file's text for `doc`: CRLF line ends, "key=value" lines, "[Alphabet]"
// with keys "0" to n-1, then "[State r]" with keys "1" to n+1 for each
// state. A text with blanks at either end or in enclosing quotes is written
// in double quotes so that it reads back unchanged; a text holding a line
// break cannot be stored whole (the editor produces none).
[[nodiscard]] std::string FormatDfa(const TDfaDocument& doc);

// Reads the file at `path`: ParseDfa over its bytes, or a refusal of
// ReadFileBytes (FileBytes.h) for a file that cannot be read, is larger
// than a text that can be opened (4 GiB, refused before it is read) or does
// not fit in memory. The bytes stream through the streaming reader a piece
// at a time; only a file it gives up on is read again whole.
[[nodiscard]] TDfaReadResult ReadDfaFile(const std::filesystem::path& path);

// Replaces the file at `path` with `doc` (which should have at least one
// alphabet entry) through SaveAtomically (AtomicSave.h), which says what it
// refuses, what becomes of the earlier file and what the refusal says.
[[nodiscard]] TWriteResult WriteDfaFile(const TDfaDocument& doc,
                                        const std::filesystem::path& path);

}  // namespace morvane
