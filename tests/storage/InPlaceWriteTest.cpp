// Writing in place, where the folder refuses a new file but the file may be
// written: run as an ordinary user (nobody, when the tests run as root) in
// a folder closed to them, with the kept copies going to a state folder of
// the test's own. What is checked: the earlier bytes are never lost, and a
// copy stays behind only when the file may no longer hold them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "storage/AtomicSave.h"
#include "storage/DfaFile.h"
#include "tests/storage/DocumentBuilder.h"
#include "tests/storage/EndlessChild.h"
#include "tests/storage/OnDisk.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

using test::AsOrdinaryUser;
using test::Contents;
using test::GiveToOrdinaryUser;
using test::Listing;

std::string StatesText(int states) {
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(states),
                                             {"State 1", "Accept"});
  return FormatDfa(test::Automaton({"a"}, rows));
}

ino_t Inode(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The "key=value" lines of a kept copy's .info.
std::map<std::string, std::string> InfoLines(const fs::path& info) {
  std::map<std::string, std::string> lines;
  std::istringstream in(Contents(info));
  for (std::string line; std::getline(in, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      lines[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return lines;
}

// Sets the file-size limit of this (child) process, with SIGXFSZ ignored.
std::string LimitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return "cannot read the limit";
  limit.rlim_cur = bytes;
  return ::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "cannot set the limit";
}

class InPlaceWriteTest : public test::TScratchFolderTest {
 protected:
  void SetUp() override {
    TScratchFolderTest::SetUp();
    if (const std::string why = test::OutOfOrdinaryReach(folder_);
        !why.empty()) {
      GTEST_SKIP() << why;
    }
    state_.emplace(folder_.string() + "-state");
    GiveToOrdinaryUser(folder_.string() + "-state");
    files_ = folder_ / "files";
    fs::create_directory(files_);
    path_ = files_ / "a.dfa";
  }
  void TearDown() override {
    state_.reset();
    std::error_code ignored;
    fs::permissions(files_, fs::perms::owner_all, fs::perm_options::add,
                    ignored);
    TScratchFolderTest::TearDown();
  }

  // Puts `bytes` in the ordinary user's file and closes its folder to new
  // files.
  void Prepare(const std::string& bytes) {
    fs::permissions(files_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove(path_);
    test::WriteBytes(path_, bytes);
    GiveToOrdinaryUser(path_);
    GiveToOrdinaryUser(files_);
    fs::permissions(files_, fs::perms::owner_read | fs::perms::owner_exec);
  }

  // The kept copies, by file name.
  [[nodiscard]] std::vector<std::string> Kept() const {
    const fs::path recovery = state_->Recovery();
    return fs::exists(recovery) ? Listing(recovery)
                                : std::vector<std::string>{};
  }

  std::optional<test::TStateHome> state_;
  fs::path files_;
  fs::path path_;
};

TEST_F(InPlaceWriteTest, WritesTheFileItselfAndKeepsNoCopyAfterwards) {
  const std::string earlier = StatesText(40);
  Prepare(earlier);
  const fs::path link = folder_ / "other name.dfa";
  fs::create_hard_link(path_, link);
  const ino_t inode = Inode(path_);

  EXPECT_EQ(AsOrdinaryUser([&] {
              const TWriteResult saved = WriteDfaFile(ExampleDocument(), path_);
              return saved ? "" : saved.error().Reason;
            }),
            "");

  EXPECT_EQ(Contents(path_), FormatDfa(ExampleDocument()));
  EXPECT_EQ(Listing(files_), std::vector<std::string>{"a.dfa"});
  EXPECT_EQ(Kept(), std::vector<std::string>{});
  // The one way of saving that keeps the file's inode, and so its links.
  EXPECT_EQ(Inode(path_), inode);
  EXPECT_EQ(Contents(link), FormatDfa(ExampleDocument()));
}

TEST_F(InPlaceWriteTest, RefusedReservationTouchesNothing) {
  const std::string earlier = StatesText(3);
  Prepare(earlier);
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              if (std::string failure = LimitFileSize(4096); !failure.empty()) {
                return failure;
              }
              const TWriteResult saved =
                  SaveAtomically(path_, StatesText(1000));
              return saved ? "saved" : saved.error().Reason;
            }),
            "File too large");
  EXPECT_EQ(Contents(path_), earlier);
  EXPECT_EQ(Kept(), std::vector<std::string>{});
}

TEST_F(InPlaceWriteTest, NoCopyNoSave) {
  const std::string earlier = StatesText(3);
  Prepare(earlier);
  // A state folder the ordinary user cannot enter.
  const fs::path closed = folder_ / "closed";
  fs::create_directory(closed);
  fs::permissions(closed, fs::perms::owner_all);
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              ::setenv("XDG_STATE_HOME", closed.c_str(), 1);
              const TWriteResult saved = SaveAtomically(path_, StatesText(5));
              return saved ? "saved" : saved.error().Reason;
            }),
            ::geteuid() == 0
                ? ("no copy of the earlier file can be kept: cannot make the "
                   "folder " +
                   (closed / "morvane").string() + ": Permission denied")
                : std::string("saved"));
  if (::geteuid() == 0) {
    EXPECT_EQ(Contents(path_), earlier);
  }
}

