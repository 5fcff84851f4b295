// For the storage tests on the real disk: a scratch folder per test, what a
// folder and a file hold, and checks run in a child process, as another
// user or with less memory, or to be killed.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ReadResult.h"
#include "tests/support/Sanitizers.h"

namespace morvane::test {

namespace fs = std::filesystem;

inline std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in `folder`, sorted.
inline std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder for each test, removed afterwards whatever its
// permissions became.
class TScratchFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("morvane-" + std::to_string(::getpid()) + "-" +
               info->test_suite_name() + "-" + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add,
                    ignored);
    fs::remove_all(folder_, ignored);
  }

  fs::path folder_;
};

// The user id the checks of an ordinary user run under when the tests run
// as root: the customary "nobody", which needs no entry in the user list.
inline constexpr uid_t kOrdinaryUser = 65534;
inline constexpr gid_t kOrdinaryGroup = 65534;

// Why an ordinary user could not reach `path`, or "" when every folder
// above it lets everyone pass.
inline std::string OutOfOrdinaryReach(const fs::path& path) {
  if (::geteuid() != 0) return "";
  for (fs::path p = fs::absolute(path).parent_path(); !p.empty();
       p = p.parent_path()) {
    struct stat status {};
    if (::stat(p.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) {
      return p.string() + " does not let other users pass";
    }
    if (p == p.parent_path()) break;
  }
  return "";
}

// Gives `path` to the ordinary user when the tests run as root, so that
// it is that user's own file or folder.
inline void GiveToOrdinaryUser(const fs::path& path) {
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0) << path;
  }
}

// For checks in a child process, which report in text: "" when `read` is
// refused as `kind` with `text`, otherwise what it is.
template <typename T, typename TKind>
std::string RefusalMismatch(const TReadResult<T, TKind>& read, TKind kind,
                            std::string_view text) {
  if (read) return "no refusal";
  if (read.error().Kind == kind && read.error().Text == text) return "";
  return "refused otherwise: " + read.error().Text;
}

// Runs `check` in a child process after `prepare` and returns what
// `check` returned: "" when it passed, otherwise what went wrong. The child
// only reports, so nothing it does can disturb the test's own process.
inline std::string InChildProcess(const std::function<std::string()>& prepare,
                                  const std::function<std::string()>& check) {
  int report[2];
  if (::pipe(report) != 0) return "no pipe for the child's report";
  const pid_t child = ::fork();
  if (child < 0) return "cannot start a child process";
  if (child == 0) {
    ::close(report[0]);
    std::string failure = prepare();
    if (failure.empty()) failure = check();
    if (failure.empty()) failure = "passed";
    (void)!::write(report[1], failure.data(), failure.size());
    ::_exit(0);
  }
  ::close(report[1]);
  std::string text;
  char chunk[256];
  ssize_t got = 0;
  while ((got = ::read(report[0], chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(got));
  }
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (text.empty()) return "the child process ended without a report";
  return text == "passed" ? "" : text;
}

// Runs `check` in a child process as an ordinary user: under kOrdinaryUser
// when the tests run as root, since permission bits do not stop root, and
// as the tests' own user otherwise.
inline std::string AsOrdinaryUser(const std::function<std::string()>& check) {
  const auto dropRoot = []() -> std::string {
    if (::geteuid() != 0) return "";
    if (::setgroups(0, nullptr) != 0 ||
        ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) != 0 ||
        ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) != 0) {
      return "cannot take the ordinary user's id";
    }
    return "";
  };
  return InChildProcess(dropRoot, check);
}

// Runs `check` in a child process that may use only `headroom` bytes of
// address space beyond what it has when it starts (not under
// kAddressSanitizer).
inline std::string WithLittleMemory(std::size_t headroom,
                                    const std::function<std::string()>& check) {
  const auto limit = [headroom]() -> std::string {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    if (!(statm >> pages)) return "cannot read /proc/self/statm";
    const auto used = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const rlimit small{used + headroom, used + headroom};
    if (::setrlimit(RLIMIT_AS, &small) != 0) return "cannot limit memory";
    return "";
  };
  return InChildProcess(limit, check);
}

// Runs `check` in a child process that may write files of at most `bytes`
// bytes and ignores SIGXFSZ, as Morvane's programs do.
inline std::string WithFileSizeLimit(
    rlim_t bytes, const std::function<std::string()>& check) {
  const auto limit = [bytes]() -> std::string {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{};
    if (::getrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot read the limit";
    small.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return "cannot set the limit";
    return "";
  };
  return InChildProcess(limit, check);
}

// How a child that could not mount a file system begins its report, so
// that the test can skip.
inline constexpr std::string_view kCannotMount = "cannot mount: ";

inline bool CouldNotMount(const std::string& report) {
  return report.starts_with(kCannotMount);
}

// Runs `check` in a child process that sees a file system of `bytes`
// bytes at `folder` (tmpfs, or `fileSystem` made in an image and
// loop-mounted), mounted for it alone: the mount goes with the child.
// Needs the right to mount; the report begins with kCannotMount without it.
inline std::string OnSmallDisk(const fs::path& folder, std::size_t bytes,
                               const std::function<std::string()>& check,
                               const std::string& fileSystem = "tmpfs") {
  const auto mount = [&]() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string(kCannotMount) + "no mount namespace of its own";
    }
    if (fileSystem == "tmpfs") {
      const std::string size = "size=" + std::to_string(bytes);
      if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0) {
        return std::string(kCannotMount) + "tmpfs: " + std::strerror(errno);
      }
      return "";
    }
    const fs::path image = folder.string() + ".img";
    const std::string make =
        "truncate -s " + std::to_string(bytes) + " '" + image.string() +
        "' && mkfs." + fileSystem + " -q -F '" + image.string() +
        "' >/dev/null 2>&1 && mount -o loop '" + image.string() + "' '" +
        folder.string() + "' >/dev/null 2>&1";
    const int status = std::system(make.c_str());
    fs::remove(image);  // the mount keeps it open
    if (status != 0) {
      return std::string(kCannotMount) + "no " + fileSystem +
             " image could be loop-mounted";
    }
    return "";
  };
  return InChildProcess(mount, check);
}

// Points XDG_STATE_HOME at `folder` (made private) while it lives, so that
// kept copies land there; removes it and puts the variable back at the end.
class TStateHome {
 public:
  explicit TStateHome(fs::path folder) : folder_(std::move(folder)) {
    if (const char* was = std::getenv("XDG_STATE_HOME")) earlier_ = was;
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    ::setenv("XDG_STATE_HOME", folder_.c_str(), 1);
  }
  TStateHome(const TStateHome&) = delete;
  TStateHome& operator=(const TStateHome&) = delete;
  ~TStateHome() {
    if (earlier_) {
      ::setenv("XDG_STATE_HOME", earlier_->c_str(), 1);
    } else {
      ::unsetenv("XDG_STATE_HOME");
    }
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Where kept copies go.
  [[nodiscard]] fs::path Recovery() const {
    return folder_ / "morvane" / "recovery";
  }

 private:
  fs::path folder_;
  std::optional<std::string> earlier_;
};

}  // namespace morvane::test
