// The kept automata of the recovery folder: the .info text and its reading
// rules, which entries are listed and in what order, removal and the
// 30-day purge, and telling an entry of a running process from one whose
// process is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "storage/DfaFile.h"
#include "storage/KeptAutomata.h"
#include "tests/storage/DocumentBuilder.h"
#include "tests/storage/OnDisk.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::Contents;
using test::Listing;
using test::WriteBytes;

// In seconds, the unit of the Kept field.
constexpr std::int64_t kDay = 24 * 60 * 60;
// A fixed "now" that is handed to PurgeKeptAutomata, so ages around the 30-day limit are exact to
// the second and don't depend on the clock.
constexpr std::int64_t kNow = 1'800'000'000;

// `kept` comes third here but last in the returned braces, which follow the field order of
// TKeptAutomaton; this lets caption and origin have defaults.
TKeptAutomaton Entry(std::string name, TKeepReason reason, std::int64_t kept,
                     std::string caption = "Untitled DFA 1",
                     std::string origin = "") {
  return {std::move(name), reason, std::move(caption), std::move(origin), kept};
}

// EXPECT rather than ASSERT, so that one run reports every field that differs.
void ExpectSameEntry(const TKeptAutomaton& got, const TKeptAutomaton& want) {
  EXPECT_EQ(got.Name, want.Name);
  EXPECT_EQ(got.Reason, want.Reason);
  EXPECT_EQ(got.Caption, want.Caption);
  EXPECT_EQ(got.Origin, want.Origin);
  EXPECT_EQ(got.Kept, want.Kept);
}

std::vector<std::string> NamesOf(const std::vector<TKeptAutomaton>& entries) {
  std::vector<std::string> names;
  for (const TKeptAutomaton& entry : entries) names.push_back(entry.Name);
  return names;
}

// Gives `path` a modification time `age` seconds before kNow.
void Age(const fs::path& path, std::int64_t age) {
  const auto when =
      std::chrono::system_clock::time_point(std::chrono::seconds(kNow - age));
  // File times use a clock of their own whose epoch may differ from the system clock's, hence the
  // conversion.
  fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
}

TEST(KeptInfoTest, WritesTheAgreedLines) {
  // The name "n" appears nowhere in the text: an entry's name lives in its file names, which is
  // why ParseKeptInfo takes it as an argument.
  EXPECT_EQ(FormatKeptInfo(Entry("n", TKeepReason::BeforeSave, 1798254000,
                                 "/home/ann/a.dfa", "/home/ann/a.dfa")),
            "kept=1798254000\nreason=before-save\ncaption=/home/ann/a.dfa\n"
            "origin=/home/ann/a.dfa\n");
}

TEST(KeptInfoTest, ReadsBackWhatItWrites) {
  // Case "e" is the hard one: its origin holds lines that look like the fields kept and caption.
  // Origin is written last, when both have already been given, so these lines must come back as
  // part of the origin. In "f" the origin ends in a break of its own, and only the one break added
  // after it may be dropped.
  const std::vector<TKeptAutomaton> cases = {
      Entry("a", TKeepReason::Closed, 0),
      Entry("b", TKeepReason::Unsaved, kNow, "Untitled DFA 12"),
      Entry("c", TKeepReason::BeforeSave, kNow, "/tmp/x.dfa", "/tmp/x.dfa"),
      // Any byte a file name may hold, "=" and line breaks included.
      Entry("d", TKeepReason::Closed, kNow, "/tmp/a=b\xFF\x01.dfa",
            "/tmp/a=b\xFF\x01.dfa"),
      Entry("e", TKeepReason::Closed, kNow, "/tmp/two\nlines.dfa",
            "/tmp/two\nlines\r\nkept=1\ncaption=x\n\n"),
      Entry("f", TKeepReason::Closed, kNow, "", "/ends/in/a/break\n"),
  };
  for (const TKeptAutomaton& entry : cases) {
    SCOPED_TRACE(FormatKeptInfo(entry));
    const std::optional<TKeptAutomaton> back =
        ParseKeptInfo(entry.Name, FormatKeptInfo(entry));
    // Must be an ASSERT, as the next step dereferences the optional.
    ASSERT_TRUE(back.has_value());
    ExpectSameEntry(*back, entry);
  }
}

