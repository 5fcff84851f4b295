#include "FileBytes.h"

#include <fstream>
#include <new>
#include <stdexcept>
#include <system_error>

namespace morvane {

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
  // Only regular files: a folder cannot be read and a pipe could block.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;

  // The size is only a hint: the file may change while it is read, so what
  // counts is what the reads return, up to the end of the file.
  const auto hint = std::filesystem::file_size(path, error);
  std::string bytes;
  try {
    std::size_t want = error ? 0 : static_cast<std::size_t>(hint);
    constexpr std::size_t kChunk = 1 << 16;
    bytes.reserve(want + kChunk);  // room for the read that finds the end
    std::size_t used = 0;
    do {
      bytes.resize(used + want);
      in.read(bytes.data() + used, static_cast<std::streamsize>(want));
      used += static_cast<std::size_t>(in.gcount());
      want = kChunk;
    } while (in);
    bytes.resize(used);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  } catch (const std::length_error&) {
    return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace morvane
