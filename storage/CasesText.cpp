#include "storage/CasesText.h"

#include <optional>

#include "storage/ByteOrderMark.h"
#include "storage/EscapedText.h"

namespace morvane {
namespace {

constexpr std::string_view kCaseShape =
    "a case is \"accept\" or \"reject\" (\"+\" or \"-\"), a tab, then the "
    "string";

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether the first character after the line's blanks is '#'.
bool IsComment(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first != std::string_view::npos && line[first] == '#';
}

// The expected verdict a line starts with, when it is followed by a tab.
std::optional<bool> Verdict(std::string_view word) {
  if (word == "accept" || word == "+") return true;
  if (word == "reject" || word == "-") return false;
  return std::nullopt;
}

}  // namespace

bool TCasesParser::Add(std::string_view bytes, bool endsLine) {
  if (!skipping_) line_.append(bytes);
  if (!skipping_ && line_.size() >= kHeadSize && !MayBeCase()) {
    if (IsComment(line_)) {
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

// Whether the line may still be a case: it is one only when a verdict and a
// tab open it.
bool TCasesParser::MayBeCase() const {
  const std::string_view head = std::string_view(line_).substr(0, kHeadSize);
  const std::size_t tab = head.find('\t');
  return tab != std::string_view::npos && Verdict(head.substr(0, tab));
}

bool TCasesParser::ParseLine() {
  const std::string_view line = line_;
  if (IsBlankLine(line) || IsComment(line)) return true;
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

bool TCasesParser::Refuse(std::uint64_t number, std::string_view why) {
  error_ = name_ + ":" + std::to_string(number) + ": " + std::string(why);
  return false;
}

bool TCasesParser::AddSplitAtCr(std::string_view bytes, bool endsLine) {
  for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos;
       cr = bytes.find('\r')) {
    if (!Add(bytes.substr(0, cr), true)) return false;
    bytes.remove_prefix(cr + 1);
  }
  return Add(bytes, endsLine);
}

TCasesResult ParseCases(std::string_view text, std::string_view name) {
  const std::optional<std::string> decoded = DecodeMarkedText(text);
  if (decoded) text = *decoded;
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
    if (!parser.AddSplitAtCr(line, true)) {
      return TCasesResult::Failure(parser.Error());
    }
  }
  return TCasesResult::Success(parser.TakeCases());
}

}  // namespace morvane
