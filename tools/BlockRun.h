// Runs the lines of a regular file on every core, answering in order.
#pragma once

#include <string>

#include "core/CompiledAutomaton.h"
#include "tools/LineWriter.h"

namespace morvane {

struct TBlockRunResult {
  bool AllAccepted = true;  // every run ended with "String ACCEPTED!"
  std::string ReadError;    // why reading failed part-way; "" when it did not
};

// Runs every line of the regular file open on `fd` (lines as TLineReader
// splits them) through `automaton`, writing to `out` exactly what one
// TRunPrinter would, in the input's order. The file is read in blocks cut
// after their last LF; `jobs` threads run the blocks, a fixed number of
// them in flight, so memory stays bounded however large the file is. A
// line longer than a block, and lines whose answers would not fit a
// block's share of memory (long traces), run on the calling thread as
// they are read, in their turn. On a read error the answers to the lines
// before the failure are written and the line begun is dropped; a failed
// output stops the run.
[[nodiscard]] TBlockRunResult RunFileBlocks(int fd,
                                            const TCompiledAutomaton& automaton,
                                            bool verdictsOnly, unsigned jobs,
                                            TLineWriter& out);

}  // namespace morvane
