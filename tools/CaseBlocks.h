// A regular CASES file graded on every core: its lines parsed and graded in
// blocks on a pool of threads, what each block gives added in the file's
// order.
#pragma once

#include <string>

#include "core/CompiledAutomaton.h"
#include "tools/CaseGrades.h"

namespace morvane {

// Parses the CASES text of the regular file open on `fd` from where it
// stands (a text without a byte-order mark; storage/CasesText.h has its
// rules) on `jobs` threads, and grades `automaton` on each case into
// `tally`; with no automaton, only checks that every line is a case or is
// skipped, adding nothing. The cases are added as ParseCases would give them, but never
// all held. Returns "" or the error that ends the grading: the first line
// that cannot be a case, named as TCasesParser names it with `name`, or
// "NAME: cannot read: REASON" for a read error before it.
[[nodiscard]] std::string GradeCaseBlocks(int fd, const std::string& name,
                                          unsigned jobs,
                                          const TCompiledAutomaton* automaton,
                                          TCaseTally& tally);

}  // namespace morvane
