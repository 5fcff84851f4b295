// Saving on the real disk: what a save leaves behind, that a failed or
// killed one leaves the earlier file as it was, what it refuses, and whom
// the file belongs to afterwards. The cases that matter for both ways of
// making the new file (unnamed until complete, or named from the start)
// run for both.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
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

using detail::TNewFile;
using test::AsOrdinaryUser;
using test::Contents;
using test::GiveToOrdinaryUser;
using test::Listing;
using test::OutOfOrdinaryReach;

TDfaDocument StatesDocument(int states) {
  std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(states),
                                             {"State 1", "Accept"});
  return Automaton({"a"}, rows);
}

fs::perms Permissions(const fs::path& path) {
  return fs::status(path).permissions();
}

// "" when `saved` is refused for `path` with `reason`, otherwise what it
// is, for checks in a child process as well.
std::string RefusalMismatch(const TWriteResult& saved, const fs::path& path,
                            std::string_view reason) {
  if (saved) return "saved";
  if (saved.error().Path != path) {
    return "refused for " + saved.error().Path.string();
  }
  if (saved.error().Reason != reason) {
    return "refused because " + saved.error().Reason;
  }
  return "";
}

using AtomicSaveTest = test::TScratchFolderTest;

TEST_F(AtomicSaveTest, ReplacesALongerFileLeavingNothingOfIt) {
  const fs::path path = folder_ / "a.dfa";
  ASSERT_TRUE(WriteDfaFile(StatesDocument(5), path));
  ASSERT_TRUE(WriteDfaFile(StatesDocument(2), path));
  EXPECT_EQ(Contents(path), FormatDfa(StatesDocument(2)));
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});
}

TEST_F(AtomicSaveTest, KeepsPermissionsAndReplacesWhatALinkPointsTo) {
  const fs::path file = folder_ / "real.dfa";
  const fs::path link = folder_ / "link.dfa";
  ASSERT_TRUE(WriteDfaFile(StatesDocument(1), file));
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                            fs::perms::group_read);
  fs::create_symlink("real.dfa", link);

  ASSERT_TRUE(WriteDfaFile(ExampleDocument(), link));

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Contents(file), FormatDfa(ExampleDocument()));
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read |
                                                fs::perms::owner_write |
                                                fs::perms::group_read);
  EXPECT_EQ(Listing(folder_),
            (std::vector<std::string>{"link.dfa", "real.dfa"}));
}

struct TRefusedPathCase {
  const char* name;
  fs::path path;
  std::string reason;
};

TEST_F(AtomicSaveTest, RefusesPathsThatCannotBeWrittenSayingWhy) {
  fs::create_directory(folder_ / "folder.dfa");
  fs::create_symlink("loop.dfa", folder_ / "loop.dfa");
  fs::create_symlink("folder.dfa/", folder_ / "to-folder.dfa");
  fs::create_symlink("/dev/null", folder_ / "to-device.dfa");
  const std::vector<TRefusedPathCase> cases = {
      {"missing folder", folder_ / "missing" / "a.dfa",
       "No such file or directory"},
      {"folder", folder_ / "folder.dfa", "Is a directory"},
      {"link to a folder", folder_ / "to-folder.dfa", "Is a directory"},
      {"link to a device", folder_ / "to-device.dfa", "Not a regular file"},
      {"link loop", folder_ / "loop.dfa", "Too many levels of symbolic links"},
      {"name past the limit", folder_ / std::string(256, 'n'),
       "File name too long"},
      {"empty path", "", "No such file or directory"},
  };
  for (const TRefusedPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TWriteResult saved = WriteDfaFile(ExampleDocument(), c.path);
    EXPECT_EQ(RefusalMismatch(saved, c.path, c.reason), "");
    if (!saved) {
      EXPECT_EQ(saved.error().Text(), "Unable to write to " + c.path.string());
      EXPECT_EQ(saved.error().TextWithReason(),
                "Unable to write to " + c.path.string() + ": " + c.reason);
    }
  }
  EXPECT_EQ(Listing(folder_),
            (std::vector<std::string>{"folder.dfa", "loop.dfa", "to-device.dfa",
                                      "to-folder.dfa"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "folder.dfa"));
}

// Past the file-size limit the write itself fails, even for root; with
// SIGXFSZ ignored, as both programs do, that is a failed save.
TEST_F(AtomicSaveTest, FileSizeLimitFailsTheSaveAndKeepsTheEarlierFile) {
  const fs::path path = folder_ / "a.dfa";
  ASSERT_TRUE(WriteDfaFile(StatesDocument(1), path));
  const std::string earlier = Contents(path);

  EXPECT_EQ(
      test::WithFileSizeLimit(4096,
                              [&] {
                                return RefusalMismatch(
                                    WriteDfaFile(StatesDocument(1000), path),
                                    path, "File too large");
                              }),
      "");
  EXPECT_EQ(Contents(path), earlier);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});
}

