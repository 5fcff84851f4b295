// Replacing a file so that a failure never costs the earlier one.
#pragma once

#include <filesystem>
#include <string_view>

namespace morvane {

// Makes `bytes` the content of the file at `path`. A symbolic link is
// followed and the file it points to is replaced.
//
// The bytes go to a new file in the target's folder, which is flushed to
// disk and then renamed over the target in one step, so the file at `path`
// is at every moment either the earlier one or the complete new one. The
// new file never needs a longer name than a short one of its own, so any
// name the system accepts for the target can be saved. On Linux it is
// created without a name and named only once it is complete, just before
// the rename; elsewhere it is called ".morvane-PID-N.tmp" from the start.
// Either way a save killed half-way leaves at most such a file, and the
// next save into that folder removes those whose writing process is gone.
//
// A replaced file keeps its permissions, and its owner and group where the
// system lets this process set them (always for root).
//
// Refused, with the earlier file as it was: a target that is not a regular
// file, and one that this user may not write (the system's own rule: root
// may write a read-only file, as the system lets root do). When the folder
// refuses a new file but the target may be written, the target is written
// in place: space for the new bytes is reserved first where the system can
// do that, so a full disk refuses the save before the earlier content is
// touched; a later failure can leave it half-written, the one case where
// the earlier file is lost.
//
// Returns false on any failure.
[[nodiscard]] bool SaveAtomically(const std::filesystem::path& path,
                                  std::string_view bytes);

namespace detail {

// How the new file begins: Unnamed where the system has it, which is what
// SaveAtomically uses, or Named, what other systems get, kept selectable so
// that its tests run everywhere.
enum class TNewFile { Unnamed, Named };

[[nodiscard]] bool SaveAtomically(const std::filesystem::path& path,
                                  std::string_view bytes, TNewFile newFile);

}  // namespace detail
}  // namespace morvane
