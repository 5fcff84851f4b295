// morvane-run's exit statuses, one meaning each for every command.
#pragma once

namespace morvane {

// Every run accepted, every case passed, every file equivalent, nothing
// found by --check, N strings listed by --accepted.
inline constexpr int kExitSuccess = 0;
// A run rejected, a case failed, a file differed or could not be graded,
// a finding, fewer accepted strings than asked for.
inline constexpr int kExitFailure = 1;
// A usage error, a file or automaton that cannot be used, or output that
// cannot be written.
inline constexpr int kExitTrouble = 2;

}  // namespace morvane
