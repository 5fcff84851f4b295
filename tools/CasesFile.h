// The CASES file of --expect: test strings with the verdict each should get.
//
// One case a line: "accept" or "reject" (or "+" or "-" for short), a tab,
// then the string. Blank lines (nothing, or only spaces and tabs) and lines
// starting with '#' are skipped. The string is everything after the first
// tab, any byte 0-255 (a raw tab included), with these escapes, the ones
// --table writes and one for any byte:
//   \t tab   \\ backslash   \r CR   \n LF   \xHH the byte of two hex digits
// Lines end at LF; a CR just before the LF is dropped, and a last line
// without LF still counts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct TCase {
  // Where the case stands in its file, from 1: 64 bits, since a CASES
  // stream can hold more lines than an int counts.
  std::uint64_t Line = 0;
  bool ExpectAccepted = false;
  std::string Input;  // escapes resolved
};

// The cases of a file, or the error that names the first bad line:
//   cases.txt:3: a case is "accept" or "reject" ("+" or "-"), a tab, then
//   the string
class [[nodiscard]] TCasesResult {
 public:
  static TCasesResult Success(std::vector<TCase> cases) {
    return TCasesResult(std::move(cases), "");
  }
  static TCasesResult Failure(std::string error) {
    return TCasesResult({}, std::move(error));
  }
  [[nodiscard]] bool ok() const { return error_.empty(); }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] const std::vector<TCase>& cases() const { return cases_; }

 private:
  TCasesResult(std::vector<TCase> cases, std::string error)
      : cases_(std::move(cases)), error_(std::move(error)) {}
  std::vector<TCase> cases_;
  std::string error_;
};

// Parses the text of a CASES file; `name` starts each error message.
[[nodiscard]] TCasesResult ParseCases(std::string_view text,
                                      std::string_view name);

// Reads and parses the file at `path`, which may be a pipe: it is read as a
// stream, and a line that cannot be a case is refused by its first bytes,
// without waiting for its end. A file that cannot be read gives
//   PATH: cannot read: REASON
[[nodiscard]] TCasesResult ReadCasesFile(const std::string& path);

}  // namespace morvane
