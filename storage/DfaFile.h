// Reading and writing automata as .dfa files.
//
// A .dfa file is initialization-file text: an "Alphabet" section whose keys
// "0" to n-1 hold the entries' names, then one section "State r" per state
// whose keys "1" to n+1 hold the texts of that state's cells (the last key is
// the "EOS" cell). Headers are not stored; the document derives them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DfaDocument.h"

namespace morvane {

// A save that could not be completed. what() is the text the user sees:
// "Unable to write to " followed by the path.
class TWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest state table, headers included, that a file may bring in:
// eight times the biggest automaton the benchmarks read, and far beyond what
// a window can show. Without a bound, a hostile file of a few megabytes
// could ask for a table of billions of empty cells.
inline constexpr std::size_t kMaxTableCells = std::size_t{1} << 24;

// The document held by the text of a .dfa file, or nothing when its
// "Alphabet" section lists no key, its table would exceed kMaxTableCells,
// or the text is too big to be read (4 GiB or more, or more than memory
// holds). Any bytes are read by the rules of IniFile.h; the text is parsed
// once, in time linear in its size.
[[nodiscard]] std::optional<TDfaDocument> ParseDfa(std::string_view text);

// The file's text for `doc`: CRLF line ends, "key=value" lines, "[Alphabet]"
// with keys "0" to n-1, then "[State r]" with keys "1" to n+1 for each
// state. A text with blanks at either end or in enclosing quotes is written
// in double quotes so that it reads back unchanged; a text holding a line
// break cannot be stored whole (the editor produces none).
[[nodiscard]] std::string FormatDfa(const TDfaDocument& doc);

// Reads the file at `path`. A missing, unreadable or non-regular file holds
// no automaton.
[[nodiscard]] std::optional<TDfaDocument> ReadDfaFile(
    const std::filesystem::path& path);

// Replaces the file at `path` with `doc` (which should have at least one
// alphabet entry). The earlier file stays as it was unless the whole new one
// was written; throws TWriteError otherwise.
void WriteDfaFile(const TDfaDocument& doc, const std::filesystem::path& path);

}  // namespace morvane
