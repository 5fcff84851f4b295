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
  bool fine = !refusing_;
  if (!skipping_ && !refusing_) line_.append(bytes);
  if (!skipping_ && !refusing_ && line_.size() >= kHeadSize && !MayBeCase()) {
    if (IsComment(line_)) {
      skipping_ = true;  // the rest of a comment is never looked at
      line_.resize(1);
    } else if (IsBlankLine(line_)) {
      line_.resize(kHeadSize);  // blank so far; a later byte may not be
    } else {
      // The rest of the line is never looked at either; a caller that goes
      // on after the refusal reads the next line afresh.
      fine = Refuse(number_ + 1, kCaseShape);
      refusing_ = true;
      line_.clear();
    }
  }
  if (!endsLine) return fine;
  ++number_;
  skipping_ = false;
  if (refusing_) {
    refusing_ = false;
    return false;
  }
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

namespace {

// Hands `bytes` to `add` a line at a time, each CR in it ending one; the
// last piece ends a line when `endsLine` says so. `add` returns whether to
// go on.
template <typename TAdd>
bool SplitAtCr(std::string_view bytes, bool endsLine, TAdd add) {
  for (std::size_t cr = bytes.find('\r'); cr != std::string_view::npos;
       cr = bytes.find('\r')) {
    if (!add(bytes.substr(0, cr), true)) return false;
    bytes.remove_prefix(cr + 1);
  }
  return add(bytes, endsLine);
}

// Hands each line of `text` to `parser`, and each refusal to `onRefusal`,
// which says whether to go on. Lines end at CR LF, LF or a lone CR; a text
// with a byte-order mark is read as its Windows-1252 bytes.
template <typename TOnRefusal>
void ParseLines(std::string_view text, TCasesParser& parser,
                TOnRefusal onRefusal) {
  const std::optional<std::string> decoded = DecodeMarkedText(text);
  if (decoded) text = *decoded;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r' && end < text.size()) {
      line.remove_suffix(1);
    }
    const bool goOn =
        SplitAtCr(line, true, [&](std::string_view piece, bool endsLine) {
          return parser.Add(piece, endsLine) || onRefusal(parser.Error());
        });
    if (!goOn) return;
  }
}

}  // namespace

bool TCasesParser::AddSplitAtCr(std::string_view bytes, bool endsLine) {
  return SplitAtCr(bytes, endsLine,
                   [this](std::string_view piece, bool endsPiece) {
                     return Add(piece, endsPiece);
                   });
}

TCasesResult ParseCases(std::string_view text, std::string_view name) {
  TCasesParser parser(name);
  bool refused = false;
  ParseLines(text, parser, [&](const std::string&) {
    refused = true;
    return false;
  });
  if (refused) return TCasesResult::Failure(parser.Error());
  return TCasesResult::Success(parser.TakeCases());
}

TCasesReading ParseCasesPastErrors(std::string_view text,
                                   std::string_view name) {
  TCasesParser parser(name);
  TCasesReading reading;
  ParseLines(text, parser, [&](const std::string& error) {
    reading.Errors.push_back(error);
    return true;
  });
  reading.Cases = parser.TakeCases();
  return reading;
}

void AppendCaseLine(std::string& out, bool expectAccepted,
                    std::string_view input) {
  out += expectAccepted ? "accept\t" : "reject\t";
  AppendEscaped(out, input);
  out += '\n';
}

}  // namespace morvane