TEST(KeptInfoTest, ReadsOtherOrdersAndLineEnds) {
  const TKeptAutomaton want =
      Entry("n", TKeepReason::BeforeSave, 42, "/tmp/x.dfa", "/tmp/x.dfa");
  // Between them the texts put origin first and last, end lines in CR LF, and leave out the final
  // break. None of this may leak into a value, such as a '\r' at the end of the caption.
  for (
      const std::string& text :
      {"origin=/tmp/x.dfa\nreason=before-save\ncaption=/tmp/x.dfa\nkept=42\n"s,
       "reason=before-save\r\ncaption=/tmp/x.dfa\r\norigin=/tmp/x.dfa\r\n"
       "kept=42\r\n"s,
       "kept=42\nreason=before-save\ncaption=/tmp/x.dfa\norigin=/tmp/x.dfa"s}) {
    SCOPED_TRACE(text);
    const std::optional<TKeptAutomaton> got = ParseKeptInfo("n", text);
    ASSERT_TRUE(got.has_value());
    ExpectSameEntry(*got, want);
  }
}

TEST(KeptInfoTest, RefusesTextsThatAreNoEntry) {
  // Valid by itself, so a text that ends in it is refused for what stands before it. The origin
  // may be empty, but its line must be there.
  const std::string rest = "caption=c\norigin=\n";
  for (const std::string& text : {
           ""s,
           "kept=1\nreason=closed\ncaption=c\n"s,  // no origin
           "kept=1\nreason=lost\n" + rest,         // unknown reason
           "kept=soon\nreason=closed\n" + rest,    // not a number
           "kept=-\nreason=closed\n" + rest,
           "kept=\nreason=closed\n" + rest,
           "kept=1\nkept=2\nreason=closed\n" + rest,  // 1, a break, kept=2
           "note=x\nkept=1\nreason=closed\n" + rest,  // a stranger first
           "kept=1\nreason=closed\nreason=unsaved\n" + rest,
       }) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseKeptInfo("n", text).has_value());
  }
}

class KeptAutomataTest : public test::TScratchFolderTest {
 protected:
  // Keeps an entry named `name` holding `bytes`, as the window does.
  void Keep(const TKeptAutomaton& entry, const std::string& bytes = "x") {
    // KeepAutomaton returns "" on success and otherwise the reason. A failed ASSERT leaves only
    // this helper, not the test that called it, which then goes on without the entry.
    ASSERT_EQ(KeepAutomaton(folder_, entry, bytes), "");
  }
};

TEST_F(KeptAutomataTest, KeepsTheDocumentsBytesAndListsTheEntry) {
  const std::string bytes = FormatDfa(ExampleDocument());
  const TKeptAutomaton entry =
      Entry(NewKeptName(), TKeepReason::Closed, kNow, "/a/b.dfa", "/a/b.dfa");
  Keep(entry, bytes);
  // Listing is sorted, so .dfa comes before .info; the exact match also shows that no temporary
  // file stays behind.
  EXPECT_EQ(Listing(folder_), std::vector<std::string>(
                                  {entry.Name + ".dfa", entry.Name + ".info"}));
  EXPECT_EQ(Contents(KeptDfaPath(folder_, entry.Name)), bytes);
  const std::vector<TKeptAutomaton> listed = ListKeptAutomata(folder_);
  ASSERT_EQ(listed.size(), 1u);
  ExpectSameEntry(listed.front(), entry);

  // Keeping again under the same name replaces both files.
  TKeptAutomaton later = entry;
  later.Reason = TKeepReason::Unsaved;
  later.Kept = kNow + 5;
  Keep(later, "newer");
  EXPECT_EQ(Contents(KeptDfaPath(folder_, entry.Name)), "newer");
  // The size is checked before front(), which must not be called on an empty list.
  ASSERT_EQ(ListKeptAutomata(folder_).size(), 1u);
  ExpectSameEntry(ListKeptAutomata(folder_).front(), later);
}