struct TFailingWriteCase {
  const char* name;
  std::size_t disk;  // bytes of the ext2 file system
  rlim_t fileLimit;  // the file-size limit, or RLIM_INFINITY
  std::string reason;
};

// ext2 cannot reserve room, so the write itself fails part-way; the earlier
// bytes go back and the copy goes.
TEST_F(InPlaceWriteTest, WriteFailingPartWayPutsTheEarlierBytesBack) {
  const std::vector<TFailingWriteCase> cases = {
      {"file-size limit", 4 << 20, 8192,
       "File too large; the earlier file was put back"},
      {"full disk", 512 << 10, RLIM_INFINITY,
       "No space left on device; the earlier file was put back"},
  };
  const std::string earlier = StatesText(3);
  const std::string large = StatesText(50000);  // about 1.3 MB
  for (const TFailingWriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Prepare(earlier);
    fs::permissions(files_, fs::perms::owner_all, fs::perm_options::add);
    const fs::path disk = folder_ / "disk";
    fs::create_directory(disk);
    const fs::path path = disk / "a.dfa";
    const std::string report = test::OnSmallDisk(
        disk, c.disk,
        [&]() -> std::string {
          test::WriteBytes(path, earlier);
          GiveToOrdinaryUser(path);
          GiveToOrdinaryUser(disk);
          fs::permissions(disk, fs::perms::owner_read | fs::perms::owner_exec);
          std::string reason = AsOrdinaryUser([&]() -> std::string {
            if (c.fileLimit != RLIM_INFINITY) {
              if (std::string failure = LimitFileSize(c.fileLimit);
                  !failure.empty()) {
                return failure;
              }
            }
            const TWriteResult saved = SaveAtomically(path, large);
            return saved ? "saved" : saved.error().Reason;
          });
          if (reason != c.reason) return "refused because " + reason;
          if (Contents(path) != earlier) return "the earlier bytes are lost";
          return "";
        },
        "ext2");
    fs::remove(disk);
    if (test::CouldNotMount(report)) GTEST_SKIP() << report;
    EXPECT_EQ(report, "");
    EXPECT_EQ(Kept(), std::vector<std::string>{});
  }
}

// A process writing `first` and `second` in place by turns, as the
// ordinary user, until it is killed; killed and collected at the latest
// when this goes.
test::TEndlessChild EndlessInPlaceSaver(const fs::path& path,
                                        const std::string& first,
                                        const std::string& second) {
  return test::TEndlessChild([&] {
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 ||
         ::setresgid(test::kOrdinaryGroup, test::kOrdinaryGroup,
                     test::kOrdinaryGroup) != 0 ||
         ::setresuid(test::kOrdinaryUser, test::kOrdinaryUser,
                     test::kOrdinaryUser) != 0)) {
      ::_exit(1);
    }
    for (;;) {
      (void)SaveAtomically(path, first);
      (void)SaveAtomically(path, second);
    }
  });
}

