/*
 * Writes, lists, reads back and purges recovery entries, each a pair of files that share one name
 * in a folder. Apart from the counter behind new names, all state lives in that folder, so each
 * call looks at the disk afresh. The .info file marks an entry as complete: KeepAutomaton writes
 * it last, and both removal and purging take it away first. Listing and purging pass it through
 * SmallFileText and ParseKeptInfo, which reads what FormatKeptInfo writes. RunningWriterOf takes
 * apart the names NewKeptName builds, to tell whether their maker still runs.
 */
#include "storage/KeptAutomata.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <fstream>
#include <system_error>

#include "storage/AtomicSave.h"

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace morvane {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kDfaSuffix = ".dfa";
constexpr std::string_view kInfoSuffix = ".info";
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// An .info is a few hundred bytes; one much larger is none of ours.
constexpr std::size_t kMaxInfoBytes = 64 * 1024;

constexpr std::string_view kKept = "kept";
constexpr std::string_view kReason = "reason";
constexpr std::string_view kCaption = "caption";
constexpr std::string_view kOrigin = "origin";
// The order fixes the slots of `values` in ParseKeptInfo: 0 is kept, 1 reason, 2 caption, 3
// origin. Change both together.
constexpr std::array<std::string_view, 4> kKeys = {kKept, kReason, kCaption,
                                                   kOrigin};

std::string_view ReasonText(TKeepReason reason) {
  switch (reason) {
    case TKeepReason::Closed:
      return "closed";
    case TKeepReason::Unsaved:
      return "unsaved";
    case TKeepReason::BeforeSave:
      return "before-save";
  }
  return "closed";
}

// Compares with ReasonText, so each spelling stands in one place. A new reason must join the list
// here as well, or entries that carry it will not parse and so will not be listed.
std::optional<TKeepReason> ReasonOf(std::string_view text) {
  for (TKeepReason reason :
       {TKeepReason::Closed, TKeepReason::Unsaved, TKeepReason::BeforeSave}) {
    if (text == ReasonText(reason)) return reason;
  }
  return std::nullopt;
}

// A whole decimal number, nothing before or after it.
template <typename T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "12a" yields 12 with `stop`
  // before the "a" and is refused; so is a number too large for T. Signed types accept a leading
  // minus, but a plus or a space is refused.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

std::int64_t CurrentProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return ::getpid();
#endif
}

fs::path EntryFile(const fs::path& folder, std::string_view name,
                   std::string_view suffix) {
  // The suffix is appended as text; replace_extension would cut a name at its last dot.
  return folder / (std::string(name) + std::string(suffix));
}

// The text of a small file, or nullopt when it cannot be read or is larger
// than kMaxInfoBytes.
std::optional<std::string> SmallFileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Room for one byte beyond the limit: a file of exactly 65536 bytes passes, and a longer one
  // gives itself away by filling the extra byte. Reading instead of asking for the size also suits
  // /proc files, which report a size of 0.
  std::string text(kMaxInfoBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets eof and fail but not bad, so the usual case goes on and
  // gcount gives the true length.
  if (in.bad()) return std::nullopt;
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kMaxInfoBytes) return std::nullopt;
  return text;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  // Strictly longer, so a file called just ".info" does not count as an entry with an empty name.
  return text.size() > suffix.size() &&
         text.substr(text.size() - suffix.size()) == suffix;
}

std::optional<std::int64_t> ModifiedSeconds(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  // The file clock's epoch depends on the library, so the time is moved to the system clock before
  // it is compared with Unix seconds.
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::file_clock::to_sys(time).time_since_epoch())
      .count();
}

#ifdef __linux__
// What the kernel's process table says of process `pid`: whether it has
// ended (a zombie whose parent has not yet collected it has), and when it
// started, in seconds since the Unix epoch. Nullopt when it cannot be read.
struct TProcessStat {
  bool Ended = false;
  std::int64_t StartSeconds = 0;
};

