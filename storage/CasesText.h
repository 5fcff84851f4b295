// The CASES text of --expect and the Test Cases window: test strings with
// the verdict each should get.
//
// One case a line: "accept" or "reject" (or "+" or "-" for short), a tab,
// then the string. Blank lines (nothing, or only spaces and tabs) and lines
// whose first character after such blanks is '#' are skipped. The string is everything after the first
// tab, any byte 0-255 (a raw tab included), with the escapes of
// storage/EscapedText.h:
//   \t tab   \\ backslash   \r CR   \n LF   \xHH the byte of two hex digits
// Lines end as in .dfa files: at CR LF, LF or a lone CR, and a last line
// without a line end still counts. A text that starts with a byte-order
// mark is Unicode, read as Windows-1252 bytes (ByteOrderMark.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

// Gathers a CASES text line by line, from whole lines or from pieces of
// them, and parses each line once it is complete: the one parse behind
// ParseCases and the reading of CASES files and streams. Only a case needs
// its whole line: the first kHeadSize bytes of any other line tell what it
// is, so a comment or a long run of blanks costs no memory however long it
// is, and a line that cannot be a case is refused before the rest of it is
// read (a CASES stream of endless bytes gets its answer at once).
class TCasesParser {
 public:
  // `name` starts each error message. A text parsed in parts gives each
  // part a parser of its own, told the `linesBefore` it: its lines are
  // numbered on from there.
  explicit TCasesParser(std::string_view name, std::uint64_t linesBefore = 0)
      : name_(name), number_(linesBefore) {}

  // Adds the next piece of the current line, its line break left out;
  // false for every piece of a line that is refused (then Error() says
  // why). A caller may go on after a refused line: the next line is read
  // afresh, and Error() names the latest refusal.
  bool Add(std::string_view bytes, bool endsLine);
  // The same for a piece split at LF with a CR before the LF dropped, as
  // line readers give them: each CR left in it ends a line too.
  bool AddSplitAtCr(std::string_view bytes, bool endsLine);

  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] std::vector<TCase> TakeCases() { return std::move(cases_); }
  // The cases parsed so far, for a caller that takes them as they come
  // and clears them, keeping the room they took.
  [[nodiscard]] std::vector<TCase>& Cases() { return cases_; }
  // The lines completed, those before the parser's first included.
  [[nodiscard]] std::uint64_t Lines() const { return number_; }

 private:
  // "accept" or "reject", and the tab after it.
  static constexpr std::size_t kHeadSize = 7;

  [[nodiscard]] bool MayBeCase() const;
  bool ParseLine();
  bool Refuse(std::uint64_t number, std::string_view why);

  std::string name_;
  std::vector<TCase> cases_;
  std::string line_;          // the current line, or its head (see Add)
  bool skipping_ = false;     // the current line is a comment
  bool refusing_ = false;     // the current line is refused
  std::uint64_t number_ = 0;  // lines completed
  std::string error_;
};

// Parses a whole CASES text, by the rules above; `name` starts each error
// message.
[[nodiscard]] TCasesResult ParseCases(std::string_view text,
                                      std::string_view name);

// A CASES text read past its bad lines, as a window opens one: the case of
// every good line, and the error of every bad one (named as ParseCases
// names the first), in order.
struct TCasesReading {
  std::vector<TCase> Cases;
  std::vector<std::string> Errors;
};
[[nodiscard]] TCasesReading ParseCasesPastErrors(std::string_view text,
                                                 std::string_view name);

// Appends the CASES line of one case to `out`: "accept" or "reject", a tab,
// the string escaped (EscapedText.h), LF. ParseCases reads it back as it
// was.
void AppendCaseLine(std::string& out, bool expectAccepted,
                    std::string_view input);

}  // namespace morvane