// Killed at any moment, the file holds one of the texts whole, or else a
// finished copy (its .info written) holds one of them whole. The texts
// written by turns differ in length, so that every save has a stretch in
// which the file is torn: the longer text's tail behind the shorter one.
TEST_F(InPlaceWriteTest, KilledAtAnyMomentTheFileOrItsCopyIsWhole) {
  const std::string earlier = StatesText(100);
  const std::string longer = StatesText(60000);  // about 1.6 MB
  const std::string shorter = StatesText(40000);
  const auto known = [&](const std::string& bytes) {
    return bytes == earlier || bytes == longer || bytes == shorter;
  };
  // What a kill left: the file whole, or a finished copy that is whole.
  const auto checkWhatIsLeft = [&](bool aimed) {
    const std::string now = Contents(path_);
    EXPECT_EQ(Listing(files_), std::vector<std::string>{"a.dfa"});
    const std::vector<std::string> kept = Kept();
    bool wholeCopy = false;
    for (const std::string& name : kept) {
      if (!name.ends_with(".info")) continue;
      const fs::path info = state_->Recovery() / name;
      const fs::path copy =
          state_->Recovery() / (name.substr(0, name.size() - 5) + ".dfa");
      EXPECT_TRUE(known(Contents(copy))) << name;
      const auto lines = InfoLines(info);
      EXPECT_EQ(lines.at("reason"), "before-save");
      EXPECT_EQ(lines.at("caption"), "a.dfa");
      EXPECT_EQ(lines.at("origin"), path_.string());
      EXPECT_NO_THROW((void)std::stoll(lines.at("kept")));
      wholeCopy = true;
    }
    if (aimed || !known(now)) {
      EXPECT_TRUE(wholeCopy)
          << "a torn file of " << now.size() << " bytes and no copy";
    }
    // Finished copies are the window's to offer back; this test takes
    // them away. What kills cut short stays, for the next copy to clear.
    for (const std::string& name : kept) {
      if (name.ends_with(".info")) {
        fs::remove(state_->Recovery() / name);
        fs::remove(state_->Recovery() /
                   (name.substr(0, name.size() - 5) + ".dfa"));
      }
    }
  };

  // At moments spread over the first saves.
  for (int delay = 0; delay < 200; delay += 10) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    Prepare(earlier);
    {
      test::TEndlessChild saver = EndlessInPlaceSaver(path_, longer, shorter);
      ASSERT_TRUE(saver.Started());
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
    checkWhatIsLeft(false);
  }

  // At moments chosen where the file is torn, the one that matters.
  for (int kill = 0; kill < 5; ++kill) {
    SCOPED_TRACE("aimed kill " + std::to_string(kill));
    Prepare(earlier);
    test::TEndlessChild saver = EndlessInPlaceSaver(path_, longer, shorter);
    ASSERT_TRUE(saver.Started());
    bool caught = false;
    for (int attempt = 0; attempt < 2000 && !caught; ++attempt) {
      std::this_thread::sleep_for(std::chrono::microseconds(attempt % 13 * 50));
      saver.Stop();
      caught = !known(Contents(path_));
      if (!caught) saver.Resume();
    }
    if (!caught) GTEST_SKIP() << "never stopped the saver with the file torn";
    saver.Kill();  // while stopped, as a kill can come at any moment
    checkWhatIsLeft(true);
  }

  // A good save leaves no copy of its own and clears what the killed ones
  // left unfinished.
  Prepare(earlier);
  EXPECT_EQ(AsOrdinaryUser([&] {
              const TWriteResult saved = SaveAtomically(path_, shorter);
              return saved ? "" : saved.error().Reason;
            }),
            "");
  EXPECT_EQ(Contents(path_), shorter);
  EXPECT_EQ(Kept(), std::vector<std::string>{});
}

}  // namespace
}  // namespace morvane
