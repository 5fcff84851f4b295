// What saving a file gives: nothing on success, or the path and the reason
// it could not be written.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace morvane {

// Why a save failed: the file it was for, and the system's reason, for
// example "No space left on device". When the earlier file had to be
// written in place the reason also says what became of it ("...; the
// earlier file was put back").
struct TWriteRefusal {
  std::filesystem::path Path;
  std::string Reason;

  // "Unable to write to " and the path: the text the window's box shows.
  [[nodiscard]] std::string Text() const {
    return "Unable to write to " + Path.string();
  }
  // Text(), ": " and the reason, where the whole text is Morvane's own.
  [[nodiscard]] std::string TextWithReason() const {
    return Text() + ": " + Reason;
  }
};

// The outcome of a save: test it, and take error() when it failed.
class [[nodiscard]] TWriteResult {
 public:
  TWriteResult() = default;  // saved
  TWriteResult(TWriteRefusal refusal) : refusal_(std::move(refusal)) {}

  [[nodiscard]] bool ok() const { return !refusal_.has_value(); }
  explicit operator bool() const { return ok(); }

  // The refusal of a save that failed.
  [[nodiscard]] const TWriteRefusal& error() const { return *refusal_; }

 private:
  std::optional<TWriteRefusal> refusal_;
};

}  // namespace morvane