std::optional<TProcessStat> ReadProcessStat(std::int64_t pid) {
  const std::optional<std::string> stat =
      SmallFileText("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return std::nullopt;
  // The program's name, in parentheses, may hold spaces and parentheses;
  // the fields after the last ")" are the state (field 3) and numbers, the
  // start time field 22.
  const std::size_t close = stat->rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::string_view rest = std::string_view(*stat).substr(close + 1);
  std::vector<std::string_view> fields;
  while (fields.size() < 20) {
    // When only spaces are left the search gives npos; min turns that into the remaining size, so
    // a line with too few fields ends up empty and is refused.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty()) return std::nullopt;
    const std::size_t end = std::min(rest.find(' '), rest.size());
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  const auto ticks = WholeNumber<std::int64_t>(fields[19]);
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  std::ifstream system("/proc/stat");
  std::string word;
  std::int64_t bootSeconds = -1;
  while (system >> word) {
    if (word == "btime") {
      system >> bootSeconds;
      break;
    }
  }
  if (!ticks || ticksPerSecond <= 0 || bootSeconds < 0) return std::nullopt;
  // The start time counts clock ticks since boot: at 100 ticks per second, 12345 ticks after a
  // boot at 1700000000 give 1700000123.
  return TProcessStat{fields[0] == "Z" || fields[0] == "X",
                      bootSeconds + *ticks / ticksPerSecond};
}
#endif

bool ProcessRuns(std::int64_t pid) {
#ifdef _WIN32
  HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                 static_cast<DWORD>(pid));
  // Another user's process cannot be asked, but it runs.
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  // An ended process can still be opened while someone holds a handle to it, so opening it proves
  // nothing and the exit code decides.
  const bool running =
      ::GetExitCodeProcess(process, &code) != 0 && code == STILL_ACTIVE;
  ::CloseHandle(process);
  return running;
#else
  // kill reads zero and negative numbers as process groups, which would answer for something other
  // than this one process.
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only checks that the process exists; EPERM means it does, under
  // another user. A zombie also passes, hence the further look in RunningWriterOf on Linux.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

}  // namespace

std::int64_t SecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string NewKeptName() {
  // Atomic, so threads that ask within the same millisecond still get different names.
  static std::atomic<unsigned long> count{0};
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::system_clock::now().time_since_epoch())
          .count();
  return std::to_string(milliseconds) + "-" +
         std::to_string(CurrentProcessId()) + "-" + std::to_string(++count);
}

std::optional<std::int64_t> RunningWriterOf(std::string_view name) {
  const std::size_t first = name.find('-');
  const std::size_t second =
      first == std::string_view::npos ? first : name.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto milliseconds = WholeNumber<std::int64_t>(name.substr(0, first));
  const auto pid =
      WholeNumber<std::int64_t>(name.substr(first + 1, second - first - 1));
  // "1798254000123-4711-1" passes; a fourth part does not, since "1-2" is no whole number.
  if (!milliseconds || !pid ||
      !WholeNumber<unsigned long>(name.substr(second + 1)))
    return std::nullopt;
  // This process's own id may have been an ended one's too: the start
  // time below tells them apart.
  if (*pid != CurrentProcessId() && !ProcessRuns(*pid)) return std::nullopt;
#ifdef __linux__
  // A process that started after the name was made did not make it. The
  // start time is known to the second, the name's time to the millisecond.
  const std::optional<TProcessStat> stat = ReadProcessStat(*pid);
  // The name's time is cut to seconds and one more is allowed for rounding: for a name made at
  // 5000900 ms, a start at 5001 passes and one at 5002 does not. If the process table cannot be
  // read, the check of the id alone stands.
  if (stat && (stat->Ended || stat->StartSeconds > *milliseconds / 1000 + 1))
    return std::nullopt;
#endif
  return pid;
}

fs::path KeptDfaPath(const fs::path& folder, std::string_view name) {
  return EntryFile(folder, name, kDfaSuffix);
}

std::string FormatKeptInfo(const TKeptAutomaton& entry) {
  std::string text;
  text.append(kKept)
      .append("=")
      .append(std::to_string(entry.Kept))
      .append("\n");
  text.append(kReason)
      .append("=")
      .append(ReasonText(entry.Reason))
      .append("\n");
  text.append(kCaption).append("=").append(entry.Caption).append("\n");
  // By now all four keys are taken, so a line within the origin that begins with "kept=" is still
  // read as part of it.
  text.append(kOrigin).append("=").append(entry.Origin).append("\n");
  return text;
}

std::optional<TKeptAutomaton> ParseKeptInfo(std::string_view name,
                                            std::string_view text) {
  const std::size_t firstBreak = text.find('\n');
  // The first line alone decides. In a file with LF ends, a CR before a later line break therefore
  // stays in the value.
  const std::string_view lineEnd = firstBreak != std::string_view::npos &&
                                           firstBreak > 0 &&
                                           text[firstBreak - 1] == '\r'
                                       ? "\r\n"
                                       : "\n";
  std::array<std::optional<std::string>, kKeys.size()> values;
  std::optional<std::string>* current = nullptr;
  while (!text.empty()) {
    const std::size_t end = text.find(lineEnd);
    const std::string_view line = text.substr(0, end);
    // Without a further line end the last piece runs to the end of the text, so a missing final
    // line break does no harm.
    text.remove_prefix(end == std::string_view::npos ? text.size()
                                                     : end + lineEnd.size());
    const std::size_t equals = line.find('=');
    const auto key =
        std::find(kKeys.begin(), kKeys.end(), line.substr(0, equals));
    // A line without "=" may equal a key as a whole, so "=" is tested too. A repeated key fails
    // the last test and continues the current value.
    if (equals != std::string_view::npos && key != kKeys.end() &&
        !values[static_cast<std::size_t>(key - kKeys.begin())]) {
      current = &values[static_cast<std::size_t>(key - kKeys.begin())];
      *current = std::string(line.substr(equals + 1));
    } else if (current != nullptr) {
      // A value that holds a line break goes on here.
      (*current)->append(lineEnd).append(line);
    } else {
      return std::nullopt;
    }
  }
  for (const auto& value : values) {
    // A key with nothing after "=" holds an empty string and passes; only an absent key refuses
    // the text.
    if (!value) return std::nullopt;
  }
  const auto kept = WholeNumber<std::int64_t>(*values[0]);
  const auto reason = ReasonOf(*values[1]);
  if (!kept || !reason) return std::nullopt;
  return TKeptAutomaton{std::string(name), *reason, std::move(*values[2]),
                        std::move(*values[3]), *kept};
}