TEST_F(AtomicSaveTest, FullDiskFailsTheSaveAndKeepsTheEarlierFile) {
  const fs::path small = folder_ / "small";
  fs::create_directory(small);
  const fs::path path = small / "a.dfa";
  const std::string earlier = FormatDfa(StatesDocument(1));
  const std::string report =
      test::OnSmallDisk(small, 64 << 10, [&]() -> std::string {
        if (!SaveAtomically(path, earlier)) {
          return "the first save failed";
        }
        const std::string failure =
            RefusalMismatch(WriteDfaFile(StatesDocument(20000), path), path,
                            "No space left on device");
        if (!failure.empty()) return failure;
        if (Contents(path) != earlier) {
          return "the earlier file changed";
        }
        if (Listing(small) != std::vector<std::string>{"a.dfa"}) {
          return "the new file was left behind";
        }
        return "";
      });
  if (test::CouldNotMount(report)) GTEST_SKIP() << report;
  EXPECT_EQ(report, "");
}

// Every call works from the folder's descriptor, so a path just under the
// system's limit saves although the new file's own path would be longer.
TEST_F(AtomicSaveTest, SavesAPathJustUnderTheSystemLimit) {
  fs::path deep = folder_;
  const std::size_t room = PATH_MAX - 1 - 10;  // leaves "/aaaaa.dfa"
  while (deep.string().size() + 1 + 200 < room) {
    deep /= std::string(200, 'd');
  }
  deep /= std::string(room - deep.string().size() - 1, 'e');
  fs::create_directories(deep);
  const fs::path path = deep / "aaaaa.dfa";
  ASSERT_EQ(path.string().size(), PATH_MAX - 1u);  // the longest there is
  for (const TNewFile way : {TNewFile::Unnamed, TNewFile::Named}) {
    SCOPED_TRACE(way == TNewFile::Unnamed ? "unnamed" : "named");
    ASSERT_TRUE(detail::SaveAtomically(path, "[Alphabet]\r\n0=a\r\n", way));
    const TWriteResult saved =
        detail::SaveAtomically(path, FormatDfa(ExampleDocument()), way);
    ASSERT_TRUE(saved) << saved.error().Reason;
    const TDfaReadResult read = ReadDfaFile(path);
    ASSERT_TRUE(read) << read.error().Text;
    EXPECT_EQ(read->Dump(), ExampleDocument().Dump());
    EXPECT_EQ(Listing(deep), std::vector<std::string>{"aaaaa.dfa"});
  }
}

// An access list as the system stores it: a version, then entries of tag,
// permissions and id, little-endian, sorted by tag.
std::string AccessListValue(
    const std::vector<std::array<std::uint32_t, 3>>& entries) {
  std::string value;
  const auto put = [&value](std::uint32_t n, int bytes) {
    for (int i = 0; i < bytes; ++i) value += static_cast<char>(n >> (8 * i));
  };
  put(2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(tag, 2);
    put(permissions, 2);
    put(id, 4);
  }
  return value;
}

std::string Attribute(const fs::path& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t size =
      ::getxattr(path.c_str(), name, value.data(), value.size());
  return size < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(size));
}

// Both ways of making the new file carry the access list over, with the
// group bits that are its mask, and the user's own attributes.
TEST_F(AtomicSaveTest, KeepsTheAccessListAndUserAttributes) {
  constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
  // user::rw- user:12345:rw- group::r-- mask::rw- other::---
  const std::string list = AccessListValue({{0x01, 6, kAnyone},
                                            {0x02, 6, 12345},
                                            {0x04, 4, kAnyone},
                                            {0x10, 6, kAnyone},
                                            {0x20, 0, kAnyone}});
  const fs::path path = folder_ / "shared.dfa";
  for (const TNewFile way : {TNewFile::Unnamed, TNewFile::Named}) {
    SCOPED_TRACE(way == TNewFile::Unnamed ? "unnamed" : "named");
    fs::remove(path);
    ASSERT_TRUE(SaveAtomically(path, FormatDfa(StatesDocument(1))));
    if (::setxattr(path.c_str(), "system.posix_acl_access", list.data(),
                   list.size(), 0) != 0 ||
        ::setxattr(path.c_str(), "user.course", "automata", 8, 0) != 0) {
      GTEST_SKIP() << "the file system takes no access list or user "
                      "attribute: "
                   << std::strerror(errno);
    }

    ASSERT_TRUE(
        detail::SaveAtomically(path, FormatDfa(ExampleDocument()), way));

    EXPECT_EQ(Contents(path), FormatDfa(ExampleDocument()));
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), list);
    EXPECT_EQ(Attribute(path, "user.course"), "automata");
    EXPECT_EQ(Permissions(path),
              fs::perms::owner_read | fs::perms::owner_write |
                  fs::perms::group_read | fs::perms::group_write);
  }
}

