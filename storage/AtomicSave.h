// Replacing a file so that a failure never costs the earlier one.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "storage/WriteResult.h"

namespace morvane {

// Makes `bytes` the content of the file at `path`. A symbolic link is
// followed and the file it points to is replaced.
//
// The bytes go to a new file in the target's folder, which is flushed to
// disk and then renamed over the target in one step, so the file at `path`
// is at every moment either the earlier one or the complete new one. Every
// step works from a descriptor of the folder and the file's own name, and
// the new file never needs a longer name than a short one of its own, so
// any path the system accepts for the target can be saved, also one just
// under the system's limit on paths. On Linux the new file is created
// without a name and named only once it is complete, just before the
// rename; elsewhere it is called ".morvane-PID-N.tmp" from the start.
// Either way a save killed half-way leaves at most such a file, and the
// next save into that folder removes those whose writing process is gone.
//
// What a replaced file keeps: its permissions, and its owner and group
// where the system lets this process set them (always for root); on Linux
// also its access list and its "user." extended attributes (AccessList.h
// says what happens where the list cannot be copied). Other attributes
// (security labels, the "trusted." ones) and the file's inode number are
// not kept. A replaced file is a new file under the old name: another hard
// link to the earlier file keeps the earlier content, as it does with any
// editor that saves by replacing.
//
// Refused, with the earlier file as it was: a target that is not a regular
// file, and one that this user may not write (the system's own rule: root
// may write a read-only file, as the system lets root do).
//
// When the folder refuses a new file but the target may be written, the
// target is written in place (on POSIX systems; elsewhere that is
// refused), which keeps its inode, and so its other hard links see the new
// content. Its earlier bytes are first kept as a copy in the recovery
// folder (InPlaceCopy.h), written and flushed to disk; then room for the
// new bytes is reserved where the file system can do that, and a refused
// reservation (a full disk, a quota, a size limit) refuses the save before
// the file is touched. The new bytes are written, flushed, read back and
// compared. On any failure the earlier bytes are put back and the reason
// says so ("...; the earlier file was put back"), or, if even that fails,
// names the copy that holds them. The copy is removed once the file holds
// whole bytes again; a save killed part-way leaves it, to be offered back.
// No copy, no save: a target that cannot be read, or with no recovery
// folder, is not written in place.
//
// A failure gives the path and the system's reason, for example "No space
// left on device" or "File too large" (past the file-size limit: a program
// that saves should ignore SIGXFSZ, which would otherwise end it).
[[nodiscard]] TWriteResult SaveAtomically(const std::filesystem::path& path,
                                          std::string_view bytes);

// The content of a save made piece by piece, for content too large to
// hold: given `write`, which takes the next piece and is false once a
// piece could not be written, it writes all the pieces, and is false when
// it gave up (its own failure is then told by errno, or reads as an
// input/output error). A save that turns to another way part-way asks for
// the content again, so it must give the same bytes each time.
using TSaveContent =
    std::function<bool(const std::function<bool(std::string_view)>& write)>;

// SaveAtomically for content made piece by piece, with the same steps and
// guarantees. Only writing the target in place holds the whole content in
// memory, since it compares it with what was written.
[[nodiscard]] TWriteResult SaveAtomically(const std::filesystem::path& path,
                                          const TSaveContent& content);

namespace detail {

// How the new file begins: Unnamed where the system has it, which is what
// SaveAtomically uses, or Named, what other systems get, kept selectable so
// that its tests run everywhere.
enum class TNewFile { Unnamed, Named };

[[nodiscard]] TWriteResult SaveAtomically(const std::filesystem::path& path,
                                          std::string_view bytes,
                                          TNewFile newFile);
[[nodiscard]] TWriteResult SaveAtomically(const std::filesystem::path& path,
                                          const TSaveContent& content,
                                          TNewFile newFile);

}  // namespace detail
}  // namespace morvane