std::string KeepAutomaton(const fs::path& folder, const TKeptAutomaton& entry,
                          std::string_view dfaBytes) {
  const fs::path dfa = EntryFile(folder, entry.Name, kDfaSuffix);
  if (!SaveAtomically(dfa, dfaBytes)) return "cannot write " + dfa.string();
  const fs::path info = EntryFile(folder, entry.Name, kInfoSuffix);
  // If this fails for a new entry, its .dfa stays behind as a stray half, unlisted until
  // PurgeKeptAutomata finds it old enough.
  if (!SaveAtomically(info, FormatKeptInfo(entry)))
    return "cannot write " + info.string();
  return {};
}

std::vector<TKeptAutomaton> ListKeptAutomata(const fs::path& folder) {
  std::vector<TKeptAutomaton> entries;
  std::error_code error;
  // A folder that cannot be opened gives an empty range, hence an empty list.
  for (const fs::directory_entry& file :
       fs::directory_iterator(folder, error)) {
    const std::string fileName = file.path().filename().string();
    if (!EndsWith(fileName, kInfoSuffix)) continue;
    const std::string name =
        fileName.substr(0, fileName.size() - kInfoSuffix.size());
    std::error_code ignored;
    if (!fs::is_regular_file(EntryFile(folder, name, kDfaSuffix), ignored))
      continue;
    const std::optional<std::string> text = SmallFileText(file.path());
    if (!text) continue;
    if (std::optional<TKeptAutomaton> entry = ParseKeptInfo(name, *text)) {
      entries.push_back(std::move(*entry));
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const TKeptAutomaton& a, const TKeptAutomaton& b) {
              if (a.Kept != b.Kept) return a.Kept > b.Kept;
              // Within one second the name decides, so the order does not depend on how the folder
              // is read.
              return a.Name > b.Name;
            });
  return entries;
}

bool RemoveKeptAutomaton(const fs::path& folder, std::string_view name) {
  std::error_code info;
  std::error_code dfa;
  fs::remove(EntryFile(folder, name, kInfoSuffix), info);
  // Stopping here leaves the .dfa beside its .info, so the entry stays whole. A file already
  // missing is no error to fs::remove.
  if (info) return false;
  fs::remove(EntryFile(folder, name, kDfaSuffix), dfa);
  return !dfa;
}

void PurgeKeptAutomata(const fs::path& folder, std::int64_t now) {
  // At 1798254000 the limit is 1795662000; an entry kept at exactly that second stays, as the
  // comparisons are strict.
  const std::int64_t oldest = now - kKeptDays * kSecondsPerDay;
  const auto old = [oldest](const fs::path& path) {
    const std::optional<std::int64_t> modified = ModifiedSeconds(path);
    // A file whose time cannot be read counts as not old and stays.
    return modified && *modified < oldest;
  };
  // Removal waits until the loop is over: with its .info already gone, a .dfa would be judged as a
  // stray half by its own file time.
  std::vector<fs::path> doomed;
  std::error_code error;
  for (const fs::directory_entry& file :
       fs::directory_iterator(folder, error)) {
    const std::string fileName = file.path().filename().string();
    const bool isInfo = EndsWith(fileName, kInfoSuffix);
    if (!isInfo && !EndsWith(fileName, kDfaSuffix)) continue;
    const std::string name = fileName.substr(
        0, fileName.size() - (isInfo ? kInfoSuffix : kDfaSuffix).size());
    // Read for a .dfa too, so both halves of an entry get the same verdict.
    const fs::path info = EntryFile(folder, name, kInfoSuffix);
    std::optional<TKeptAutomaton> entry;
    if (const std::optional<std::string> text = SmallFileText(info)) {
      entry = ParseKeptInfo(name, *text);
    }
    // An entry goes by its own time; a stray half by its file's.
    if (entry ? entry->Kept < oldest : old(file.path())) {
      doomed.push_back(file.path());
    }
  }
  // The .info files go first, so that no entry is ever listed half gone.
  std::stable_partition(doomed.begin(), doomed.end(), [](const fs::path& path) {
    return path.extension() == kInfoSuffix;
  });
  // A file that cannot be removed does not hold up the others.
  for (const fs::path& path : doomed) fs::remove(path, error);
}

}  // namespace morvane
