/*
 * Makes names such as ".morvane-4711-0.tmp" and reads the process number back out of them, with 0
 * standing for a name of another form.
 */
#include "storage/NewFileName.h"

#include <atomic>
#include <charconv>
#include <system_error>

namespace morvane::detail {
namespace {

constexpr std::string_view kPrefix = ".morvane-";
constexpr std::string_view kSuffix = ".tmp";

}  // namespace

std::string NewFileName(std::uint64_t process) {
  static std::atomic<unsigned> count{0};
  return std::string(kPrefix) + std::to_string(process) + "-" +
         std::to_string(count++) + std::string(kSuffix);
}

std::uint64_t WriterOf(std::string_view name) {
  if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  std::uint64_t id = 0;
  unsigned count = 0;
  const char* end = name.data() + name.size();
  const auto [idEnd, idError] = std::from_chars(name.data(), end, id);
  // The test for `idEnd == end` must come before the character there is read.
  if (idError != std::errc() || id == 0 || idEnd == end || *idEnd != '-') {
    return 0;
  }
  const auto [countEnd, countError] = std::from_chars(idEnd + 1, end, count);
  // The count must fill the rest, so ".morvane-12-3x.tmp" gives 0.
  if (countError != std::errc() || countEnd != end) return 0;
  return id;
}

}  // namespace morvane::detail
