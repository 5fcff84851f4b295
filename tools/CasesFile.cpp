#include "CasesFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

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

}  // namespace

TCasesResult ParseCases(std::string_view text, std::string_view name) {
  std::vector<TCase> cases;
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r' && end < text.size()) {
      line.remove_suffix(1);
    }
    if (IsBlankLine(line) || line.front() == '#') continue;

    const std::size_t tab = line.find('\t');
    const std::optional<bool> verdict = tab == std::string_view::npos
                                            ? std::nullopt
                                            : Verdict(line.substr(0, tab));
    const auto failure = [&](std::string_view why) {
      return TCasesResult::Failure(std::string(name) + ":" +
                                   std::to_string(number) + ": " +
                                   std::string(why));
    };
    if (!verdict) return failure(kCaseShape);
    TCase c{number, *verdict, {}};
    if (const std::string why = Unescape(line.substr(tab + 1), c.Input);
        !why.empty()) {
      return failure(why);
    }
    cases.push_back(std::move(c));
  }
  return TCasesResult::Success(std::move(cases));
}

TCasesResult ReadCasesFile(const std::string& path) {
  const auto unreadable = [&path](int error) {
    return TCasesResult::Failure(
        path + ": cannot read: " + std::strerror(error != 0 ? error : EIO));
  };
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return unreadable(errno);
  std::string text;
  char block[1 << 16];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    text.append(block, got);
  }
  const int error = std::ferror(file) ? errno : 0;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return unreadable(error);
  return ParseCases(text, path);
}

}  // namespace morvane