// A save gives the name a new file: another hard link to the earlier one
// keeps the earlier content, as with any editor that saves by replacing.
TEST_F(AtomicSaveTest, AnotherHardLinkKeepsTheEarlierContent) {
  const fs::path path = folder_ / "a.dfa";
  const fs::path other = folder_ / "other name.dfa";
  const std::string earlier = FormatDfa(StatesDocument(1));
  ASSERT_TRUE(SaveAtomically(path, earlier));
  fs::create_hard_link(path, other);

  ASSERT_TRUE(WriteDfaFile(ExampleDocument(), path));

  EXPECT_EQ(Contents(path), FormatDfa(ExampleDocument()));
  EXPECT_EQ(Contents(other), earlier);
  EXPECT_EQ(fs::hard_link_count(path), 1u);
  EXPECT_EQ(fs::hard_link_count(other), 1u);
}

// A read-only file in a folder that refuses new files is refused with the
// usual message and kept; the writable file beside it is written in place.
TEST_F(AtomicSaveTest, FolderWithoutWritePermission) {
  if (const std::string why = OutOfOrdinaryReach(folder_); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path readOnly = folder_ / "read-only.dfa";
  const fs::path writable = folder_ / "writable.dfa";
  for (const fs::path& path : {readOnly, writable}) {
    ASSERT_TRUE(WriteDfaFile(StatesDocument(3), path));
    GiveToOrdinaryUser(path);
  }
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  GiveToOrdinaryUser(folder_);
  fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
  const std::string earlier = Contents(readOnly);

  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              test::TStateHome state(folder_.parent_path() /
                                     (folder_.filename().string() + "-state"));
              std::string failure =
                  RefusalMismatch(WriteDfaFile(ExampleDocument(), readOnly),
                                  readOnly, "Permission denied");
              if (!failure.empty()) return "read-only: " + failure;
              const TWriteResult saved =
                  WriteDfaFile(ExampleDocument(), writable);
              return saved ? "" : saved.error().Reason;
            }),
            "");

  EXPECT_EQ(Contents(readOnly), earlier);
  EXPECT_EQ(Contents(writable), FormatDfa(ExampleDocument()));
  EXPECT_EQ(Listing(folder_),
            (std::vector<std::string>{"read-only.dfa", "writable.dfa"}));
}

