// Reading and writing automata as .dfa files.
//
// A .dfa file is initialization-file text: an "Alphabet" section whose keys
// "0" to n-1 hold the entries' names, then one section "State r" per state
// whose keys "1" to n+1 hold the texts of that state's cells (the last key is
// the "EOS" cell). Headers are not stored; the document derives them.
#pragma once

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

// The document held by the text of a .dfa file, or nothing when its
// "Alphabet" section lists no key.
[[nodiscard]] std::optional<TDfaDocument> ParseDfa(std::string_view text);

// The file's text for `doc`: CRLF line ends, "key=value" lines.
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
