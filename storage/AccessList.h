// Carrying a file's access list and user extended attributes over to the
// new file that replaces it (Linux; elsewhere only the permission bits are
// kept).
#pragma once

#include <sys/types.h>

#include <string>

namespace morvane {

// Gives the new file `to` (a descriptor open for writing, owned by this
// process's user or by anyone when it is root) the POSIX access list
// ("system.posix_acl_access") and every "user." extended attribute of the
// earlier file `earlier` (a path the system can reach it by), and returns
// the permission bits to set on it afterwards.
//
// With the access list copied, that is the earlier mode, whose group bits
// are the list's mask. When the earlier file has a list that cannot be
// copied (the new file's file system or this user refuses it), the group
// bits are taken from the list's owning-group entry instead of its mask,
// so that the owning group gains no right it did not have; the named users
// and groups of the list are then lost. User attributes that cannot be
// read or set are left behind without a word, as a file system without
// them would leave them.
[[nodiscard]] mode_t TakeOverAccessList(const std::string& earlier, int to,
                                        mode_t earlierMode);

}  // namespace morvane