class NewFileTest : public AtomicSaveTest,
                    public ::testing::WithParamInterface<TNewFile> {
 protected:
  [[nodiscard]] TWriteResult Save(const fs::path& path,
                                  const std::string& bytes) {
    return detail::SaveAtomically(path, bytes, GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(BothWays, NewFileTest,
                         ::testing::Values(TNewFile::Unnamed, TNewFile::Named),
                         [](const ::testing::TestParamInfo<TNewFile>& way) {
                           return way.param == TNewFile::Unnamed ? "Unnamed"
                                                                 : "Named";
                         });

TEST_P(NewFileTest, SavesUnderAnyNameTheSystemAccepts) {
  std::string cjk;
  for (int i = 0; i < 80; ++i) cjk += "\xE6\xBC\xA2";  // U+6F22
  const std::vector<std::string> names = {
      std::string(246, 'a') + ".dfa",  // 250 bytes
      std::string(251, 'b') + ".dfa",  // 255 bytes, the most there is
      cjk + ".dfa",                    // 80 characters, 244 bytes
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const fs::path path = folder_ / name;
    ASSERT_TRUE(Save(path, FormatDfa(StatesDocument(4))));
    ASSERT_TRUE(Save(path, FormatDfa(ExampleDocument())));
    const TDfaReadResult read = ReadDfaFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Dump(), ExampleDocument().Dump());
    EXPECT_EQ(Listing(folder_), std::vector<std::string>{name});
    fs::remove(path);
  }
}

TEST_P(NewFileTest, ReadOnlyFileIsRefusedForItsOwnerAndKept) {
  if (const std::string why = OutOfOrdinaryReach(folder_); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path path = folder_ / "a.dfa";
  ASSERT_TRUE(WriteDfaFile(StatesDocument(1), path));
  const std::string earlier = Contents(path);
  const fs::perms readOnly =
      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(path, readOnly);
  GiveToOrdinaryUser(path);
  GiveToOrdinaryUser(folder_);

  EXPECT_EQ(AsOrdinaryUser([&] {
              return RefusalMismatch(Save(path, FormatDfa(ExampleDocument())),
                                     path, "Permission denied");
            }),
            "");
  EXPECT_EQ(Contents(path), earlier);
  EXPECT_EQ(Permissions(path), readOnly);
  EXPECT_EQ(Listing(folder_), std::vector<std::string>{"a.dfa"});

  // Permission bits do not stop root, so the program does not either.
  if (::geteuid() == 0) {
    EXPECT_TRUE(Save(path, FormatDfa(ExampleDocument())));
    EXPECT_EQ(Contents(path), FormatDfa(ExampleDocument()));
    EXPECT_EQ(Permissions(path), readOnly);
  }
}

TEST_P(NewFileTest, RootKeepsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const fs::path path = folder_ / "theirs.dfa";
  ASSERT_TRUE(WriteDfaFile(StatesDocument(1), path));
  constexpr uid_t kOwner = 12345;
  constexpr gid_t kGroup = 23456;
  ASSERT_EQ(::chown(path.c_str(), kOwner, kGroup), 0);
  ASSERT_EQ(::chmod(path.c_str(), 02640), 0);  // set-group-ID survives too

  ASSERT_TRUE(Save(path, FormatDfa(ExampleDocument())));

  struct stat after {};
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_uid, kOwner);
  EXPECT_EQ(after.st_gid, kGroup);
  EXPECT_EQ(after.st_mode & 07777, 02640u);
  EXPECT_EQ(Contents(path), FormatDfa(ExampleDocument()));
}

// A process saving `bytes` to `path` over and over until it is killed;
// killed and collected at the latest when this goes.
test::TEndlessChild EndlessSaver(const fs::path& path, const std::string& bytes,
                                 TNewFile newFile) {
  return test::TEndlessChild([&] {
    for (;;) (void)detail::SaveAtomically(path, bytes, newFile);
  });
}

std::string LargeText() {
  return FormatDfa(StatesDocument(200000));  // about 8 MB
}

TEST_P(NewFileTest, KillMidSaveLeavesNothingThatTheNextSaveKeeps) {
  const fs::path path = folder_ / "a.dfa";
  const fs::path other = folder_ / "b.dfa";
  const std::string earlier = FormatDfa(StatesDocument(1));
  const std::string large = LargeText();
  ASSERT_TRUE(Save(path, earlier));

  for (const int delay : {1, 5, 15, 40, 90}) {
    SCOPED_TRACE("killed after " + std::to_string(delay) + " ms");
    test::TEndlessChild saver = EndlessSaver(path, large, GetParam());
    ASSERT_TRUE(saver.Started());
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    saver.Kill();

    const std::string now = Contents(path);
    EXPECT_TRUE(now == earlier || now == large) << now.size() << " bytes";
    for (const std::string& name : Listing(folder_)) {
      if (name == "a.dfa" || name == "b.dfa") continue;
      // Unnamed, the data has no name before it is complete.
      if (GetParam() == TNewFile::Unnamed) {
        EXPECT_EQ(Contents(folder_ / name).size(), large.size()) << name;
      }
    }
    ASSERT_TRUE(Save(other, earlier));
    EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"a.dfa", "b.dfa"}));
  }
}

// A named new file belongs to a save still running while its process
// lives, even stopped, and is only removed once that process is gone.
TEST_F(AtomicSaveTest, LeftoverStaysWhileItsWriterLives) {
  const fs::path path = folder_ / "a.dfa";
  const fs::path other = folder_ / "b.dfa";
  const std::string earlier = FormatDfa(StatesDocument(1));
  ASSERT_TRUE(SaveAtomically(path, earlier));
  ASSERT_TRUE(SaveAtomically(other, earlier));

  test::TEndlessChild saver = EndlessSaver(path, LargeText(), TNewFile::Named);
  ASSERT_TRUE(saver.Started());
  // Stop it where its new file is in the folder.
  bool caught = false;
  for (int attempt = 0; attempt < 500 && !caught; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt % 7));
    saver.Stop();
    caught = Listing(folder_).size() == 3;
    if (!caught) saver.Resume();
  }
  ASSERT_TRUE(caught) << "never stopped the saver mid-save";

  ASSERT_TRUE(SaveAtomically(other, earlier));
  EXPECT_EQ(Listing(folder_).size(), 3u);

  saver.Kill();
  ASSERT_TRUE(SaveAtomically(other, earlier));
  EXPECT_EQ(Listing(folder_), (std::vector<std::string>{"a.dfa", "b.dfa"}));
}

}  // namespace
}  // namespace morvane
