// Reading whole files on the real disk, and the reason given for each file
// that cannot be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/DfaFile.h"
#include "storage/FileBytes.h"
#include "tests/storage/DocumentBuilder.h"
#include "tests/storage/OnDisk.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;

using test::Contents;
using test::WriteBytes;

using FileBytesTest = test::TScratchFolderTest;

// 1 GiB, 2^30 bytes. kBeyond is the wording a refusal puts in brackets after "too large to open",
// so change the two together.
constexpr std::size_t kLimit = std::size_t{1} << 30;
constexpr std::string_view kBeyond = "more than 1 GiB";

TEST_F(FileBytesTest, ReadsEveryByte) {
  std::string bytes;
  // 196,615 bytes: three blocks of 65,536 and a rest of 7, so a reader that works in blocks must
  // also get a short last one right. The cast keeps the low eight bits of i * 7; as 7 is odd,
  // every 256 bytes in a row hold each byte value once, NUL, CR and LF included.
  for (int i = 0; i < 3 * 65536 + 7; ++i) bytes += static_cast<char>(i * 7);
  // The empty file comes first: it must read as an empty string, not as a refusal.
  for (const std::string& content : {std::string(), bytes}) {
    SCOPED_TRACE(content.size());
    WriteBytes(folder_ / "a.dfa", content);
    const TReadResult<std::string> read =
        ReadFileBytes(folder_ / "a.dfa", kLimit, kBeyond);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, content);
  }
}

// `text` is the whole error text, compared word for word, the system's own wording after the colon
// included.
struct TRefusalCase {
  const char* name;
  fs::path path;
  std::string text;
};

TEST_F(FileBytesTest, SaysWhyAFileCannotBeRead) {
  fs::create_directory(folder_ / "folder.dfa");
  // A link's target is looked up from the link's own folder, so this one leads to itself and can
  // never be resolved.
  fs::create_symlink("loop.dfa", folder_ / "loop.dfa");
  // /dev/zero can be opened but never ends, so it has to be refused for its kind, not by reading
  // it. The last name is 256 bytes, one more than the 255 that Linux file systems commonly allow.
  const std::vector<TRefusalCase> cases = {
      {"missing", folder_ / "missing.dfa",
       "cannot read: No such file or directory"},
      {"empty path", "", "cannot read: No such file or directory"},
      {"folder", folder_ / "folder.dfa", "cannot read: Is a directory"},
      {"device", "/dev/zero", "cannot read: Not a regular file"},
      {"link loop", folder_ / "loop.dfa",
       "cannot read: Too many levels of symbolic links"},
      {"name past the limit", folder_ / std::string(256, 'n'),
       "cannot read: File name too long"},
  };
  for (const TRefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TReadResult<std::string> read =
        ReadFileBytes(c.path, kLimit, kBeyond);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().Kind, TReadFailure::CannotRead);
    EXPECT_EQ(read.error().Text, c.text);
  }
}

TEST_F(FileBytesTest, FileWithoutReadPermissionCannotBeRead) {
  if (const std::string why = test::OutOfOrdinaryReach(folder_); !why.empty()) {
    GTEST_SKIP() << why;
  }
  const fs::path path = folder_ / "a.dfa";
  ASSERT_TRUE(WriteDfaFile(ExampleDocument(), path));
  // With no permission bits left even the owner is refused, so the ordinary user can own the file
  // and still not read it. Root would read it all the same, which is why the read below runs as
  // that user.
  fs::permissions(path, fs::perms::none);
  test::GiveToOrdinaryUser(path);
  EXPECT_EQ(test::AsOrdinaryUser([&] {
              return test::RefusalMismatch(ReadDfaFile(path),
                                           TDfaReadFailure::CannotRead,
                                           "cannot read: Permission denied");
            }),
            "");
}

// The size is checked before anything is read: a sparse file of 6 GiB,
// which takes no room on disk, is refused without the memory it would take.
TEST_F(FileBytesTest, FileBeyondTheLimitIsRefusedBeforeItIsRead) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  const fs::path path = folder_ / "sparse.dfa";
  WriteBytes(path, "[Alphabet]\r\n0=a\r\n");
  // Growing the file leaves a hole after the 17 bytes written. 6 GiB lies past both limits checked
  // below, 1 GiB and 4 GiB, so one file serves for both.
  fs::resize_file(path, std::uintmax_t{6} << 30);
  // With only 16 MiB to spare, a reader that made room before checking the size would fail for
  // want of memory, and the reason in brackets would differ.
  EXPECT_EQ(test::WithLittleMemory(16 << 20,
                                   [&] {
                                     return test::RefusalMismatch(
                                         ReadFileBytes(path, kLimit, kBeyond),
                                         TReadFailure::TooLarge,
                                         "the automaton is too large to open "
                                         "(more than 1 GiB)");
                                   }),
            "");
  // The .dfa reader's own limit is the largest text it can hold.
  EXPECT_EQ(test::WithLittleMemory(16 << 20,
                                   [&] {
                                     return test::RefusalMismatch(
                                         ReadDfaFile(path),
                                         TDfaReadFailure::TooLarge,
                                         "the automaton is too large to open "
                                         "(a text of 4 GiB or more)");
                                   }),
            "");
}

// `read` tells whether the file should be read whole; if not, the refusal must be TooLarge.
struct TLimitCase {
  const char* name;
  fs::path path;
  std::size_t limit;
  bool read;
};

// Up to the limit a file reads whole; past it, also where the system does
// not know the size in advance (0 under /proc), the reading stops there.
TEST_F(FileBytesTest, ReadsUpToTheLimitAndNoFurther) {
  const fs::path path = folder_ / "a.dfa";
  WriteBytes(path, std::string(100000, 'x'));
  // The limit itself is allowed: 100,000 bytes pass at 100,000 and fail at 99,999.
  const std::vector<TLimitCase> cases = {
      {"at the limit", path, 100000, true},
      {"a byte past it", path, 99999, false},
      {"unknown size, within", "/proc/self/cmdline", 1 << 20, true},
      {"unknown size, past it", "/proc/self/maps", 64, false},
  };
  for (const TLimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TReadResult<std::string> read = ReadFileBytes(c.path, c.limit, "why");
    EXPECT_EQ(read.has_value(), c.read);
    if (read) {
      // A reader that believed the size of 0 given under /proc would return an empty text here and
      // seem to succeed.
      EXPECT_FALSE(read->empty());
      EXPECT_LE(read->size(), c.limit);
    } else {
      EXPECT_EQ(read.error().Kind, TReadFailure::TooLarge);
      EXPECT_EQ(read.error().Text, "the automaton is too large to open (why)");
    }
  }
}

TEST_F(FileBytesTest, FileBeyondMemoryIsTooLarge) {
  if (test::kAddressSanitizer) {
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  }
  const fs::path path = folder_ / "a.dfa";
  // A little over 64 MiB: far below kLimit, so the size check lets it through, but more than the
  // 16 MiB of room given below. The kind is TooLarge as before; only the reason in brackets tells
  // the two apart.
  WriteBytes(path, "[Alphabet]\r\n0=a\r\n" + std::string(64 << 20, ';'));
  EXPECT_EQ(test::WithLittleMemory(16 << 20,
                                   [&] {
                                     return test::RefusalMismatch(
                                         ReadFileBytes(path, kLimit, kBeyond),
                                         TReadFailure::TooLarge,
                                         "the automaton is too large to open "
                                         "(it does not fit in memory)");
                                   }),
            "");
}

}  // namespace
}  // namespace morvane
