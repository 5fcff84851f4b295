// The copy of a file's earlier bytes kept while the file is written in
// place, so that a save that fails or is killed part-way never loses them.
//
// A copy is a kept automaton (KeptAutomata.h) of the reason before-save:
// two files in the recovery folder, NAME.dfa with the earlier bytes and
// NAME.info describing them, NAME made by NewKeptName.
// The .info is written after the .dfa is complete and on disk, and put in
// place whole by a rename, so a .dfa without its .info is a copy that was
// never finished; keeping a copy removes those that a killed process left
// (and its NAME.info.part), once that process is gone. The .info holds
// one "key=value" line per key, each ended by a line feed:
//   reason=before-save
//   caption=<the file name of the file written in place>
//   origin=<its absolute path, as the system's bytes>
//   kept=<seconds since the Unix epoch>
// A save that succeeds removes its copy; one that is killed leaves it, to
// be offered back at the next start.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace morvane {

// A kept copy's two files, or the reason there is none.
struct TKeptCopy {
  std::filesystem::path Dfa;  // empty when there is none
  std::filesystem::path Info;
  std::string Reason;  // why there is none; empty when Dfa is set
  explicit operator bool() const { return !Dfa.empty(); }
};

// Keeps `earlier`, the bytes of the file at `origin` before it is written
// in place: both files written and flushed to disk, and the folder too.
// Refused, with nothing left behind, when there is no recovery folder or
// a write fails.
[[nodiscard]] TKeptCopy KeepCopyBeforeSave(const std::filesystem::path& origin,
                                           std::string_view earlier);

// Removes both files, the .info first, so that what a kill between the two
// leaves is an unfinished copy, never a description of a missing one.
void RemoveKeptCopy(const TKeptCopy& copy);

}  // namespace morvane
