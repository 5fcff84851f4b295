/*
 * Makes a folder if needed and, outside Windows, then checks what stands at the path, whether new
 * or found there.
 */
#include "storage/OwnFolder.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {

std::string MakeOwnFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return "cannot make the folder " + folder.string() + ": " + error.message();
  return {};
#else
  // EEXIST also covers a file or a link, which the checks below sort out.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot make the folder " + folder.string() + ": " +
           std::strerror(errno);
  struct stat status {};
  // lstat does not follow a link, so a link to a folder fails the next test.
  if (::lstat(folder.c_str(), &status) != 0)
    return "cannot read the folder " + folder.string() + ": " +
           std::strerror(errno);
  if (!S_ISDIR(status.st_mode))
    return "the folder " + folder.string() + " is not a folder";
  if (status.st_uid != ::geteuid())
    return "the folder " + folder.string() + " belongs to another user";
  // One such bit is enough: 0750 is refused.
  if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return "the folder " + folder.string() + " is open to other users";
  return {};
#endif
}

}  // namespace morvane