TEST_F(KeptAutomataTest, ListsCompleteEntriesNewestFirst) {
  Keep(Entry("1000-1-1", TKeepReason::Closed, kNow - 60));
  Keep(Entry("1000-1-3", TKeepReason::BeforeSave, kNow));
  // It shares its time with "1000-1-3", kept just before. Such ties go by name, the greater first,
  // so 1000-1-3 is expected ahead of 1000-1-2.
  Keep(Entry("1000-1-2", TKeepReason::Unsaved, kNow));  // same second
  Keep(Entry("old", TKeepReason::Closed, kNow - 3600));
  // Halves and strangers are not listed.
  WriteBytes(folder_ / "only-dfa.dfa", "x");
  WriteBytes(folder_ / "only-info.info",
             FormatKeptInfo(Entry("only-info", TKeepReason::Closed, kNow)));
  WriteBytes(folder_ / "broken.dfa", "x");
  WriteBytes(folder_ / "broken.info", "kept=soon\n");
  WriteBytes(folder_ / "notes.txt", "x");
  // An .info far beyond any of ours is not read, however it begins.
  WriteBytes(folder_ / "huge.dfa", "x");
  // The 102,400 extra bytes follow the origin, the last field, and would simply read as more of
  // it. The text is well formed, so only its size keeps this entry off the list.
  WriteBytes(folder_ / "huge.info",
             FormatKeptInfo(Entry("huge", TKeepReason::Closed, kNow)) +
                 std::string(100 * 1024, 'x'));
  // A folder whose name ends in .info must neither be listed nor stop the listing.
  fs::create_directory(folder_ / "folder.info");
  EXPECT_EQ(
      NamesOf(ListKeptAutomata(folder_)),
      std::vector<std::string>({"1000-1-3", "1000-1-2", "1000-1-1", "old"}));
}

TEST_F(KeptAutomataTest, ListsNothingWithoutAFolder) {
  // The folder may not exist before anything is kept, so that counts as an empty list and not as
  // an error.
  EXPECT_TRUE(ListKeptAutomata(folder_ / "missing").empty());
}

TEST_F(KeptAutomataTest, RemovesBothFiles) {
  Keep(Entry("a", TKeepReason::Closed, kNow));
  Keep(Entry("b", TKeepReason::Closed, kNow));
  EXPECT_TRUE(RemoveKeptAutomaton(folder_, "a"));
  EXPECT_EQ(Listing(folder_), std::vector<std::string>({"b.dfa", "b.info"}));
  // True means that the entry is no longer there, not that this call deleted it, so removing twice
  // is harmless.
  EXPECT_TRUE(RemoveKeptAutomaton(folder_, "a"));  // already gone
}

TEST_F(KeptAutomataTest, KeepingIntoAFolderThatIsGoneSaysWhy) {
  const fs::path missing = folder_ / "missing";
  // The folder is not created on the way, and the message names the .dfa, the file whose writing
  // fails first.
  EXPECT_EQ(KeepAutomaton(missing, Entry("a", TKeepReason::Closed, kNow), "x"),
            "cannot write " + (missing / "a.dfa").string());
}

TEST_F(KeptAutomataTest, PurgeRemovesWhatIsOlderThanThirtyDays) {
  // Entries go by the time written in them, whatever their files' times.
  Keep(Entry("old", TKeepReason::Closed, kNow - 30 * kDay - 1));
  Keep(Entry("young", TKeepReason::Unsaved, kNow - 30 * kDay));
  // Halves go by their files' times.
  for (const char* name : {"old-half.dfa", "young-half.dfa", "old-bad.info",
                           "old-bad.dfa", "old-notes.txt"}) {
    // "x" is no valid .info text, so old-bad.info and old-bad.dfa don't make an entry, though both
    // files are there. With no written time to go by, they are treated as halves.
    WriteBytes(folder_ / name, "x");
  }
  for (const char* name :
       {"old-half.dfa", "old-bad.info", "old-bad.dfa", "old-notes.txt"}) {
    // These files were just written by the real clock, which has no fixed relation to kNow, so
    // their times must be set. Ten seconds on either side of the limit separate old from young.
    Age(folder_ / name, 30 * kDay + 10);
  }
  Age(folder_ / "young-half.dfa", 30 * kDay - 10);
  PurgeKeptAutomata(folder_, kNow);
  // old-notes.txt is as old as the purged halves but is neither .dfa nor .info, and the purge
  // leaves such files alone.
  EXPECT_EQ(Listing(folder_),
            std::vector<std::string>({"old-notes.txt", "young-half.dfa",
                                      "young.dfa", "young.info"}));
}

