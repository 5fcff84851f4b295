// The file functions on the real disk: what a save leaves behind, that a
// failed one leaves the earlier file as it was, and a file that cannot be
// read.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DfaFile.h"
#include "DocumentBuilder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TDfaDocument StatesDocument(int states) {
  std::vector<std::vector<std::string>> rows(
      static_cast<std::size_t>(states), {"State 1", "Accept"});
  return Automaton({"a"}, rows);
}

class AtomicSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("morvane-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  void ExpectWriteError(const fs::path& path) {
    try {
      WriteDfaFile(ExampleDocument(), path);
      ADD_FAILURE() << "no error for " << path;
    } catch (const TWriteError& error) {
      EXPECT_STREQ(error.what(), ("Unable to write to " + path.string()).c_str());
    }
  }

  fs::path folder_;
};

TEST_F(AtomicSaveTest, ReplacesALongerFileLeavingNothingOfIt) {
  const fs::path path = folder_ / "a.dfa";
  WriteDfaFile(StatesDocument(5), path);
  WriteDfaFile(StatesDocument(2), path);
  EXPECT_EQ(Contents(path), FormatDfa(StatesDocument(2)));
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});
}

TEST_F(AtomicSaveTest, KeepsPermissionsAndReplacesWhatALinkPointsTo) {
  const fs::path file = folder_ / "real.dfa";
  const fs::path link = folder_ / "link.dfa";
  WriteDfaFile(StatesDocument(1), file);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read);
  fs::create_symlink("real.dfa", link);

  WriteDfaFile(ExampleDocument(), link);

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(file), FormatDfa(ExampleDocument()));
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write |
                fs::perms::group_read);
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"link.dfa", "real.dfa"}));
}

TEST_F(AtomicSaveTest, RefusesPathsThatCannotBeWritten) {
  fs::create_directory(folder_ / "folder.dfa");
  fs::create_symlink("loop.dfa", folder_ / "loop.dfa");
  ExpectWriteError(folder_ / "missing" / "a.dfa");
  ExpectWriteError(folder_ / "folder.dfa");
  ExpectWriteError(folder_ / "loop.dfa");
  EXPECT_EQ(Listing(folder_),
            (std::vector<std::string>{"folder.dfa", "loop.dfa"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "folder.dfa"));
}

TEST_F(AtomicSaveTest, WriteFailingHalfWayKeepsTheEarlierFile) {
  // A file size limit makes the write itself fail, even for root.
  const fs::path path = folder_ / "a.dfa";
  WriteDfaFile(StatesDocument(1), path);
  const std::string earlier = Contents(path);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool threw = [&] {
    try {
      WriteDfaFile(StatesDocument(1000), path);
    } catch (const TWriteError&) {
      return true;
    }
    return false;
  }();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_TRUE(threw);
  EXPECT_EQ(Contents(path), earlier);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});
}

TEST_F(AtomicSaveTest, FolderWithoutWritePermissionKeepsTheEarlierFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const fs::path path = folder_ / "a.dfa";
  WriteDfaFile(StatesDocument(1), path);
  const std::string earlier = Contents(path);
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);

  ExpectWriteError(path);

  EXPECT_EQ(Contents(path), earlier);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});
}

TEST_F(AtomicSaveTest, UnreadableFileHoldsNoAutomaton) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  const fs::path path = folder_ / "a.dfa";
  WriteDfaFile(ExampleDocument(), path);
  fs::permissions(path, fs::perms::none);
  EXPECT_FALSE(ReadDfaFile(path));
}

}  // namespace
}  // namespace morvane
