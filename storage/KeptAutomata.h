// Automata kept in the recovery folder (RecoveryFolder.h) so that closing a
// window, a crash or a killed save loses no work.
//
// Each kept automaton is two files, NAME.dfa and NAME.info, NAME unique in
// the folder. NAME.dfa holds the document's bytes as the .dfa writer writes
// them (or, for a file about to be written in place, that file's earlier
// bytes). NAME.info is written after it, as a whole (SaveAtomically), so an
// entry whose .info exists is complete. The .info is a few lines
// "key=value":
//
//   kept=1798254000            seconds since the Unix epoch
//   reason=closed              a window closed with changes
//          unsaved             the open window's work, rewritten a few
//                              seconds after each edit and removed when it
//                              is saved or closed without changes
//          before-save         the earlier bytes of a file written in place,
//                              left behind only when that save was killed
//   caption=Untitled DFA 3     the window's caption, UTF-8
//   origin=/home/ann/a.dfa     the file it came from, as the system's bytes;
//                              empty for a new automaton
//
// Lines end in LF (a file whose first line ends in CRLF is read with CRLF
// ends). Values are raw bytes up to the line end, so a file name that holds
// a line break is written as it is: a line that does not begin with one of
// the four keys not given yet continues the value before it. The keys may
// come in any order; the writer here gives caption and origin last, where
// this rule reads them back whole.
//
// Only complete entries are listed: both files present and the .info read
// by these rules, each key once. Entries kept more than kKeptDays days ago
// go, and so do the stray halves of entries (a .dfa without its .info, an
// .info that cannot be read) once their files are that old.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

inline constexpr std::int64_t kKeptDays = 30;

enum class TKeepReason { Closed, Unsaved, BeforeSave };

struct TKeptAutomaton {
  std::string Name;  // NAME of NAME.dfa and NAME.info
  TKeepReason Reason = TKeepReason::Closed;
  std::string Caption;
  std::string Origin;
  std::int64_t Kept = 0;  // seconds since the Unix epoch
};

// A name no other entry has or will have: "MILLISECONDS-PID-COUNTER", the
// time of the call, this process's id and a count within the process.
[[nodiscard]] std::string NewKeptName();

// The process whose NewKeptName() made `name`, while it still runs: its id
// when that process is alive (not ended, nor a zombie waiting for its
// parent) and started before the name was made (so a process id taken over
// by a later program does not count), nullopt otherwise, and for a name of
// another form.
[[nodiscard]] std::optional<std::int64_t> RunningWriterOf(
    std::string_view name);

// The .dfa file of the entry `name` in `folder`.
[[nodiscard]] std::filesystem::path KeptDfaPath(
    const std::filesystem::path& folder, std::string_view name);

// Writes `entry` (its Name made by NewKeptName) with `dfaBytes` into
// `folder`: the .dfa first, then the .info, each replacing what the entry
// had. Returns an empty text, or why the entry could not be kept
// ("cannot write PATH").
[[nodiscard]] std::string KeepAutomaton(const std::filesystem::path& folder,
                                        const TKeptAutomaton& entry,
                                        std::string_view dfaBytes);

// The complete entries in `folder`, newest first (the later Kept, then the
// later name).
[[nodiscard]] std::vector<TKeptAutomaton> ListKeptAutomata(
    const std::filesystem::path& folder);

// Removes the entry `name`: the .info first, so that an entry half removed
// is never listed. Returns false when a file that is there stays.
bool RemoveKeptAutomaton(const std::filesystem::path& folder,
                         std::string_view name);

// Removes what is older than kKeptDays days at `now` (seconds since the
// Unix epoch), by the rules above.
void PurgeKeptAutomata(const std::filesystem::path& folder, std::int64_t now);

// The .info text of `entry`, and an entry read back from such a text
// (nullopt when it is not one); the file functions above use these.
[[nodiscard]] std::string FormatKeptInfo(const TKeptAutomaton& entry);
[[nodiscard]] std::optional<TKeptAutomaton> ParseKeptInfo(
    std::string_view name, std::string_view text);

// Seconds since the Unix epoch, now.
[[nodiscard]] std::int64_t SecondsNow();

}  // namespace morvane
