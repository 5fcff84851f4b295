// The keys of a .dfa file's Alphabet section that name nothing.
//
// The reader (DfaFile.h) looks up the keys "0" to m-1, m being the number
// of key lines the section lists, and makes no entry for a key whose value
// is blank or that is missing. A hand-made file loses such a key without a
// word, and every column after it takes a state key before its own: the
// document no longer shows where. This finds them in the file's text.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "storage/ReadResult.h"

namespace morvane {

// The numbers k, 0 to m-1 in order, of the Alphabet keys that name nothing
// in the text of a .dfa file, read by the rules the reader follows (a
// byte-order mark included); none for a text without an Alphabet section.
// Refused as "too large" when the keys do not fit in memory.
[[nodiscard]] TReadResult<std::vector<std::size_t>> FindBlankAlphabetKeys(
    std::string_view text);

// FindBlankAlphabetKeys over the bytes of the file at `path`, or a refusal
// of ReadFileBytes (FileBytes.h).
[[nodiscard]] TReadResult<std::vector<std::size_t>> ReadBlankAlphabetKeys(
    const std::filesystem::path& path);

}  // namespace morvane
