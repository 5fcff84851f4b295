// The access list travels as the system stores it: the value of the
// "system.posix_acl_access" attribute, a 4-byte version and then 8-byte
// entries (tag, permissions, id; little-endian), which is also what a new
// list is set from. No access-list library is needed for that.
#include "storage/AccessList.h"

#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstdint>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

#ifdef __linux__
constexpr const char* kAccessList = "system.posix_acl_access";
constexpr std::string_view kUserPrefix = "user.";
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 8;
constexpr std::uint16_t kOwningGroupTag = 0x04;

// The value of attribute `name` of `path`; false when there is none or it
// cannot be read.
bool ReadAttribute(const std::string& path, const char* name,
                   std::vector<char>& value) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return false;
    value.resize(static_cast<std::size_t>(size));
    const ssize_t got =
        ::lgetxattr(path.c_str(), name, value.data(), value.size());
    if (got >= 0) {
      value.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (errno != ERANGE) return false;  // ERANGE: it grew in between
  }
  return false;
}

// The names of `path`'s extended attributes.
std::vector<std::string> AttributeNames(const std::string& path) {
  std::vector<char> list;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size <= 0) return {};
    list.resize(static_cast<std::size_t>(size));
    const ssize_t got = ::llistxattr(path.c_str(), list.data(), list.size());
    if (got >= 0) {
      list.resize(static_cast<std::size_t>(got));
      break;
    }
    if (errno != ERANGE) return {};
    list.clear();
  }
  std::vector<std::string> names;
  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    at += name.size() + 1;
    names.push_back(name);
  }
  return names;
}

// The permission bits of the owning-group entry of the stored list
// `value`, shifted to the group's place in a mode; -1 when it has none.
int OwningGroupBits(const std::vector<char>& value) {
  for (std::size_t at = kHeaderSize; at + kEntrySize <= value.size();
       at += kEntrySize) {
    const auto byte = [&](std::size_t i) {
      return static_cast<unsigned>(static_cast<unsigned char>(value[at + i]));
    };
    const unsigned tag = byte(0) | byte(1) << 8;
    const unsigned permissions = byte(2) | byte(3) << 8;
    if (tag == kOwningGroupTag) return static_cast<int>((permissions & 7) << 3);
  }
  return -1;
}
#endif

}  // namespace

mode_t TakeOverAccessList(const std::string& earlier, int to,
                          mode_t earlierMode) {
#ifdef __linux__
  for (const std::string& name : AttributeNames(earlier)) {
    std::vector<char> value;
    if (std::string_view(name).starts_with(kUserPrefix) &&
        ReadAttribute(earlier, name.c_str(), value)) {
      (void)::fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
    }
  }
  std::vector<char> list;
  if (!ReadAttribute(earlier, kAccessList, list)) return earlierMode;
  if (::fsetxattr(to, kAccessList, list.data(), list.size(), 0) == 0) {
    return earlierMode;
  }
  const int group = OwningGroupBits(list);
  if (group < 0) return earlierMode;
  return (earlierMode & ~static_cast<mode_t>(070)) | static_cast<mode_t>(group);
#else
  (void)earlier, (void)to;
  return earlierMode;
#endif
}

}  // namespace morvane