TEST(KeptNameTest, NamesAreUniqueAndTellTheirProcess) {
  const std::string first = NewKeptName();
  const std::string second = NewKeptName();
  EXPECT_NE(first, second);
  EXPECT_EQ(RunningWriterOf(first), std::int64_t{::getpid()});
  // The process id stands between two dashes, as the middle part of a name; the part before it is
  // a time in milliseconds since 1970.
  EXPECT_NE(first.find("-" + std::to_string(::getpid()) + "-"),
            std::string::npos);
  // An earlier process that had this id made a name before this one began.
  EXPECT_EQ(RunningWriterOf("1000-" + std::to_string(::getpid()) + "-1"),
            std::nullopt);
}

TEST(KeptNameTest, AProcessThatIsGoneWritesNoMore) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // _exit ends the child at once, without running exit handlers or flushing buffers copied from
  // the parent, so it can't add to the test output.
  if (child == 0) ::_exit(0);
  // Collecting the child frees its process id, so by the check below no process of that id is
  // left.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The name gets the current time, so it can't be turned down for predating the process; what
  // must decide is that the process is gone.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_EQ(
      RunningWriterOf(std::to_string(now) + "-" + std::to_string(child) + "-1"),
      std::nullopt);
}

TEST(KeptNameTest, AKilledProcessNotYetCollectedWritesNoMore) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // pause() holds the child until the kill, so it is sure to be alive at the first check. The
  // _exit keeps it from running on into the parent's test code should pause() ever return.
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const std::string name =
      std::to_string(now) + "-" + std::to_string(child) + "-1";
  // The same name is checked before and after the kill, so the later nullopt can only come from
  // the child's end and not from a malformed name.
  EXPECT_EQ(RunningWriterOf(name), std::int64_t{child});
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  // A zombie until collected: waitid with WNOWAIT waits for the end and
  // leaves it uncollected.
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT),
            0);
  // A zombie still owns its process id, and kill() with signal 0 would still succeed on it. That
  // the id exists is therefore not enough to count as running.
  EXPECT_EQ(RunningWriterOf(name), std::nullopt);
  // Collects the zombie, which would otherwise stay for as long as the test process runs.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
}

TEST(KeptNameTest, AProcessThatStartedLaterDidNotWriteIt) {
  // The parent of the tests runs, but it was not running in 1970.
  const std::string parent = std::to_string(::getppid());
  // 1000 is one second after the start of 1970, in milliseconds.
  EXPECT_EQ(RunningWriterOf("1000-" + parent + "-1"), std::nullopt);
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // Same process id, and only the time differs: a name made now can be the parent's, so its id is
  // returned.
  EXPECT_EQ(RunningWriterOf(std::to_string(now) + "-" + parent + "-1"),
            std::int64_t{::getppid()});
}

TEST(KeptNameTest, NamesOfOtherFormsHaveNoWriter) {
  // A name needs exactly three parts, and these break that in different ways: too few or too many,
  // an empty part, or letters where a number belongs. Names such as "old" in the tests above can
  // still be kept and listed; they just have no writer.
  for (const char* name : {"", "before-save", "1-2", "1-2-", "x-1-1", "1-x-1",
                           "1--1", "1-2-3-4"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(RunningWriterOf(name), std::nullopt);
  }
}

}  // namespace
}  // namespace morvane
