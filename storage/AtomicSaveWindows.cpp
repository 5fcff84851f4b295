// The sequence on Windows: refuse a target that is not a regular file or
// is marked read-only; remove what saves killed half-way left in the
// folder; write the bytes to a new named file in the folder and flush
// them; put it in the target's place with ReplaceFileW, which keeps the
// earlier file's attributes, owner and permissions. A folder that refuses
// the new file refuses the save: writing in place, with its copy kept
// first, is done on POSIX systems only.
#include <windows.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "storage/AtomicSave.h"
#include "storage/NewFileName.h"

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr unsigned kNameAttempts = 100;

std::string SystemReason(DWORD error) {
  return std::system_category().message(static_cast<int>(error));
}

// The file a chain of symbolic links ends at; the path itself when it is no
// link. A chain that does not end (a loop) gives an empty path.
fs::path FollowLinks(fs::path path) {
  constexpr int kMaxLinks = 40;
  std::error_code error;
  for (int i = 0; i < kMaxLinks; ++i) {
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

bool ProcessIsGone(std::uint64_t id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return GetLastError() == ERROR_INVALID_PARAMETER;
  const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

std::uint64_t ThisProcess() { return GetCurrentProcessId(); }

void RemoveLeftovers(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::uint64_t writer =
        detail::WriterOf(entry->path().filename().string());
    std::error_code ignored;
    if (writer != 0 && writer != ThisProcess() &&
        fs::is_regular_file(entry->symlink_status(ignored)) &&
        ProcessIsGone(writer)) {
      fs::remove(entry->path(), ignored);
    }
  }
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (WriteFile(file, bytes.data(), chunk, &written, nullptr) == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

// "" when saved, otherwise the system's reason.
std::string SaveThroughNamed(const fs::path& folder, const fs::path& target,
                             bool earlierExists, std::string_view bytes) {
  for (unsigned attempt = 0; attempt < kNameAttempts; ++attempt) {
    const fs::path temp = folder / detail::NewFileName(ThisProcess());
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      return SystemReason(GetLastError());
    }
    bool ok = WriteAll(file, bytes) && FlushFileBuffers(file) != 0;
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (CloseHandle(file) == 0 && ok) {
      ok = false;
      error = GetLastError();
    }
    if (ok &&
        (earlierExists ? ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                                      REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                      nullptr) == 0
                       : MoveFileExW(temp.c_str(), target.c_str(),
                                     MOVEFILE_WRITE_THROUGH) == 0)) {
      ok = false;
      error = GetLastError();
    }
    if (ok) return {};
    DeleteFileW(temp.c_str());
    return SystemReason(error);
  }
  return SystemReason(ERROR_FILE_EXISTS);
}

}  // namespace

namespace detail {

TWriteResult SaveAtomically(const fs::path& path, std::string_view bytes,
                            TNewFile) {
  const auto refused = [&path](std::string reason) {
    return TWriteRefusal{path, std::move(reason)};
  };
  const fs::path target = FollowLinks(path);
  if (target.empty()) return refused(SystemReason(ERROR_CANT_RESOLVE_FILENAME));
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  if (exists && !fs::is_regular_file(status)) {
    return refused("Not a regular file");
  }
  // The profile functions refuse a file marked read-only, for every user.
  if (exists) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      return refused(SystemReason(GetLastError()));
    }
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
      return refused(SystemReason(ERROR_ACCESS_DENIED));
    }
  }
  const fs::path folder =
      target.parent_path().empty() ? fs::path(".") : target.parent_path();
  RemoveLeftovers(folder);
  std::string failure = SaveThroughNamed(folder, target, exists, bytes);
  if (failure.empty()) return {};
  return refused(std::move(failure));
}

}  // namespace detail

TWriteResult SaveAtomically(const fs::path& path, std::string_view bytes) {
  return detail::SaveAtomically(path, bytes, detail::TNewFile::Unnamed);
}

// The content gathered whole: this way of saving writes it in one piece.
TWriteResult SaveAtomically(const fs::path& path, const TSaveContent& content) {
  std::string whole;
  if (!content([&whole](std::string_view piece) {
        whole.append(piece);
        return true;
      })) {
    return TWriteRefusal{path, "Input/output error"};
  }
  return SaveAtomically(path, whole);
}

}  // namespace morvane
