#include "tools/CasesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "tools/LineReader.h"

namespace morvane {
namespace {

constexpr std::string_view kCaseShape =
    "a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a tab, then the "
    "string";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The expected verdict a line starts with, when it is followed by a tab.
std::optional<bool> Verdict(std::string_view word) {
  if (word == "accept" || word == "+") return true;
  if (word == "reject" || word == "-") return false;
  return std::nullopt;
}

// Puts `text` with its escapes resolved into `out`. Returns why that
// cannot be done, or "" when it can.
std::string Unescape(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return "a backslash ends the string (write \\\\)";
    switch (text[i]) {
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      case 'x': {
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0) return "\\x takes two hex digits";
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return "unknown escape \\" + std::string(1, text[i]) +
               " (the escapes are \\t \\\\ \\r \\n \\xHH)";
    }
  }
  return "";
}

// Gathers a CASES file line by line, from whole lines or from pieces of
// them, and parses each line once it is complete. Only a case needs its
// whole line: the first kHeadSize bytes of any other line tell what it is,
// so a comment or a long run of blanks costs no memory however long it is,
// and a line that cannot be a case is refused before the rest of it is
// read (a CASES file that is an endless stream of bytes gets its answer at
// once).
class TCasesParser {
 public:
  explicit TCasesParser(std::string_view name) : name_(name) {}

  // Adds the next piece of the current line; false once a line is refused
  // (then Error() says why).
  bool Add(std::string_view bytes, bool endsLine) {
    if (!skipping_) line_.append(bytes);
    if (!skipping_ && line_.size() >= kHeadSize && !MayBeCase()) {
      if (line_.front() == '#') {
        skipping_ = true;  // the rest of a comment is never looked at
        line_.resize(1);
      } else if (IsBlankLine(line_)) {
        line_.resize(kHeadSize);  // blank so far; a later byte may not be
      } else {
        return Refuse(number_ + 1, kCaseShape);
      }
    }
    if (!endsLine) return true;
    ++number_;
    skipping_ = false;
    const bool parsed = ParseLine();
    line_.clear();
    return parsed;
  }

  [[nodiscard]] const std::string& Error() const { return error_; }
  [[nodiscard]] std::vector<TCase> TakeCases() { return std::move(cases_); }

 private:
  // "accept" or "reject", and the tab after it.
  static constexpr std::size_t kHeadSize = 7;

  // Whether the line may still be a case: it is one only when a verdict
  // and a tab open it.
  bool MayBeCase() const {
    const std::string_view head = std::string_view(line_).substr(0, kHeadSize);
    const std::size_t tab = head.find('\t');
    return tab != std::string_view::npos && Verdict(head.substr(0, tab));
  }

  bool ParseLine() {
    const std::string_view line = line_;
    if (IsBlankLine(line) || line.front() == '#') return true;
    const std::size_t tab = line.find('\t');
    const std::optional<bool> verdict = tab == std::string_view::npos
                                            ? std::nullopt
                                            : Verdict(line.substr(0, tab));
    if (!verdict) return Refuse(number_, kCaseShape);
    TCase c{number_, *verdict, {}};
    if (const std::string why = Unescape(line.substr(tab + 1), c.Input);
        !why.empty()) {
      return Refuse(number_, why);
    }
    cases_.push_back(std::move(c));
    return true;
  }

  bool Refuse(std::uint64_t number, std::string_view why) {
    error_ = std::string(name_) + ":" + std::to_string(number) + ": " +
             std::string(why);
    return false;
  }

  std::string_view name_;
  std::vector<TCase> cases_;
  std::string line_;          // the current line, or its head (see Add)
  bool skipping_ = false;     // the current line is a comment
  std::uint64_t number_ = 0;  // lines completed
  std::string error_;
};

}  // namespace

TCasesResult ParseCases(std::string_view text, std::string_view name) {
  TCasesParser parser(name);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r' && end < text.size()) {
      line.remove_suffix(1);
    }
    if (!parser.Add(line, true)) return TCasesResult::Failure(parser.Error());
  }
  return TCasesResult::Success(parser.TakeCases());
}

TCasesResult ReadCasesFile(const std::string& path) {
  const auto unreadable = [&path](int error) {
    return TCasesResult::Failure(
        path + ": cannot read: " + std::strerror(error != 0 ? error : EIO));
  };
  errno = 0;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable(errno);
  TCasesParser parser(path);
  bool refused = false;
  std::string readError;
  {
    TLineReader in(fd);
    TLineReader::TPiece piece;
    while (!refused && in.NextPiece(piece)) {
      refused = !parser.Add(piece.Bytes, piece.EndsLine);
    }
    readError = in.Error();
  }
  close(fd);
  if (refused) return TCasesResult::Failure(parser.Error());
  if (!readError.empty()) {
    return TCasesResult::Failure(path + ": cannot read: " + readError);
  }
  return TCasesResult::Success(parser.TakeCases());
}

}  // namespace morvane
